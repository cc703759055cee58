/*
 * Locates the data directory, locks it against a second process and replaces files so that a
 * failure leaves the old contents in place. New contents go to a temporary file beside the target,
 * which is synced, closed and then renamed over it. Errors come back as a FileResult with a
 * message. After a file is replaced, moved or removed, the page is told to persist its store. Test
 * code can make a chosen step of a write fail.
 */
#include "platform/base/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "platform/base/page.h"

namespace plat {
namespace {

// Guards overrideDir; while that is empty, the default directory applies.
std::mutex dirMutex;
std::filesystem::path overrideDir;
std::atomic<int> failing{static_cast<int>(Files::Step::None)};
// Keeps temporary names distinct within the process, as the pid in the name does between
// processes.
std::atomic<unsigned> tempCounter{0};

std::filesystem::path homeDir() {
  // An empty HOME counts as unset. The user database comes next, and the temporary directory last.
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return std::filesystem::temp_directory_path();
}

std::filesystem::path defaultDataDir() {
  // The page mounts its browser-backed store there before the game starts (platform/web).
  if (page::inBrowser()) return "/data";
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::filesystem::path(x) / "hourfall";
  return homeDir() / ".local" / "share" / "hourfall";
}

std::string describe(const char* what, const std::filesystem::path& p, int err) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(err);
}

bool injected(Files::Step step) { return failing.load() == static_cast<int>(step); }

FileResult fail(std::string msg) { return {false, std::move(msg)}; }

FileResult writeAllFd(int fd, std::string_view bytes, const std::filesystem::path& tmp) {
  if (injected(Files::Step::Write)) return fail(describe("cannot write", tmp, EIO));
  if (injected(Files::Step::Full)) return fail(describe("cannot write", tmp, ENOSPC));
  size_t done = 0;
  // write may take fewer bytes than asked, so it goes on from where the last call stopped, and
  // repeats a call that a signal interrupted.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(describe("cannot write", tmp, errno));
    done += static_cast<size_t>(n);
  }
  return {};
}

// Makes a rename in the directory durable as far as possible; failures are not reported. An empty
// path is the parent of a bare file name and means the current directory.
void syncDirectory(const std::filesystem::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::filesystem::path Files::dataDir() {
  std::filesystem::path dir;
  {
    std::lock_guard lock(dirMutex);
    dir = overrideDir.empty() ? defaultDataDir() : overrideDir;
  }
  std::error_code ec;
  // An error here is dropped and the path is returned all the same, so a missing directory shows
  // up when a file in it is opened.
  std::filesystem::create_directories(dir, ec);
  return dir;
}

void Files::setDataDir(std::filesystem::path dir) {
  std::lock_guard lock(dirMutex);
  overrideDir = std::move(dir);
}

std::filesystem::path Files::inDataDir(std::string_view utf8Name) {
  return dataDir() / std::filesystem::path(std::u8string(utf8Name.begin(), utf8Name.end()));
}

bool Files::exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

// A file that is already missing counts as removed, since the library reports no error for it.
FileResult Files::remove(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::remove(p, ec);
  if (ec) return fail("cannot remove " + p.string() + ": " + ec.message());
  page::persist();
  return {};
}

FileResult Files::move(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  // Replaces an existing target file, and fails if the two paths are on different file systems.
  std::filesystem::rename(from, to, ec);
  if (ec) return fail("cannot move " + from.string() + " to " + to.string() + ": " + ec.message());
  syncDirectory(to.parent_path());
  page::persist();
  return {};
}

std::optional<std::string> Files::readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  // In blocks: the browser build's C++ library copies a stream buffer into a string stream
  // one character at a time, a tenth of a second for the tables at every start.
  std::string text;
  // The last block is usually short: read then reports failure, but gcount still holds the bytes
  // to keep. An empty file gives an empty string, an unreadable one nothing.
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return text;
}

FileResult Files::lockDataDir() {
  if (page::inBrowser()) return {};
  const auto path = dataDir() / ".lock";
  // The lock lives as long as this descriptor, so it stays open until the process ends. Later
  // calls find it and succeed at once.
  static int held = -1;
  if (held >= 0) return {};
  // Close-on-exec keeps a started program, such as the link opener, from holding the lock after
  // us.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return fail(describe("cannot open", path, errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved now, because pread and close may overwrite errno.
    const int err = errno;
    char pid[32] = {};
    ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
    ::close(fd);
    if (err != EWOULDBLOCK) return fail(describe("cannot lock", path, err));
    std::string who = n > 0 ? std::string(pid, std::size_t(n)) : std::string();
    while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
    return fail("held by another process" + (who.empty() ? std::string() : " (pid " + who + ")"));
  }
  // The holder's pid, for the message a second instance shows.
  const std::string me = std::to_string(::getpid()) + "\n";
  // Emptied first, or a shorter pid would leave digits of the old one behind. Failure is ignored,
  // as the pid serves the message and not the lock.
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, me.data(), me.size(), 0);
  held = fd;
  return {};
}

FileResult Files::createDirectories(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return fail("cannot create directory " + dir.string() + ": " + ec.message());
  return {};
}

FileResult Files::writeAtomic(const std::filesystem::path& p, std::string_view bytes) {
  AtomicWriter w;
  if (auto r = w.begin(p); !r) return r;
  if (auto r = w.write(bytes); !r) return r;
  return w.commit();
}

FileResult Files::AtomicWriter::begin(const std::filesystem::path& p, std::size_t size) {
  // Drops a write still in progress, with its temporary file, before starting another.
  abort();
  auto dir = p.parent_path();
  if (!dir.empty())
    if (auto r = createDirectories(dir); !r) return r;
  path_ = p;
  tmp_ = p;
  // In the target's own directory, so the rename stays on one file system. For "save" and pid 1234
  // the first name is "save.tmp1234-0".
  tmp_ += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter++);
  fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return fail(describe("cannot create", tmp_, errno));
  // Written over from the start, so the file ends up exactly this long.
  if (size > 0 && ::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    const int e = errno;
    abort();
    return fail(describe("cannot make room for", tmp_, e));
  }
  return {};
}

FileResult Files::AtomicWriter::write(std::string_view bytes) {
  if (fd_ < 0) return fail("cannot write " + tmp_.string() + ": not open");
  FileResult r = writeAllFd(fd_, bytes, tmp_);
  // Closes and deletes the temporary file, so a later write or commit fails as not open.
  if (!r) abort();
  return r;
}

FileResult Files::AtomicWriter::commit() {
  if (fd_ < 0) return fail("cannot replace " + path_.string() + ": nothing written");
  FileResult r;
  // The data must reach the disk before the rename, or a power cut could leave the new name on
  // incomplete contents.
  if (injected(Step::Sync) || ::fsync(fd_) != 0) r = fail(describe("cannot sync", tmp_, injected(Step::Sync) ? EIO : errno));
  // Closes even after a failed sync, but keeps the first error.
  if (::close(fd_) != 0 && r) r = fail(describe("cannot close", tmp_, errno));
  fd_ = -1;
  if (r && (injected(Step::Rename) || ::rename(tmp_.c_str(), path_.c_str()) != 0))
    r = fail(describe("cannot replace", path_, injected(Step::Rename) ? EIO : errno));
  // Up to here the target is untouched, so removing the temporary file restores the earlier state.
  if (!r) {
    ::unlink(tmp_.c_str());
    return r;
  }
  syncDirectory(path_.parent_path());
  page::persist();
  return {};
}

void Files::AtomicWriter::abort() {
  // Does nothing when no file is open, so it may be called repeatedly or after commit.
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(tmp_.c_str());
  fd_ = -1;
}

void Files::failStepForTest(Step step) { failing = static_cast<int>(step); }

}  // namespace plat
