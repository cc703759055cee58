#include "platform/base/page.h"

#include <cstdint>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace plat::page {
namespace {

// A static inside the function is built on first use, so a callback can be installed even while
// other globals are still being initialised.
ScriptRunner& runnerSlot() {
  static ScriptRunner r;
  return r;
}

std::function<void()>& hiddenSlot() {
  static std::function<void()> h;
  return h;
}

FileChosen& chosenSlot() {
  static FileChosen f;
  return f;
}

}  // namespace

void setScriptRunner(ScriptRunner runner) { runnerSlot() = std::move(runner); }

// Without a runner, status becomes -1 and the text says why; otherwise both come from the runner.
std::string runScript(const std::string& text, int& status) {
  if (!runnerSlot()) {
    status = -1;
    return "no script runner is installed\n";
  }
  return runnerSlot()(text, status);
}

void setHiddenHandler(std::function<void()> handler) { hiddenSlot() = std::move(handler); }

void hidden() {
  if (hiddenSlot()) hiddenSlot()();
}

void deliverChosenFile(std::vector<uint8_t> bytes) {
  // Taken out first: what it does may ask for another file.
  FileChosen f = std::move(chosenSlot());
  // A moved-from std::function may still hold something, so the slot is cleared explicitly. This
  // must come before the call, or it would wipe a callback that the call itself installs.
  chosenSlot() = nullptr;
  if (f) f(std::move(bytes));
}

#ifdef __EMSCRIPTEN__

bool inBrowser() { return true; }

// The page receives an address and a size, not a copy; the bytes belong to the caller. The result
// says that this build can ask for a download, not that a file was saved.
bool downloadFile(const std::string& name, std::span<const uint8_t> bytes) {
  EM_ASM({ if (Module.hfDownload) Module.hfDownload($0, $1, UTF8ToString($2)); }, bytes.data(), bytes.size(), name.c_str());
  return true;
}

bool chooseFile(const std::string& accept, FileChosen chosen) {
  // Stored before the page is asked, so the callback is in place whenever the bytes arrive. A
  // second request replaces one still waiting.
  chosenSlot() = std::move(chosen);
  EM_ASM({ if (Module.hfChooseFile) Module.hfChooseFile(UTF8ToString($0)); }, accept.c_str());
  return true;
}

void persist() {
  // Module.hfPersist (platform/web/pre.js) coalesces: one sync at a time, one more after it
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

std::vector<std::string> preferredLanguages() {
  // stringToNewUTF8 allocates the text on the program's heap, so it is copied and then freed here.
  char* list = reinterpret_cast<char*>(static_cast<std::uintptr_t>(EM_ASM_INT({
    var l = (typeof navigator !== "undefined" && (navigator.languages || [navigator.language])) || [];
    return stringToNewUTF8(l.filter(function(x) { return !!x; }).join("\n"));
  })));
  std::vector<std::string> out;
  if (!list) return out;
  std::string all(list);
  free(list);
  // "en-GB\nfr" gives "en-GB" and "fr", in order of preference. Empty parts are skipped, and a
  // missing last line break is treated as one at the end.
  for (std::size_t at = 0; at < all.size();) {
    std::size_t nl = all.find('\n', at);
    if (nl == std::string::npos) nl = all.size();
    if (nl > at) out.push_back(all.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

#else

bool inBrowser() { return false; }
std::vector<std::string> preferredLanguages() { return {}; }
void persist() {}
bool openUrl(const std::string&) { return false; }
void showKeyboard(bool) {}
bool downloadFile(const std::string&, std::span<const uint8_t>) { return false; }
// The callback is dropped without being called, so a caller has to go by the false result.
bool chooseFile(const std::string&, FileChosen) { return false; }

#endif

}  // namespace plat::page
