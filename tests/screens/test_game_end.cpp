// Quitting, or closing the window, writes the game first: nothing the player did in the last
// frame is lost to the process ending.

#include <gtest/gtest.h>

#include <filesystem>

#include "../core/game_fixture.h"
#include "app/game/boot.h"
#include "data/context.h"
#include "save/store.h"
#include "save/save_file.h"
#include "world/game_in_play.h"
#include "world/requests.h"
#include "world/save_data.h"

namespace {

void 启动游戏场景() { 启动游戏(false); }
using 结束 = 游戏测试基<启动游戏场景>;

TEST_F(结束, 结束游戏把最后的改动写进存档) {
  对局::单例().读取();
  auto& cd = *对局::单例().存档;
  世界请求::单例().请求保存();  // a save this frame already
  cd.通用点 = 4321;         // changed after it, in the same frame, then the game ends
  结束游戏();
  const auto 文件 = std::filesystem::path(存档::单例().获取存档路径());
  auto 读回 = 载入存档文件(文件);
  ASSERT_TRUE(读回);
  EXPECT_EQ(读回->通用点, 4321);
}

}  // namespace
