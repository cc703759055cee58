#include "platform/base/page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace plat::page {
namespace {

ScriptRunner& runnerSlot() {
  static ScriptRunner r;
  return r;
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

#ifdef __EMSCRIPTEN__

bool inBrowser() { return true; }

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

#endif

}  // namespace plat::page
