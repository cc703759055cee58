#include "save/save_file.h"

#include <stdexcept>
#include <string_view>

#include "platform/base/resources.h"
#include "save/codec.h"
#include "world/ids.h"

std::shared_ptr<存档数据> 载入存档文件(const std::filesystem::path& 文件) {
  auto 内容 = plat::Files::readAll(文件);
  if (!内容) throw std::runtime_error("cannot read " + plat::Resources::pathUtf8(文件));
  auto d = 解码存档(std::span(reinterpret_cast<const uint8_t*>(内容->data()), 内容->size()));
  for (const auto& [键, p] : d->存档字典)
    if (p) 索引分配::越过(*p);
  return d;
}

plat::FileResult 写出存档文件(const std::filesystem::path& 文件, const 存档数据& 根) {
  std::vector<uint8_t> 字节;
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
  const std::string 键 = p->开档时间;
  d->存档索引 = 键;
  d->存档字典.insert(键, std::move(p));
  d->更新存档权重();
  return d;
}
