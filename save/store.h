#pragma once
// 存档: the save store. Reads the save file once at start-up (main file, then the temporary
// file, then fresh save data) and writes the whole graph 对局.存档 whenever the world asks, at
// most once per frame.
//
// A save takes the graph in the state it has at the request. A small graph is serialised on
// the main thread and a worker thread puts the bytes on disk; a big one (its last file at least
// 分叉字节数) is serialised and written by a forked child, which sees memory as it was at the
// fork, so the frame pays for the fork alone. Either way the file is written as a sibling,
// flushed and renamed over "cd.txt", so a crash at any moment leaves the old or the new
// complete file, and files land in the order of the states they hold. Once the new main file is
// there, "temp_cd.txt" (read only as a fallback) is removed. Writes that fail are logged and
// change nothing on disk; 存档状况 tells the player, and the store tries again every few
// seconds until one succeeds.
//
// A file that cannot be read is moved aside under a name with the time (the newest few are
// kept), the front page says what was lost and what came back, and until the player has seen
// that nothing is written.
//
// Where there are no threads and no fork (the browser build), a small graph is written on the
// main loop in the frame of the request; a big one is serialised and written a slice a frame
// (分步毫秒 of each frame at most, give or take one container), with the same atomic write at
// the end. The graph changes only with a save request, and a request drops the slices of an
// older state before anything else runs, so the file holds the state of one moment; a
// request that comes after the bytes are complete waits for their write. Requests that keep
// superseding each other for 分步最长秒数 get one save in a single frame, and the page going
// away (hidden, closed) finishes what is under way at once.

#include <chrono>
#include <cstdint>
#include <optional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/base/files.h"
#include "platform/scene/task.h"
#include "save/codec.h"
#include "save/disk_writer.h"
#include "world/save_data.h"
#include "world/requests.h"

class 存档 : public 继承单例<存档> {
 public:
  static constexpr const char* 存档文件名 = "cd.txt";
  static constexpr const char* 临时存档文件名 = "temp_cd.txt";
  // What an import replaced, kept beside the save file until the next import.
  static constexpr const char* 导入前备份文件名 = "cd-before-import.txt";
  // The main file as the last start read it: what a damaged main file falls back to.
  static constexpr const char* 备份文件名 = "cd-backup.txt";
  // A file that could not be read becomes "<stem>-damaged-<yyyymmdd-hhmmss>.txt"; the newest
  // 保留损坏文件数 of each stem stay.
  static constexpr int 保留损坏文件数 = 5;
  // While saving fails, the store tries again this often.
  static constexpr float 重试秒数 = 5;

  // True from a save's write until the next frame (or, for a big graph, until its previous
  // child is done); a request meanwhile is written then.
  bool 存档中 = false;
  // From this size of file on, a save forks; below it, serialising costs less than a fork.
  std::size_t 分叉字节数 = std::size_t(4) << 20;
  // Without threads and fork: from this size of file on a save goes in slices across frames,
  // each taking about 分步毫秒. Tests turn 分步 on where threads are.
  bool 分步 = false;
  std::size_t 分步字节数 = std::size_t(1) << 20;
  double 分步毫秒 = 2.5;
  double 分步最长秒数 = 2;

  std::string 获取存档路径() const;
  std::string 获取临时存档路径() const;
  bool 检查临时文件路径() const;
  // The root of the graph in that file, or nothing (after logging "cannot read the save file: " and why).
  // 修补: a text with bad bytes is read with U+FFFD and counted there.
  std::shared_ptr<存档数据> 读取存档文件(const std::string& filePath, 读档修补* 修补 = nullptr);
  std::string 获取备份路径() const;
  // The save data to start with: main file, temporary file, or fresh data. Never fails.
  std::shared_ptr<存档数据> 读取存档();
  // Starts 进行存档, or, while a save step is under way, has it write once more next frame.
  void 保存存档();
  plat::Task 进行存档();
  // Writes the graph now and waits until it is on disk (quitting, closing the window).
  void 立即保存();

  // A save made in slices and still under way is finished now, and one asked for meanwhile
  // is written too (the page is going away).
  void 写完();

  // Blocks until every save asked for so far is on disk or has failed, and logs the outcomes
  // (shutdown, tests, tools).
  void 等待写完();
  // A save asked for that has not been handed to the writer yet (it goes on a later frame).
  bool 有待写() const { return 存档中 || 待保存_; }

  // A copy of the save file the player keeps, and the way back in (the browser build's
  // settings: a game moves between browsers and to the desktop game, whose file it is).
  using 转移结果 = 世界请求::转移结果;
  // The game in play, written now, as the save file's bytes.
  转移结果 导出存档();
  // Takes `字节` as the save file when the game's own reader accepts them and they hold a
  // slot; the game in play is saved first and the file it was in stays as 导入前备份文件名.
  // After a success 对局.存档 holds the imported slots. A refused file changes nothing.
  转移结果 导入存档(std::span<const uint8_t> 字节);

  struct 统计 {
    int64_t 保存次数 = 0;  // save steps that handed bytes to the disk
    int64_t 写入次数 = 0;  // disk writes done, successfully or not
    int64_t 失败次数 = 0;  // failed writes, logged
    std::size_t 上次字节数 = 0;
  };
  统计 统计数据() const;

  void onUpdate(float dt) override;
  void onDestroy() override;

 private:
  enum class 写出 { 已交出, 失败, 稍后, 分步 };
  // The first step of 进行存档: stamps the weight and hands the graph over, as a forked child
  // when 可分叉 and the graph is big (稍后 while the last child is still at work), else as
  // bytes serialised here.
  写出 开始写出(bool 可分叉);
  void 记录写入结果();
  void 记下结果(const 存档写入器::结果& r);
  bool 分步中() const { return 编码器_.进行中() || 分步写_.isOpen(); }
  // Goes on with the save in slices until it is on disk (true) or 截止 has passed; a fault
  // ends it, told as a failed write.
  bool 分步推进(std::optional<std::chrono::steady_clock::time_point> 截止);
  void 放弃分步();
  // The player has seen the start-up report: saves held meanwhile go out now.
  void 放开保存();
  // Room in the encoder for a graph the size of this file: the first save of a session is the
  // slow one otherwise.
  void 预留(const std::string& 文件);
  // Moves a file that could not be read aside under a name with the time; returns that name,
  // or empty when it could not be moved (then it stays where it was).
  std::string 留存无法读取(const std::string& 路径);
  // A copy of a file some of whose slots were refused, beside it under a name with the time.
  std::string 留存副本(const std::string& 路径);
  // After a good read of the main file: its bytes become the backup.
  void 更新备份(const std::string& 主);
  void 清理残留();

  bool 待保存_ = false;
  // A damaged file was found at start-up and the player has not seen the report yet: saves
  // wait (待保存_ remembers them).
  bool 保护中_ = false;
  float 重试计时_ = 0;
  std::size_t 预计字节_ = 0;  // the size of the last file read or written
  存档编码器 编码器_;
  std::unique_ptr<存档写入器> 写入器_ = std::make_unique<存档写入器>();
  // The save in slices: its bytes once serialised, how far they are written, and since when
  // requests have been superseding each other without a save reaching the disk.
  std::vector<uint8_t> 分步字节_;
  std::size_t 分步已写_ = 0;
  plat::Files::AtomicWriter 分步写_;
  std::optional<std::chrono::steady_clock::time_point> 未存起_;
  统计 统计_;
};

// Fills the hooks that reach the store from below: 对局.读取存档 and the world's save request.
// Call once at start-up, before 对局.读取.
void 安装存档钩子();
