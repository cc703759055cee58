#pragma once
// Puts save files on disk off the main thread: the main thread hands over finished bytes and
// goes on with its frame while a worker writes, flushes and renames. A task that has not begun
// when a newer one arrives is dropped for it (the newer bytes hold everything the older did),
// so a slow disk never builds a queue. Outcomes are collected for the main thread to log.
//
// A big graph need not be serialised on the main thread at all: 分叉提交 forks, and the child,
// which sees the parent's memory as it was at the fork (copy-on-write), serialises and writes
// while the parent goes on changing its own. The parent's part is the fork itself. The child
// dies with the process that forked it, so killing the game still stops its save.
//
// Without threads (the browser build) 提交 writes at once, on the caller's thread, and
// 分叉提交 declines; results and buffers come back the same way.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class 存档写入器 {
 public:
  struct 任务 {
    std::vector<uint8_t> 字节;
    std::filesystem::path 主文件;
    // Removed once the main file holds the new bytes: the next save consumes it.
    std::filesystem::path 临时文件;
    // A child of 分叉提交 writing the file itself: the worker waits for its outcome.
    int 子进程 = 0;
    int 结果管道 = -1;
  };
  struct 结果 {
    bool 成功 = false;
    std::string 错误;  // what failed, when not 成功
    std::string 警告;  // a problem after the main file was written
    std::size_t 字节数 = 0;  // of the file written
  };

  存档写入器() = default;
  // Writes what is still waiting, then stops the worker.
  ~存档写入器();
  存档写入器(const 存档写入器&) = delete;
  存档写入器& operator=(const 存档写入器&) = delete;

  void 提交(任务 t);
  // 编码 runs in a child process forked now, filling the bytes (or throwing); the child writes
  // them as 提交 would. Only when nothing is waiting or being written, so the files are written
  // in the order of the states they hold. False, with nothing started, otherwise or when no
  // child could be made.
  bool 分叉提交(const std::function<void(std::vector<uint8_t>&)>& 编码, std::filesystem::path 主文件,
               std::filesystem::path 临时文件);
  bool 空闲() const;
  // Blocks until nothing is waiting or being written.
  void 等待空闲();
  std::vector<结果> 取结果();
  // The bytes buffer of a finished task, old bytes and all (empty when none), so the next save
  // can write over it.
  std::vector<uint8_t> 取回缓冲();

  int64_t 写入次数() const;  // tasks written, successfully or not
  int64_t 取代次数() const;  // tasks dropped for a newer one

 private:
  void 运行();
  void 完成(const 任务& t);
  static 结果 写出(const 任务& t);
  static 结果 等子进程(const 任务& t);

  mutable std::mutex m_;
  std::condition_variable 有任务_;
  std::condition_variable 已空闲_;
  std::optional<任务> 待写_;
  std::deque<任务> 先等_;  // children a newer task arrived behind
  bool 正在写_ = false;
  bool 停止_ = false;
  std::thread 线程_;
  std::vector<结果> 结果_;
  std::vector<uint8_t> 空缓冲_;
  int64_t 写入_ = 0;
  int64_t 取代_ = 0;
};
