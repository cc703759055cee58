// The game in play: whose survivor is current, and the order of the start-up reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/xml.h"
#include "fixture.h"
#include "platform/base/resources.h"
#include "world/game_in_play.h"

namespace 测试 {
namespace {

class 对局测试 : public 世界测试 {
 protected:
  void TearDown() override {
    auto& g = 对局::单例();
    g.存档 = nullptr;
    g.读取存档 = nullptr;
    世界测试::TearDown();
  }
};

TEST_F(对局测试, 当前玩家跟着存档的当前槽) {
  auto 甲 = std::make_shared<玩家>();
  auto 乙 = std::make_shared<玩家>();
  auto cd = std::make_shared<存档数据>();
  cd->存档字典.insert("甲", 甲);
  cd->存档字典.insert("乙", 乙);
  auto& g = 对局::单例();
  g.当前玩家 = nullptr;
  struct 例 {
    bool 有存档;
    std::optional<std::string> 索引;
    std::shared_ptr<玩家> 期望;
  };
  for (const auto& e : std::vector<例>{{false, "甲", nullptr},
                                      {true, std::nullopt, nullptr},
                                      {true, "甲", 甲},
                                      {true, "乙", 乙},
                                      {true, "丙", nullptr}}) {
    cd->存档索引 = e.索引;
    g.存档 = e.有存档 ? cd : nullptr;
    EXPECT_EQ(g.玩家(), e.期望) << e.有存档 << " " << e.索引.value_or("-");
  }
  // A run without a save graph names its survivor itself, and that wins.
  g.当前玩家 = [this] { return p; };
  EXPECT_EQ(g.玩家(), p);
}

// Tables the game refuses stop the start before the save file is read.
TEST_F(对局测试, 表格被拒时不读存档) {
  const auto 空 = std::filesystem::temp_directory_path() / ("hourfall-no-tables-" + std::to_string(::getpid()));
  std::filesystem::create_directories(空);
  const auto 原 = plat::Resources::roots();
  plat::Resources::setRoots({空});
  bool 读了存档 = false;
  auto& g = 对局::单例();
  g.读取存档 = [&] {
    读了存档 = true;
    return std::make_shared<存档数据>();
  };
  EXPECT_THROW(g.读取(), 表错误);
  EXPECT_FALSE(读了存档);
  EXPECT_EQ(g.存档, nullptr);
  plat::Resources::setRoots(原);
  std::filesystem::remove_all(空);
}

}  // namespace
}  // namespace 测试
