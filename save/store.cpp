#include "save/store.h"

#include <signal.h>

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/format.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/page.h"
#include "platform/base/resources.h"
#include "platform/base/threads.h"
#include "save/save_file.h"
#include "world/game_in_play.h"
#include "world/ids.h"
#include "world/requests.h"
#include "world/save_checks.h"
#include "world/save_status.h"

namespace {

std::filesystem::path 路径(const std::string& utf8) { return plat::Resources::utf8Path(utf8); }

std::string 数据目录中(const char* 名字) {
  return 格式化("{0}/{1}", plat::Resources::pathUtf8(plat::Files::dataDir()), 名字);
}

// The atomic write's sibling is "<name>.tmp<pid>-<n>"; one whose process is gone was cut off.
bool 是残留(const std::string& 文件名, const std::string& 主文件名) {
  const std::string 前缀 = 主文件名 + ".tmp";
  if (文件名.rfind(前缀, 0) != 0) return false;
  int pid = 0;
  const char* b = 文件名.data() + 前缀.size();
  const char* e = 文件名.data() + 文件名.size();
  auto [p, ec] = std::from_chars(b, e, pid);
  if (ec != std::errc{} || p == b || p == e || *p != '-' || pid <= 0) return false;
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string 存档::获取存档路径() const { return 数据目录中(存档文件名); }

std::string 存档::获取临时存档路径() const { return 数据目录中(临时存档文件名); }

bool 存档::检查临时文件路径() const { return plat::Files::exists(路径(获取临时存档路径())); }

std::string 存档::获取备份路径() const { return 数据目录中(备份文件名); }

std::shared_ptr<存档数据> 存档::读取存档文件(const std::string& filePath, 读档修补* 修补) {
  try {
    // Also moves the numbering of new locations, cards and survivors past the file's.
    return 载入存档文件(路径(filePath), 修补);
  } catch (const std::exception& e) {
    plat::Log::warn(std::string("cannot read the save file: ") + e.what());
    return nullptr;
  }
}

std::shared_ptr<存档数据> 存档::读取存档() {
  清理残留();
  struct 候选 {
    std::string 路径;
    const char* 名称;    // for the log
    const char* 恢复自;  // for the player, when it stands in for a damaged main file
  };
  const std::string 主 = 获取存档路径();
  const 候选 候选们[] = {
      {主, "save file", nullptr},
      {获取临时存档路径(), "temporary save file", "已从临时存档恢复，进度完整。"},
      {获取备份路径(), "backup save file", "已从上次启动时留下的备份恢复，之后的进度没能找回。"},
  };
  std::vector<std::string> 报告;
  bool 有文件 = false;
  存档状况::单例().报告已读 = [] {
    if (存档::已创建()) 存档::单例().放开保存();
  };
  for (const auto& c : 候选们) {
    if (!plat::Files::exists(路径(c.路径))) continue;
    有文件 = true;
    读档修补 修补;
    if (auto d = 读取存档文件(c.路径, &修补)) {
      plat::Log::info(std::string("read the ") + c.名称);
      const auto 约定 = 检查存档约定(*d);
      for (const auto& m : 约定.说明) {
        plat::Log::warn("the save's records do not agree: " + m);
        修补.说明.push_back(m);
      }
      // A slot taken out goes with the next save: the file as it was is kept first.
      if (!约定.拒绝的存档.empty()) {
        const std::string 副本 = 留存副本(c.路径);
        修补.说明.push_back(副本.empty() ? "没能另存原文件，请先别继续保存。"
                                         : 格式化("原文件已另存为 {0}。", 副本));
      }
      预留(c.路径);
      if (c.路径 == 主 && !修补.有修补()) 更新备份(主);
      if (!报告.empty() && c.恢复自) 报告.push_back(c.恢复自);
      if (修补.修补文字数)
        报告.push_back(格式化("存档里有{0}段文字含有无法识别的字符，已换成“\xEF\xBF\xBD”，其余内容都已读出。",
                              修补.修补文字数));
      for (const auto& m : 修补.说明) 报告.push_back(m);
      if (!报告.empty()) {
        保护中_ = true;
        std::string 全文;
        for (const auto& 行 : 报告) 全文 += (全文.empty() ? "" : "\n") + 行;
        存档状况::单例().记下读档报告(全文);
      }
      return d;
    }
    if (c.路径 == 获取备份路径()) {
      报告.push_back("备份存档也读不出来了。");
      continue;
    }
    const std::string 留存 = 留存无法读取(c.路径);
    const std::string 文件名 = plat::Resources::pathUtf8(路径(c.路径).filename());
    if (留存.empty())
      报告.push_back(格式化("存档文件 {0} 损坏了，读不出来；它原样留在存档文件夹里。", 文件名));
    else
      报告.push_back(格式化("存档文件 {0} 损坏了，读不出来；原文件已另存为 {1}。", 文件名, 留存));
  }
  // The first start of a new player has no file, and that is nothing to warn about.
  if (有文件) {
    plat::Log::warn("no save file could be read; starting with new save data");
    报告.push_back("没有能用的存档，只能从新的一局开始。");
    保护中_ = true;
    std::string 全文;
    for (const auto& 行 : 报告) 全文 += (全文.empty() ? "" : "\n") + 行;
    存档状况::单例().记下读档报告(全文);
  } else {
    plat::Log::info("no save file yet; starting with new save data");
  }
  auto d = std::make_shared<存档数据>();
  d->初始化开局数据();
  return d;
}

void 存档::放开保存() {
  保护中_ = false;
  if (!待保存_) return;
  待保存_ = false;
  保存存档();
}

void 存档::保存存档() {
  存档状况::单例().记下请求();
  if (保护中_) {
    待保存_ = true;
    return;
  }
  // A second request within the frame is not dropped: what changed after the first one is
  // written on the next frame, so at most one write a frame and nothing left unsaved.
  if (存档中) {
    待保存_ = true;
    // The slices so far hold a state that is gone: the next frame starts on the new one.
    if (编码器_.进行中()) 编码器_.放弃();
    return;
  }
  startTask(进行存档());
}

plat::Task 存档::进行存档() {
  if (存档中) co_return;
  存档中 = true;
  do {
    待保存_ = false;
    const 写出 r = 开始写出(true);
    // A save that could not be made must not block the ones after it.
    if (r == 写出::失败) break;
    if (r == 写出::稍后) 待保存_ = true;
    if (r == 写出::分步) {
      // A slice a frame until the file is on disk, or a newer request (or 写完, 立即保存)
      // took the job away.
      for (bool 完 = false; !完 && 分步中();) {
        co_await plat::下一帧{};
        if (!分步中()) break;
        完 = 分步推进(std::chrono::steady_clock::now() + std::chrono::microseconds(int64_t(分步毫秒 * 1000)));
      }
      // Done, dropped for a newer request (which starts at once) or taken over.
      continue;
    }
    co_await plat::下一帧{};
  } while (待保存_);
  存档中 = false;
}

bool 存档::分步推进(std::optional<std::chrono::steady_clock::time_point> 截止) {
  const auto 到了 = [&] { return 截止 && std::chrono::steady_clock::now() >= *截止; };
  if (编码器_.进行中()) {
    try {
      if (!编码器_.继续(截止)) return false;
    } catch (const std::exception& e) {
      plat::Log::error(std::string("saving failed: ") + e.what());
      存档状况::单例().记下写入失败(e.what());
      ++统计_.写入次数;
      ++统计_.失败次数;
      return true;
    }
    分步字节_ = 编码器_.取出();
    分步已写_ = 0;
    统计_.上次字节数 = 预计字节_ = 分步字节_.size();
    ++统计_.保存次数;
    if (auto r = 分步写_.begin(路径(获取存档路径()), 分步字节_.size()); !r) {
      记下结果({false, r.error, {}, 0});
      ++统计_.写入次数;
      return true;
    }
    if (到了()) return false;
  }
  if (!分步写_.isOpen()) return true;
  constexpr std::size_t 块 = std::size_t(512) << 10;
  while (分步已写_ < 分步字节_.size()) {
    const std::size_t n = std::min(块, 分步字节_.size() - 分步已写_);
    const auto r = 分步写_.write(std::string_view(reinterpret_cast<const char*>(分步字节_.data()) + 分步已写_, n));
    if (!r) {
      记下结果({false, r.error, {}, 0});
      ++统计_.写入次数;
      return true;
    }
    分步已写_ += n;
    if (分步已写_ < 分步字节_.size() && 到了()) return false;
  }
  存档写入器::结果 结果;
  if (auto r = 分步写_.commit(); !r) {
    结果.错误 = r.error;
  } else {
    结果.成功 = true;
    结果.字节数 = 分步字节_.size();
    const auto 临时 = 路径(获取临时存档路径());
    if (plat::Files::exists(临时))
      if (auto d = plat::Files::remove(临时); !d) 结果.警告 = d.error;
    未存起_.reset();
  }
  ++统计_.写入次数;
  记下结果(结果);
  return true;
}

void 存档::放弃分步() {
  编码器_.放弃();
  分步写_.abort();
}

void 存档::写完() {
  if (分步中()) 分步推进({});
  if (待保存_ && !保护中_) 立即保存();
}

void 存档::立即保存() {
  // Not over a file the player has not been told about; the moved-aside copy is kept anyway.
  if (保护中_) return;
  待保存_ = false;
  // The graph as it is now replaces whatever a save in slices had got to.
  放弃分步();
  // Waiting anyway: no child to fork.
  if (开始写出(false) == 写出::已交出) 等待写完();
}

存档::写出 存档::开始写出(bool 可分叉) {
  auto& z = 对局::单例();
  if (!z.存档) {
    plat::Log::error("saving failed: there is no save data");
    存档状况::单例().记下写入失败("no save data");
    return 写出::失败;
  }
  if (!写入器_) 写入器_ = std::make_unique<存档写入器>();
  const bool 分步写出 =
      可分叉 && (分步 || (!plat::threads::available() && !plat::threads::canFork())) && 预计字节_ >= 分步字节数;
  可分叉 = 可分叉 && !分步写出 && plat::threads::canFork() && 预计字节_ >= 分叉字节数;
  // One child at a time, so each file lands after the one of the state before it.
  if (可分叉 && !写入器_->空闲()) return 写出::稍后;
  z.存档->更新存档权重();
  if (分步写出) {
    const auto 现在 = std::chrono::steady_clock::now();
    if (!未存起_) 未存起_ = 现在;
    // Requests have kept dropping each other's slices: this one is saved at once.
    if (现在 - *未存起_ < std::chrono::duration<double>(分步最长秒数)) {
      try {
        编码器_.开始(*z.存档, std::move(分步字节_));
      } catch (const std::exception& e) {
        plat::Log::error(std::string("saving failed: ") + e.what());
        存档状况::单例().记下写入失败(e.what());
        return 写出::失败;
      }
      return 写出::分步;
    }
  }
  未存起_.reset();
  if (可分叉) {
    const std::shared_ptr<存档数据> 根 = z.存档;
    // Runs in the child, on its copy of memory: neither the graph nor the encoder changes
    // under it.
    auto 编码 = [this, 根, 预计 = 预计字节_](std::vector<uint8_t>& b) {
      // One mapping of about the right size, not a buffer grown and copied step by step.
      b.reserve(预计 + 预计 / 8);
      编码器_.编码(*根, b);
    };
    if (写入器_->分叉提交(编码, 路径(获取存档路径()), 路径(获取临时存档路径()))) {
      ++统计_.保存次数;
      return 写出::已交出;
    }
    plat::Log::warn("could not start the save's child process; encoding on this thread");
  }
  std::vector<uint8_t> 字节 = 写入器_->取回缓冲();
  try {
    编码器_.编码(*z.存档, 字节);
  } catch (const std::exception& e) {
    plat::Log::error(std::string("saving failed: ") + e.what());
    存档状况::单例().记下写入失败(e.what());
    return 写出::失败;
  }
  统计_.上次字节数 = 字节.size();
  预计字节_ = 字节.size();
  ++统计_.保存次数;
  写入器_->提交({std::move(字节), 路径(获取存档路径()), 路径(获取临时存档路径())});
  return 写出::已交出;
}

void 存档::记录写入结果() {
  if (!写入器_) return;
  for (const auto& r : 写入器_->取结果()) {
    ++统计_.写入次数;
    记下结果(r);
  }
}

void 存档::记下结果(const 存档写入器::结果& r) {
  if (r.成功 && r.字节数) 统计_.上次字节数 = 预计字节_ = r.字节数;
  if (!r.成功) {
    ++统计_.失败次数;
    plat::Log::error("saving failed: " + r.错误);
    存档状况::单例().记下写入失败(r.错误);
  } else {
    // Results come in the order of the states they hold: a later failure sets it again.
    存档状况::单例().记下写入成功();
    if (!r.警告.empty()) plat::Log::warn("saved, but the temporary save file could not be removed: " + r.警告);
  }
}

存档::转移结果 存档::导出存档() {
  const auto& cd = 对局::单例().存档;
  if (!cd || cd->存档字典.empty()) return {false, "还没有可以导出的存档", {}};
  立即保存();
  const auto 内容 = plat::Files::readAll(路径(获取存档路径()));
  if (!内容) return {false, "存档读取失败，请稍后再试", {}};
  return {true, "存档已导出，请妥善保管", std::vector<uint8_t>(内容->begin(), 内容->end())};
}

存档::转移结果 存档::导入存档(std::span<const uint8_t> 字节) {
  std::shared_ptr<存档数据> 新;
  try {
    新 = 解码存档(字节);
  } catch (const std::exception& e) {
    plat::Log::warn(std::string("refused an imported file, not a save the game reads: ") + e.what());
    return {false, "这不是有效的存档文件，未做改动", {}};
  }
  if (新->存档字典.empty()) return {false, "这个存档文件里没有角色，未做改动", {}};

  // What is in play goes to disk first, so the backup holds the latest of it.
  if (对局::单例().存档) 立即保存();
  else 等待写完();
  const auto 主 = 路径(获取存档路径());
  if (plat::Files::exists(主)) {
    const auto 旧 = plat::Files::readAll(主);
    const auto r = 旧 ? plat::Files::writeAtomic(路径(数据目录中(导入前备份文件名)), *旧) : plat::FileResult{false, "unreadable"};
    if (!r.ok) {
      plat::Log::warn("could not keep a copy of the current save before the import: " + r.error);
      return {false, "没能备份当前存档，导入已取消", {}};
    }
  }
  const auto r = plat::Files::writeAtomic(主, std::string_view(reinterpret_cast<const char*>(字节.data()), 字节.size()));
  if (!r.ok) {
    plat::Log::warn("the imported save file could not be written: " + r.error);
    return {false, "存档写入失败，未做改动", {}};
  }
  // A fallback from before the import must never come back in its place.
  plat::Files::remove(路径(获取临时存档路径()));
  for (const auto& [键, p] : 新->存档字典)
    if (p) 索引分配::越过(*p);
  const std::size_t 个数 = 新->存档字典.size();
  对局::单例().存档 = std::move(新);
  预计字节_ = 字节.size();
  编码器_.预留(预计字节_);
  plat::Log::info("imported a save file");
  return {true, 格式化("已导入{0}个存档", 个数), {}};
}

void 存档::等待写完() {
  if (!写入器_) return;
  写入器_->等待空闲();
  记录写入结果();
}

存档::统计 存档::统计数据() const { return 统计_; }

void 存档::onUpdate(float dt) {
  记录写入结果();
  auto& 状况 = 存档状况::单例();
  if (!状况.写入失败 || !状况.有未保存进度 || 存档中 || 保护中_) {
    重试计时_ = 0;
    return;
  }
  重试计时_ += dt;
  if (重试计时_ < 重试秒数) return;
  重试计时_ = 0;
  保存存档();
}

void 存档::onDestroy() {
  等待写完();
  写入器_.reset();
}

void 存档::预留(const std::string& 文件) {
  std::error_code ec;
  auto n = std::filesystem::file_size(路径(文件), ec);
  if (ec) return;
  预计字节_ = std::size_t(n);
  编码器_.预留(预计字节_);
  // A save in slices writes into this buffer: grown step by step, it would copy megabytes
  // within one frame (and, in the browser, grow the whole heap then).
  if ((分步 || (!plat::threads::available() && !plat::threads::canFork())) && 预计字节_ >= 分步字节数)
    分步字节_.reserve(预计字节_ + 预计字节_ / 8);
}

std::string 存档::留存无法读取(const std::string& 文件) {
  const auto 原 = 路径(文件);
  const std::string 主干 = plat::Resources::pathUtf8(原.stem()) + "-damaged-";
  const std::time_t 现在 = std::time(nullptr);
  std::tm 时{};
  localtime_r(&现在, &时);
  char 时间[32];
  std::strftime(时间, sizeof 时间, "%Y%m%d-%H%M%S", &时);
  std::string 名 = 主干 + 时间 + ".txt";
  for (int i = 2; plat::Files::exists(原.parent_path() / 路径(名)); ++i) 名 = 格式化("{0}{1}-{2}.txt", 主干, 时间, i);
  // Moved, not copied: the bytes stay as they were, however big, and nothing can write over
  // them under the old name.
  if (auto r = plat::Files::move(原, 原.parent_path() / 路径(名)); !r) {
    plat::Log::warn("could not keep the unreadable save file aside: " + r.error);
    return {};
  }
  plat::Log::warn("kept the unreadable save file as " + 名);
  // The newest few of this stem stay; the names sort by time.
  std::vector<std::filesystem::path> 旧;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(原.parent_path(), ec)) {
    const std::string n = plat::Resources::pathUtf8(e.path().filename());
    if (n.rfind(主干, 0) == 0) 旧.push_back(e.path());
  }
  std::sort(旧.begin(), 旧.end());
  for (std::size_t i = 0; i + 保留损坏文件数 < 旧.size(); ++i) plat::Files::remove(旧[i]);
  return 名;
}

std::string 存档::留存副本(const std::string& 文件) {
  const auto 原 = 路径(文件);
  const std::time_t 现在 = std::time(nullptr);
  std::tm 时{};
  localtime_r(&现在, &时);
  char 时间[32];
  std::strftime(时间, sizeof 时间, "%Y%m%d-%H%M%S", &时);
  const std::string 名 = plat::Resources::pathUtf8(原.stem()) + "-refused-" + 时间 + ".txt";
  std::error_code ec;
  std::filesystem::copy_file(原, 原.parent_path() / 路径(名), std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    plat::Log::warn("could not keep a copy of the refused save file: " + ec.message());
    return {};
  }
  return 名;
}

void 存档::更新备份(const std::string& 主) {
  std::error_code ec;
  const auto 备份 = 路径(获取备份路径());
  // Hard link first: the same bytes without a second copy on a full disk; the next save
  // replaces the main file by rename, so the link keeps this version.
  std::filesystem::remove(备份, ec);
  std::filesystem::create_hard_link(路径(主), 备份, ec);
  if (!ec) return;
  std::filesystem::copy_file(路径(主), 备份, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) plat::Log::warn("could not update the save backup: " + ec.message());
}

void 存档::清理残留() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(plat::Files::dataDir(), ec)) {
    const std::string 名 = plat::Resources::pathUtf8(e.path().filename());
    if (是残留(名, 存档文件名)) plat::Files::remove(e.path());
  }
}

void 安装存档钩子() {
  对局::单例().读取存档 = [] { return 存档::单例().读取存档(); };
  世界请求::单例().保存存档 = [] { 存档::单例().保存存档(); };
  // The page going away may be the end of it: what is under way goes to disk now.
  plat::page::setHiddenHandler([] {
    if (存档::已创建()) 存档::单例().写完();
  });
  世界请求::单例().导出存档 = [] { return 存档::单例().导出存档(); };
  世界请求::单例().导入存档 = [](std::span<const uint8_t> 字节) { return 存档::单例().导入存档(字节); };
}
