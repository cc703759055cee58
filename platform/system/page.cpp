#include "platform/system/page.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/render/graphics.h"
#include "platform/scene/node.h"
#include "platform/system/driver.h"
#include "platform/system/log.h"
#include "platform/ui/selectable.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace plat::page {
namespace {

ScriptRunner& runnerSlot() {
  static ScriptRunner r;
  return r;
}

FileChosen& chosenSlot() {
  static FileChosen f;
  return f;
}

}  // namespace

void setScriptRunner(ScriptRunner runner) { runnerSlot() = std::move(runner); }

std::string runScript(const std::string& text, int& status) {
  if (!runnerSlot()) {
    status = -1;
    return "no script runner is installed\n";
  }
  return runnerSlot()(text, status);
}

void deliverChosenFile(std::vector<uint8_t> bytes) {
  // Taken out first: what it does may ask for another file.
  FileChosen f = std::move(chosenSlot());
  chosenSlot() = nullptr;
  if (f) f(std::move(bytes));
}

#ifdef __EMSCRIPTEN__

bool inBrowser() { return true; }

bool downloadFile(const std::string& name, std::span<const uint8_t> bytes) {
  EM_ASM({ if (Module.hfDownload) Module.hfDownload($0, $1, UTF8ToString($2)); }, bytes.data(), bytes.size(), name.c_str());
  return true;
}

bool chooseFile(const std::string& accept, FileChosen chosen) {
  chosenSlot() = std::move(chosen);
  EM_ASM({ if (Module.hfChooseFile) Module.hfChooseFile(UTF8ToString($0)); }, accept.c_str());
  return true;
}

void persist() {
  // Module.hfPersist (platform/web/shell.js) coalesces: one sync at a time, one more after it
  // when writes came in meanwhile.
  EM_ASM({ if (Module.hfPersist) Module.hfPersist(); });
}

bool openUrl(const std::string& url) {
  // With "noopener" the browser gives no handle back, so there is nothing to check.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
  return true;
}

void showKeyboard(bool on) {
  EM_ASM({ if (Module.hfKeyboard) Module.hfKeyboard($0 != 0); }, on ? 1 : 0);
}

#else

bool inBrowser() { return false; }
void persist() {}
bool openUrl(const std::string&) { return false; }
void showKeyboard(bool) {}
bool downloadFile(const std::string&, std::span<const uint8_t>) { return false; }
bool chooseFile(const std::string&, FileChosen) { return false; }

#endif

}  // namespace plat::page

#ifdef __EMSCRIPTEN__
// Entry points the page calls (exported by the link; see platform/web/shell.js).
extern "C" {

// The script's output and status as "STATUS\nOUTPUT"; the page frees nothing (static buffer).
EMSCRIPTEN_KEEPALIVE const char* hf_run_script(const char* text) {
  static std::string out;
  int status = 0;
  std::string o;
  try {
    o = plat::page::runScript(text ? text : "", status);
  } catch (const std::exception& e) {
    status = -1;
    o = std::string("script stopped: ") + e.what() + "\n";
  }
  out = std::to_string(status) + "\n" + o;
  return out.c_str();
}

// Text typed into the page's hidden field: delivered as the keyboard's text input.
EMSCRIPTEN_KEEPALIVE void hf_type_text(const char* utf8) {
  if (!utf8 || !*utf8) return;
  // SDL's text event holds up to 31 bytes; longer text (a paste, a phrase from the IME) goes
  // in pieces cut at character boundaries.
  std::size_t n = std::strlen(utf8), at = 0;
  while (at < n) {
    std::size_t len = std::min<std::size_t>(n - at, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    while (len > 0 && at + len < n && (static_cast<unsigned char>(utf8[at + len]) & 0xC0) == 0x80) --len;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, utf8 + at, len);
    e.text.text[len] = 0;
    SDL_PushEvent(&e);
    at += len;
  }
}

// Where the topmost active control (or else node) of that name or path is on the page, as
// "x y width height" in CSS pixels of the canvas, or "" when there is none: tests touch it.
EMSCRIPTEN_KEEPALIVE const char* hf_locate(const char* name) {
  static char out[96];
  out[0] = 0;
  plat::Driver d;
  plat::Node* n = nullptr;
  if (auto* c = d.findControl(name ? name : "")) n = &c->node();
  if (!n) n = d.tryFind(name ? name : "");
  if (!n) return out;
  const plat::Rect r = n->rect().worldRect();
  const auto& g = plat::Graphics::instance();
  const plat::Vec2 a = g.canvasToWindow(r.x, g.canvasHeight() - r.yMax());
  const plat::Vec2 b = g.canvasToWindow(r.xMax(), g.canvasHeight() - r.y);
  std::snprintf(out, sizeof out, "%.1f %.1f %.1f %.1f", a.x, a.y, b.x - a.x, b.y - a.y);
  return out;
}

// The file the player picked for chooseFile (the page frees the bytes after the call).
EMSCRIPTEN_KEEPALIVE void hf_file_chosen(const uint8_t* bytes, int size) {
  std::vector<uint8_t> v;
  if (bytes && size > 0) v.assign(bytes, bytes + size);
  try {
    plat::page::deliverChosenFile(std::move(v));
  } catch (const std::exception& e) {
    plat::Log::exception(e, "a chosen file");
  }
}

// A key pressed in the hidden field (Backspace, Enter) as a key down and up.
EMSCRIPTEN_KEEPALIVE void hf_type_key(int sdlKey) {
  for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sdlKey;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKey);
    SDL_PushEvent(&e);
  }
}
}
#endif
