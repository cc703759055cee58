#pragma once
// Save files for the tools and the simulator, which run without the store's frame loop.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/files.h"
#include "save/codec.h"
#include "world/save_data.h"

// The graph in a save file. Throws nrbf::Error (a malformed file) or std::runtime_error (one
// that cannot be read) with the reason.
std::shared_ptr<存档数据> 载入存档文件(const std::filesystem::path& 文件, 读档修补* 修补 = nullptr);

// The bytes of a save file, after its size and its first bytes have shown it can be one: a
// huge or foreign file is refused (std::runtime_error) before it is read whole.
std::string 读取存档字节(const std::filesystem::path& 文件);

// Writes the graph as the store does: a sibling file, flushed and renamed over the target.
plat::FileResult 写出存档文件(const std::filesystem::path& 文件, const 存档数据& 根);

// Save data as a new game leaves it, with p as its one and current slot under p's 开档时间.
std::shared_ptr<存档数据> 单槽存档(std::shared_ptr<玩家> p);
