#include "save/disk_writer.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/system/files.h"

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
  bool 启动 = false;
  {
    std::lock_guard l(m_);
    if (待写_) {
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
  已空闲_.wait(l, [this] { return !待写_ && !正在写_; });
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
    有任务_.wait(l, [this] { return 待写_ || 停止_; });
    // Stopping still writes what is waiting: it is the newest state of the game.
    if (!待写_) return;
    任务 t = std::move(*待写_);
    待写_.reset();
    正在写_ = true;
    l.unlock();
    完成(t);
    l.lock();
    正在写_ = false;
    ++写入_;
    // Kept at its size: the encoder writes over it, with no zero fill of megabytes.
    空缓冲_ = std::move(t.字节);
    if (!待写_) 已空闲_.notify_all();
  }
}

void 存档写入器::完成(const 任务& t) {
  结果 r;
  auto w = plat::Files::writeAtomic(
      t.主文件, std::string_view(reinterpret_cast<const char*>(t.字节.data()), t.字节.size()));
  if (!w) {
    r.错误 = w.error;
  } else {
    r.成功 = true;
    if (!t.临时文件.empty() && plat::Files::exists(t.临时文件))
      if (auto d = plat::Files::remove(t.临时文件); !d) r.警告 = d.error;
  }
  std::lock_guard l(m_);
  结果_.push_back(std::move(r));
}
