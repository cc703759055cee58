#include "save/disk_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>

#include "platform/base/files.h"
#include "platform/base/threads.h"

namespace {

// The writers alive in this process, so a plain exit() still gets the last save onto disk.
std::mutex 全部锁;
std::vector<存档写入器*> 全部;

void 退出时写完() {
  std::lock_guard l(全部锁);
  for (存档写入器* w : 全部) w->等待空闲();
}

void 登记(存档写入器* w) {
  static bool 已注册 = (std::atexit(退出时写完), true);
  (void)已注册;
  std::lock_guard l(全部锁);
  全部.push_back(w);
}

void 注销(存档写入器* w) {
  std::lock_guard l(全部锁);
  std::erase(全部, w);
}

}  // namespace

存档写入器::~存档写入器() {
  {
    std::unique_lock l(m_);
    if (!线程_.joinable()) return;
    停止_ = true;
  }
  有任务_.notify_all();
  线程_.join();
  注销(this);
}

void 存档写入器::提交(任务 t) {
  if (!plat::threads::available()) {
    // No worker to hand the bytes to (the browser build): written here, within the frame.
    结果 r = 写出(t);
    std::lock_guard l(m_);
    结果_.push_back(std::move(r));
    ++写入_;
    空缓冲_ = std::move(t.字节);
    return;
  }
  bool 启动 = false;
  {
    std::lock_guard l(m_);
    if (待写_ && 待写_->子进程) {
      // A child writes on its own: it cannot be dropped, only waited for before the newer task.
      先等_.push_back(std::move(*待写_));
    } else if (待写_) {
      ++取代_;
      空缓冲_ = std::move(待写_->字节);
    }
    待写_ = std::move(t);
    启动 = !线程_.joinable();
    if (启动) 线程_ = std::thread([this] { 运行(); });
  }
  if (启动) 登记(this);
  有任务_.notify_one();
}

void 存档写入器::等待空闲() {
  std::unique_lock l(m_);
  已空闲_.wait(l, [this] { return !待写_ && 先等_.empty() && !正在写_; });
}

std::vector<存档写入器::结果> 存档写入器::取结果() {
  std::lock_guard l(m_);
  return std::exchange(结果_, {});
}

std::vector<uint8_t> 存档写入器::取回缓冲() {
  std::lock_guard l(m_);
  return std::exchange(空缓冲_, {});
}

int64_t 存档写入器::写入次数() const {
  std::lock_guard l(m_);
  return 写入_;
}

int64_t 存档写入器::取代次数() const {
  std::lock_guard l(m_);
  return 取代_;
}

void 存档写入器::运行() {
  std::unique_lock l(m_);
  for (;;) {
    有任务_.wait(l, [this] { return 待写_ || !先等_.empty() || 停止_; });
    // Stopping still writes what is waiting: it is the newest state of the game.
    任务 t;
    if (!先等_.empty()) {
      t = std::move(先等_.front());
      先等_.pop_front();
    } else if (待写_) {
      t = std::move(*待写_);
      待写_.reset();
    } else {
      return;
    }
    正在写_ = true;
    l.unlock();
    完成(t);
    l.lock();
    正在写_ = false;
    ++写入_;
    // Kept at its size: the encoder writes over it, with no zero fill of megabytes.
    if (!t.子进程) 空缓冲_ = std::move(t.字节);
    if (!待写_ && 先等_.empty()) 已空闲_.notify_all();
  }
}

存档写入器::结果 存档写入器::写出(const 任务& t) {
  结果 r;
  auto w = plat::Files::writeAtomic(
      t.主文件, std::string_view(reinterpret_cast<const char*>(t.字节.data()), t.字节.size()));
  if (!w) {
    r.错误 = w.error;
  } else {
    r.成功 = true;
    r.字节数 = t.字节.size();
    if (!t.临时文件.empty() && plat::Files::exists(t.临时文件))
      if (auto d = plat::Files::remove(t.临时文件); !d) r.警告 = d.error;
  }
  return r;
}

void 存档写入器::完成(const 任务& t) {
  结果 r = t.子进程 ? 等子进程(t) : 写出(t);
  std::lock_guard l(m_);
  结果_.push_back(std::move(r));
}

namespace {

void 全写(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    s.remove_prefix(std::size_t(n));
  }
}

}  // namespace

// The child's outcome comes through the pipe as "1", the file's size, a newline and a warning,
// or as "0" and the error.
存档写入器::结果 存档写入器::等子进程(const 任务& t) {
  std::string 收;
  char 块[512];
  for (;;) {
    ssize_t n = ::read(t.结果管道, 块, sizeof 块);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    收.append(块, std::size_t(n));
  }
  ::close(t.结果管道);
  int 状态 = 0;
  while (::waitpid(t.子进程, &状态, 0) < 0 && errno == EINTR) {
  }
  结果 r;
  if (收.empty()) {
    r.错误 = WIFSIGNALED(状态) ? "the save process was killed by signal " + std::to_string(WTERMSIG(状态))
                               : "the save process ended without an outcome";
  } else if (收[0] == '1') {
    r.成功 = true;
    const std::size_t 行尾 = std::min(收.find('\n'), 收.size());
    std::from_chars(收.data() + 1, 收.data() + 行尾, r.字节数);
    if (行尾 < 收.size()) r.警告 = 收.substr(行尾 + 1);
  } else {
    r.错误 = 收.substr(1);
  }
  return r;
}

bool 存档写入器::空闲() const {
  std::lock_guard l(m_);
  return !待写_ && 先等_.empty() && !正在写_;
}

bool 存档写入器::分叉提交(const std::function<void(std::vector<uint8_t>&)>& 编码, std::filesystem::path 主文件,
                         std::filesystem::path 临时文件) {
  if (!plat::threads::canFork() || !空闲()) return false;
  int 管[2];
  if (::pipe2(管, O_CLOEXEC) != 0) return false;
  const pid_t 父 = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(管[0]);
    ::close(管[1]);
    return false;
  }
  if (pid == 0) {
    // Only this thread lives on here: no locks the other threads may have held, no logging,
    // no exit handlers; memory and files only.
    ::close(管[0]);
    plat::threads::dieWithParent();
    if (::getppid() != 父) ::_exit(1);
    std::string 出;
    try {
      任务 t{{}, std::move(主文件), std::move(临时文件)};
      编码(t.字节);
      结果 r = 写出(t);
      出.push_back(r.成功 ? '1' : '0');
      if (r.成功) 出.append(std::to_string(r.字节数)).append("\n").append(r.警告);
      else 出.append(r.错误);
    } catch (const std::exception& e) {
      出 = std::string("0") + e.what();
    } catch (...) {
      出 = "0the save process failed";
    }
    全写(管[1], 出);
    ::_exit(0);
  }
  ::close(管[1]);
  任务 t;
  t.主文件 = std::move(主文件);
  t.子进程 = pid;
  t.结果管道 = 管[0];
  提交(std::move(t));
  return true;
}
