#include "platform/app/app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/base/app_services.h"
#include "platform/base/page.h"
#include "platform/app/driver.h"
#include "platform/ui/selectable.h"
#include "platform/device/audio.h"
#include "platform/base/files.h"
#include "platform/device/graphics.h"
#include "platform/ui/hit_box.h"
#include "platform/device/input.h"
#include "platform/ui/layout.h"
#include "platform/base/log.h"
#include "platform/render/render.h"
#include "platform/base/resources.h"
#include "platform/ui/ui_events.h"

namespace plat {
namespace {

// A long stall (a debugger, a dragged window) must not turn into one huge simulation step.
constexpr float kMaxDt = 1.0f / 3;

template <class F>
void guarded(const char* phase, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::exception(e, phase);
  }
}

// Most often there is simply no display (a server, a container, a terminal over ssh).
void openWindow(const App::Options& o) {
  try {
    Graphics::instance().initWindow(o.title, o.width, o.height);
  } catch (const GraphicsError& e) {
    throw GraphicsError(std::string("cannot open the game window: ") + e.what() +
                        ". Without a display, run with --headless, e.g. with --script FILE or --screenshot FILE.");
  }
}

}  // namespace

App& App::instance() {
  static App a;
  return a;
}

void App::init(const Options& o) {
  options_ = o;
  if (!o.resourceRoots.empty()) {
    std::vector<std::filesystem::path> roots;
    for (auto& r : o.resourceRoots) roots.push_back(Resources::utf8Path(r));
    Resources::setRoots(std::move(roots));
  }
  if (!o.dataDir.empty()) Files::setDataDir(Resources::utf8Path(o.dataDir));
  if (o.graphics) {
    if (o.headless) Graphics::instance().initHeadless(o.width, o.height);
    else openWindow(o);
  }
  if (o.audio) Audio::instance().init(o.headless ? Audio::Mode::Silent : Audio::Mode::Auto);
  initialized_ = true;
}

void App::shutdown() {
  if (!initialized_) return;
  Audio::instance().shutdown();
  Graphics::instance().shutdown();
  initialized_ = false;
}

void App::feedInput() {
  InputState& in = InputState::instance();
  in.pump();
  UiEvents& ui = UiEvents::instance();
  if (const Pointer* p = in.primary()) {
    if (p->pressed) ui.pointerDown(p->position);
    if (p->held && !p->pressed && (p->delta.x != 0 || p->delta.y != 0)) ui.pointerMove(p->position);
    if (p->released) ui.pointerUp(p->position);
  }
  if (in.wheel().x != 0 || in.wheel().y != 0) ui.wheel(in.pointerPosition(), in.wheel());
  if (in.editing().text != composing_) {
    composing_ = in.editing().text;
    ui.composition(composing_);
  }
  if (!in.text().empty()) ui.textInput(in.text());

  bool ctrl = in.keyHeld(SDLK_LCTRL) || in.keyHeld(SDLK_RCTRL) || in.keyHeld(SDLK_LGUI) || in.keyHeld(SDLK_RGUI);
  bool shift = in.keyHeld(SDLK_LSHIFT) || in.keyHeld(SDLK_RSHIFT);
  for (KeyCode k : in.keysTyped()) {
    switch (k) {
      case SDLK_BACKSPACE: ui.editKey(EditKey::Backspace, shift); break;
      case SDLK_DELETE: ui.editKey(EditKey::Delete, shift); break;
      case SDLK_LEFT: ui.editKey(EditKey::Left, shift); break;
      case SDLK_RIGHT: ui.editKey(EditKey::Right, shift); break;
      case SDLK_HOME: ui.editKey(EditKey::Home, shift); break;
      case SDLK_END: ui.editKey(EditKey::End, shift); break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER: ui.editKey(EditKey::Enter, shift); break;
      case SDLK_ESCAPE: ui.editKey(EditKey::Escape, shift); break;
      case SDLK_a: if (ctrl) ui.editKey(EditKey::SelectAll); break;
      case SDLK_c: if (ctrl) ui.editKey(EditKey::Copy); break;
      case SDLK_x: if (ctrl) ui.editKey(EditKey::Cut); break;
      case SDLK_v: if (ctrl) ui.editKey(EditKey::Paste); break;
      default: break;
    }
  }
  // The quit itself was asked for when the event arrived (input.cpp), once: a second request
  // here would pass a guard that is asking the player.
}

void App::runFrame(float dt) {
  dt = std::clamp(dt, 0.0f, kMaxDt);
  dt_ = dt;
  ++frames_;
  Scene& scene = Scene::current();
  scene.beginFrame(dt);
  guarded("input events", [&] { feedInput(); });
  // The canvas takes the shape of the window as it is now (a turned phone, a dragged edge), so
  // everything anchored lays itself out on it this frame.
  Graphics::instance().handleResize();
  scene.setCanvasSize(Graphics::instance().canvasSize());
  scene.runStarts();
  scene.runUpdates(dt);
  scene.runTasks(dt);
  guarded("trigger overlaps", [] { HitBox::runOverlaps(); });
  scene.flushDestroyed();
  guarded("layout", [] { Layout::run(); });
  Graphics& g = Graphics::instance();
  const bool wanted = !options_.headless || options_.renderEveryHeadlessFrame || renderNext_;
  renderNext_ = false;
  if (g.ready() && wanted) {
    guarded("render", [&] {
      // A frame that would show what is on screen already is not drawn again.
      const uint64_t signature = g.signatureOf(clearColor, [&] { Renderer::draw(scene.root(), g); });
      if (g.onScreen(signature)) return;
      g.beginFrame(clearColor);
      Renderer::draw(scene.root(), g);
      g.endFrame();
      g.drawn(signature);
    });
  }
  Audio::instance().update();
}

#ifdef __EMSCRIPTEN__
namespace {

std::chrono::steady_clock::time_point lastFrame;

// One turn of the browser's animation frame; the browser paces it, so no sleeping here.
void browserFrame() {
  App& app = App::instance();
  const auto now = std::chrono::steady_clock::now();
  const float dt = app.options().fixedDt > 0 ? app.options().fixedDt : std::chrono::duration<float>(now - lastFrame).count();
  lastFrame = now;
  app.runFrame(dt);
  if (AppServices::quitRequested()) {
    // A page cannot close its own tab: the loop stops and the page says the game has ended.
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.hfEnded) Module.hfEnded(); });
  }
}

}  // namespace

extern "C" {
// A frame run at once from a touch handler of the page, so that what the touch does (an
// input field taking the selection, say) happens while the browser still counts it as the
// player's gesture: phones only show their keyboard for focus given then.
EMSCRIPTEN_KEEPALIVE void hf_frame_now() {
  if (App::instance().initialized() && !AppServices::quitRequested()) browserFrame();
}
}

void App::run() {
  AppServices::clearQuit();
  lastFrame = std::chrono::steady_clock::now();
  // Never returns: main()'s stack unwinds and the browser calls browserFrame each frame.
  emscripten_set_main_loop(browserFrame, 0, 1);
}
#else
void App::run() {
  using clock = std::chrono::steady_clock;
  AppServices::clearQuit();
  auto last = clock::now();
  while (!AppServices::quitRequested()) {
    auto start = clock::now();
    float dt = options_.fixedDt > 0 ? options_.fixedDt : std::chrono::duration<float>(start - last).count();
    last = start;
    runFrame(dt);
    double interval = AppServices::frameInterval();
    if (interval <= 0) continue;
    auto next = start + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(interval));
    std::this_thread::sleep_until(next);
  }
}
#endif

}  // namespace plat

#ifdef __EMSCRIPTEN__
// The page's other entry points (exported by the link; see platform/web/pre.js). They sit
// here, above the widgets and the driver that hf_locate asks, not in the base room of page.h.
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

// The page's data comes in parts (scripts/web): called with more = 1 before main() while parts
// are still to come, then once for each part that is in; missing pictures, sounds and glyphs
// are looked up again then.
// The page is hidden or going away (platform/web/pre.js), before it mirrors the files.
EMSCRIPTEN_KEEPALIVE void hf_page_hidden() {
  if (plat::App::instance().initialized()) plat::page::hidden();
}
EMSCRIPTEN_KEEPALIVE void hf_data_arrived(int more) { plat::Resources::arrived(more != 0); }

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
