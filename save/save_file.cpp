/*
 * Loads a save file into a graph and writes one back, with no state of its own. Loading runs cheap
 * checks, reads the whole file, decodes it, then advances the shared numbering in 索引分配. Loading
 * reports failure by exception, writing through its FileResult.
 */
#include "save/save_file.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "platform/base/resources.h"
#include "save/codec.h"
#include "world/ids.h"

std::string 读取存档字节(const std::filesystem::path& 文件) {
  const std::string 名 = plat::Resources::pathUtf8(文件);
  // A missing path passes this folder test; file_size below then reports it.
  std::error_code ec;
  if (std::filesystem::is_directory(文件, ec)) throw std::runtime_error(名 + " is a folder, not a file");
  const auto 大小 = std::filesystem::file_size(文件, ec);
  if (ec) throw std::runtime_error("cannot read " + 名 + ": " + ec.message());
  if (大小 > 存档最大字节数)
    throw std::runtime_error(名 + " holds " + std::to_string(大小) + " bytes, more than any save (" +
                             std::to_string(存档最大字节数) + ")");
  std::ifstream in(文件, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + 名);
  std::array<char, 存档头字节数> 头{};
  in.read(头.data(), 头.size());
  // gcount keeps a file shorter than the header from being judged with its zero padding.
  if (!像存档头(std::span(reinterpret_cast<const uint8_t*>(头.data()), std::size_t(in.gcount()))))
    throw std::runtime_error(名 + " does not start like a save file");
  in.close();
  auto 内容 = plat::Files::readAll(文件);
  if (!内容) throw std::runtime_error("cannot read " + 名);
  return std::move(*内容);
}

std::shared_ptr<存档数据> 载入存档文件(const std::filesystem::path& 文件, 读档修补* 修补) {
  auto d = 解码存档(读取存档字节(文件), 修补);
  // Reached only after decoding succeeds; null slots are skipped.
  for (const auto& [键, p] : d->存档字典)
    if (p) 索引分配::越过(*p);
  return d;
}

plat::FileResult 写出存档文件(const std::filesystem::path& 文件, const 存档数据& 根) {
  std::vector<uint8_t> 字节;
  // Encoding finishes in memory first, so a failure here leaves the target untouched.
  try {
    字节 = 编码存档(根);
  } catch (const std::exception& e) {
    return {false, e.what()};
  }
  return plat::Files::writeAtomic(文件, std::string_view(reinterpret_cast<const char*>(字节.data()), 字节.size()));
}

std::shared_ptr<存档数据> 单槽存档(std::shared_ptr<玩家> p) {
  auto d = std::make_shared<存档数据>();
  d->初始化开局数据();
  // p must not be null; its key is copied before p is moved into the map.
  const std::string 键 = p->开档时间;
  d->存档索引 = 键;
  d->存档字典.insert(键, std::move(p));
  d->更新存档权重();
  return d;
}
