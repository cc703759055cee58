#pragma once
// The save graph to and from the bytes of a save file (MS-NRBF, as .NET's BinaryFormatter
// writes it). Both directions walk the field tables of the records, so the file holds every
// field of every record in declaration order under its own name.
//
// Writing keeps identity: a record (or shared map) reached from several places is one object
// in the file, equal texts are one string, and equal attribute maps of item copies are one
// map. Reading restores the sharing of records and shared maps. Every fault of a file, from
// truncation to a member of the wrong type, is an nrbf::Error naming what and where.

#include <chrono>
#include <cstdint>
#include <optional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "save/nrbf/error.h"
#include "world/save_data.h"

// The library name the file's class records point at. Readers accept any.
inline constexpr std::string_view 存档程序集 = "hourfall";

// Keeps its buffers between saves, so a save of a graph that has not grown allocates little.
class 存档编码器 {
 public:
  存档编码器();
  ~存档编码器();
  存档编码器(const 存档编码器&) = delete;
  存档编码器& operator=(const 存档编码器&) = delete;

  // The file's bytes into out (replacing what it held). Throws nrbf::Error for a value no file
  // can hold (a text that is not UTF-8).
  void 编码(const 存档数据& 根, std::vector<uint8_t>& out);
  // The same in steps, for a build that has neither threads nor fork: 开始 writes the head
  // and 继续 goes on until the file is complete (true) or 截止 has passed (false, checked
  // between the graph's containers, so a step runs a little past it). The graph must not
  // change from 开始 until 继续 returns true: whoever changes it drops the job first (放弃).
  // 取出 hands over the file's bytes, in the buffer 开始 was given. A fault throws from the
  // step that meets it and ends the job.
  void 开始(const 存档数据& 根, std::vector<uint8_t> 缓冲);
  bool 继续(std::optional<std::chrono::steady_clock::time_point> 截止);
  std::vector<uint8_t> 取出();
  void 放弃();
  bool 进行中() const { return 进行中_; }
  // Makes room for a graph whose file is about this size, so the first save of a session does
  // not pay for growing its tables step by step.
  void 预留(std::size_t 文件字节);

 private:
  struct 实现;
  std::unique_ptr<实现> 实现_;
  bool 进行中_ = false;
};

std::vector<uint8_t> 编码存档(const 存档数据& 根);

// What a lenient read mended on its way in, for the player to be told.
struct 读档修补 {
  // Texts whose bad bytes were read as U+FFFD.
  std::size_t 修补文字数 = 0;
  // Each mend between records, in the player's words.
  std::vector<std::string> 说明;
  bool 有修补() const { return 修补文字数 || !说明.empty(); }
};

// Throws nrbf::Error for anything but a complete save graph. With 修补, a text that is not
// valid UTF-8 is read with U+FFFD in place of its bad bytes and counted there.
std::shared_ptr<存档数据> 解码存档(std::span<const uint8_t> 字节, 读档修补* 修补 = nullptr);
// The same for bytes the caller gives up: they are let go once read into the generic graph,
// before the records are made, so a big save is never held three times over.
std::shared_ptr<存档数据> 解码存档(std::string&& 字节, 读档修补* 修补 = nullptr);

// The first bytes of every save file: the stream header record, root and header ids, version
// 1.0.
inline constexpr std::size_t 存档头字节数 = 17;
// False when 头 cannot be the start of a save file (checked before a big file is read whole).
bool 像存档头(std::span<const uint8_t> 头);
// No game writes a file near this size; a bigger one is refused before it is read.
inline constexpr std::uintmax_t 存档最大字节数 = std::uintmax_t(256) << 20;
