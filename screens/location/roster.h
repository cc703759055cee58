#pragma once
// 玩家弹窗: the party roster. The player's card first (its details open the character sheet),
// then every friend by level with "赠送礼物" (the barter panel in gift mode) and, once it likes
// the player enough, "邀请参战" for ten of its favourite item; a party member shows the hours
// it has left. An advert warms every friend.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/panel.h"

struct npc;
struct 道具;

class 玩家弹窗 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/玩家弹窗";
  static constexpr const char* 模板目录 = "预制体/角色属性/";
  static constexpr const char* 角色属性模板 = "预制体/角色属性/玩家属性";
  static constexpr 界面名 界面名称表[] = {
      {"角色列表", 名类::节点, "the cards: the player's, then the friends by level (scrolls)"},
      {"空列表提示", 名类::节点, "shown while the player has no friend yet"},
      {"关闭按钮", 名类::按钮, "back to the main screen"},
      {"好感增加广告", 名类::按钮, "an advert for +30 affection with every friend"},
  };

  using 好友 = std::pair<int32_t, std::shared_ptr<npc>>;

  std::map<int32_t, plat::NodeRef> npc列表;  // friend cards by the friend's key
  好友 临时r;                                // the friend a present goes to
  plat::NodeRef 临时o;                       // and its card

  void 初始化() { 初始化npc列表(); }
  void 初始化npc列表();
  void 创建玩家角色();
  void 创建角色卡牌(const 好友& r);
  void 更新角色卡牌(const 好友& r, plat::Node& o);
  void 更新npc介绍(int32_t key);
  // The gift panel's answer: anything but 1 (left without a deal) redraws the friend's card.
  void 更新卡牌(int32_t v);
  plat::Node& 创建对象(const std::string& str, plat::Node& tp);
  plat::Node& 生成按钮(const std::string& v, plat::Node& tp, std::function<void(plat::Node&)> 事件, int32_t v1,
                       const std::string& v2, const std::shared_ptr<道具>& d);

  void 点击(const std::string& 名称) override;

 private:
  void 送礼(const 好友& r, plat::NodeRef 卡);
  void 邀请(const 好友& r, plat::NodeRef 卡);
  void 查看详情();
  plat::Node& 上层();
};
