#pragma once
// Puts save files on disk off the main thread: the main thread hands over finished bytes and
// goes on with its frame while a worker writes, flushes and renames. A task that has not begun
// when a newer one arrives is dropped for it (the newer bytes hold everything the older did),
// so a slow disk never builds a queue. Outcomes are collected for the main thread to log.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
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
  };
  struct 结果 {
    bool 成功 = false;
    std::string 错误;  // what failed, when not 成功
    std::string 警告;  // a problem after the main file was written
  };

  存档写入器() = default;
  // Writes what is still waiting, then stops the worker.
  ~存档写入器();
  存档写入器(const 存档写入器&) = delete;
  存档写入器& operator=(const 存档写入器&) = delete;

  void 提交(任务 t);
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

  mutable std::mutex m_;
  std::condition_variable 有任务_;
  std::condition_variable 已空闲_;
  std::optional<任务> 待写_;
  bool 正在写_ = false;
  bool 停止_ = false;
  std::thread 线程_;
  std::vector<结果> 结果_;
  std::vector<uint8_t> 空缓冲_;
  int64_t 写入_ = 0;
  int64_t 取代_ = 0;
};
