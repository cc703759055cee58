/*
 * Tells by build target whether threads and child processes can be used, and runs a callback on
 * another thread.
 */
#include "platform/base/threads.h"

#include <thread>

#ifdef __linux__
#include <signal.h>
#include <sys/prctl.h>
#endif

namespace plat::threads {

#ifdef __EMSCRIPTEN__
bool available() { return false; }
bool canFork() { return false; }
#else
bool available() { return true; }
bool canFork() { return true; }
#endif

void dieWithParent() {
#ifdef __linux__
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
}

void runElsewhere(const std::function<void()>& f) {
  if (!available()) {
    f();
    return;
  }
  // An exception leaving `f` here ends the program.
  std::thread(f).join();
}

}  // namespace plat::threads
