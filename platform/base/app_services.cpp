/*
 * Keeps process-wide settings and the quit state in file-level variables, and starts the program
 * that opens links. A quit request sets a flag for the frame loop to poll; a signal sets the same
 * flag and also records its number. A link is checked first, then goes to the page in a browser
 * build or to a detached process elsewhere.
 */
#include "platform/base/app_services.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/base/files.h"
#include "platform/base/page.h"
#include "platform/base/log.h"

#ifndef HF_VERSION
#error "HF_VERSION is defined by platform/CMakeLists.txt"
#endif

namespace plat {
namespace {

std::atomic<int> frameRate{60};
std::atomic<bool> multiTouchOn{false};
std::atomic<bool> quitting{false};
std::function<bool()> quitGuard;
// Guards opener, which is a string and cannot be atomic.
std::mutex openerMutex;
std::string opener = "xdg-open";

bool schemeChar(char c, bool first) {
  bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return first ? alpha : alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// A scheme first also keeps the text from being read as an option of the opener.
std::string urlProblem(const std::string& url) {
  // An empty result means the link is acceptable. "page" has no scheme, "1a:b" has a malformed one
  // because a letter must come first, and "mailto:" has nothing after it.
  size_t colon = url.find(':');
  if (url.empty() || colon == std::string::npos || colon == 0) return "it has no scheme";
  for (size_t i = 0; i < colon; ++i)
    if (!schemeChar(url[i], i == 0)) return "its scheme is malformed";
  if (colon + 1 == url.size()) return "nothing follows the scheme";
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control
  // characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return "it contains spaces or control characters";
  return {};
}

void writeErrno(int fd, int err) {
  while (::write(fd, &err, sizeof err) < 0 && errno == EINTR) {
  }
}

// Double fork so the opener is never left as our zombie; a close-on-exec pipe tells
// whether exec succeeded.
bool spawnDetached(const std::string& program, const std::string& arg, std::string& error) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  // Built before the fork, so the child need not allocate memory.
  const char* argv[] = {program.c_str(), arg.c_str(), nullptr};
  pid_t child = ::fork();
  if (child < 0) {
    error = std::strerror(errno);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return false;
  }
  if (child == 0) {
    ::close(pipeFds[0]);
    ::setsid();
    // The middle child exits at once and is reaped below; the orphaned grandchild is then no
    // longer ours to wait for.
    pid_t grandchild = ::fork();
    if (grandchild < 0) writeErrno(pipeFds[1], errno);
    if (grandchild == 0) {
      int devnull = ::open("/dev/null", O_RDWR);
      if (devnull >= 0) ::dup2(devnull, STDIN_FILENO);
      ::execvp(argv[0], const_cast<char* const*>(argv));
      // Reached when exec has failed, since a successful exec does not return.
      writeErrno(pipeFds[1], errno);
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  // Waits for the exec. Success closes the last write end and gives 0 bytes; failure delivers the
  // errno. Our own write end had to be closed first, or the end would never come.
  while ((n = ::read(pipeFds[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  ::close(pipeFds[0]);
  if (n > 0) {
    error = std::strerror(err);
    return false;
  }
  return true;
}

}  // namespace

void AppServices::setTargetFrameRate(int fps) { frameRate = fps; }
int AppServices::targetFrameRate() { return frameRate; }
double AppServices::frameInterval() {
  // Read once, so the test and the division see the same value even if another thread changes the
  // rate.
  int f = frameRate;
  return f > 0 ? 1.0 / f : 0.0;
}

void AppServices::setMultiTouch(bool on) { multiTouchOn = on; }
bool AppServices::multiTouch() { return multiTouchOn; }

void AppServices::quit() {
  if (quitGuard && !quitGuard()) return;
  quitting = true;
}
void AppServices::quitNow() { quitting = true; }

namespace {
std::atomic<int> signalled{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "set from a signal handler");
// Does nothing but store into lock-free atomics, which a signal handler may do. The number goes
// first, so whoever sees this quit can also read its signal.
extern "C" void onQuitSignal(int sig) {
  signalled = sig;
  quitting = true;
}
}  // namespace

void AppServices::quitOnSignals() {
  struct sigaction sa {};
  sa.sa_handler = onQuitSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

int AppServices::quitSignal() { return signalled; }
void AppServices::setQuitGuard(std::function<bool()> guard) { quitGuard = std::move(guard); }
bool AppServices::quitRequested() { return quitting; }
// Leaves the recorded signal in place, so quitSignal still reports it and Driver::frames still
// stops.
void AppServices::clearQuit() { quitting = false; }

void AppServices::setUrlOpener(std::string program) {
  std::lock_guard lock(openerMutex);
  opener = std::move(program);
}

bool AppServices::openUrl(const std::string& url) {
  if (auto why = urlProblem(url); !why.empty()) {
    Log::warn("not opening link \"" + url + "\": " + why);
    return false;
  }
  if (page::inBrowser()) return page::openUrl(url);
  std::string program;
  {
    std::lock_guard lock(openerMutex);
    // Copied, so the lock is not held while the process is started.
    program = opener;
  }
  std::string error;
  if (!spawnDetached(program, url, error)) {
    Log::warn("cannot open link " + url + " with " + program + ": " + error);
    return false;
  }
  // Says that the opener was started, not that it managed to show the link.
  return true;
}

std::string AppServices::versionText() { return HF_VERSION; }

std::filesystem::path AppServices::dataDir() { return Files::dataDir(); }

}  // namespace plat
