#pragma once
// Screen tests on a running game: the shipped tables read once per suite, and a fresh save
// graph with one slot whose survivor the test shapes before it opens a screen.

#include <memory>
#include <string>

#include "../core/game_fixture.h"
#include "app/game/boot.h"
#include "core/ads.h"
#include "core/deep_copy.h"
#include "data/context.h"
#include "platform/base/settings.h"
#include "world/game_in_play.h"
#include "world/player.h"
#include "world/save_data.h"

namespace 测试 {

inline void 启动游戏场景() { 启动游戏(false); }

class 存档测试 : public 游戏测试基<启动游戏场景> {
 protected:
  static constexpr const char* 槽名 = "测试存档";

  void SetUp() override {
    auto& z = 资源::单例();
    if (z.道具字典.empty()) z.初始化资源();
    对局::单例().失败 = false;
    plat::Settings::setInt(免广告设置键, 1);  // rewards at once, no video
    cd = std::make_shared<存档数据>();
    p = std::make_shared<玩家>();
    p->初始化();
    p->载具 = 深拷贝(z.道具字典.at(805));  // 小轿车: speed 4, ram 120, load 250, fuel 1/h
    p->_生命 = 80;
    p->生命上限 = 100;
    p->_疲劳 = 45;
    p->疲劳上限 = 90;
    p->_饥饿 = 30;
    p->饥饿上限 = 120;
    p->_水分 = 0;
    p->水分上限 = 100;
    p->_时间 = 50;
    cd->存档字典.insert(槽名, p);
    cd->存档索引 = 槽名;
    对局::单例().存档 = cd;
  }
  void TearDown() override {
    游戏测试基<启动游戏场景>::TearDown();
    对局::单例().失败 = false;
    对局::单例().存档 = nullptr;  // no survivor left behind for the next suite
  }

  std::shared_ptr<存档数据> cd;
  std::shared_ptr<玩家> p;
};

// Live nodes of that name below n.
inline int 数节点(const plat::Node& n, const std::string& 名称) {
  int k = 0;
  for (const auto& c : n.children()) k += (c->name() == 名称) + 数节点(*c, 名称);
  return k;
}

}  // namespace 测试
