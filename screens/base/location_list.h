#pragma once
// 主页据点: the locations of the current map as cards, under the map's exploration figure,
// with resting and exploring by the hour. The main screen shows it in its scene area while the
// player is on a map and not inside a location.
//
// Cards are made one a frame in the map's order and only added; a card closes itself when its
// location leaves the map. Exploring is offered only while the map can still produce
// something and no horde stands on it.
//
// Events it listens to (from the first frame until it is destroyed):
//   记录事件 (world/notices.h) 探索条件已变 据点列表已变
//   "关闭主页据点"  ()
//   "更新据点UI"    (std::shared_ptr<据点> 据点, plat::NodeRef 卡牌)
//   "移动道具携程"  (plat::NodeRef 起点, std::shared_ptr<道具> 道具)

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/panel.h"
#include "data/item.h"
#include "platform/scene/task.h"
#include "world/location.h"

class 主页据点 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/主页/主页据点";
  static constexpr const char* 卡牌模板 = "预制体/游戏主页/据点";
  static constexpr 界面名 界面名称表[] = {
      {"据点列表", 名类::节点, "the cards, inside the scroll view"},
      {"空据点提示", 名类::节点, "shown while the map holds no location yet"},
      {"探索度", 名类::文本, "the map's name and how much of it has turned up"},
      {"休息1小时", 名类::按钮, "one hour of rest"},
      {"休息10小时", 名类::按钮, "ten hours of rest"},
      {"探索1小时", 名类::按钮, "one hour of exploring: one world refresh"},
      {"探索10小时", 名类::按钮, "ten hours of exploring: ten world refreshes"},
      {"探索提示", 名类::文本, "why exploring is blocked, above the buttons; hidden while it is not"},
      {"列表区", 名类::节点, "the scroll view; it gives the blocked hint room above the buttons"},
  };
  // What the hint says while exploring is blocked.
  static constexpr const char* 尸潮挡路提示 = "尸潮挡住了去路：消灭或绕过它，才能继续探索";
  static constexpr const char* 已探索完提示 = "这座城已经探索完了，没有新的地方可找";
  // The list's bottom edge above the button row, without and with the hint.
  static constexpr float 列表底边 = 160;
  static constexpr float 有提示列表底边 = 224;
  static constexpr float 图标飞行秒 = 0.5f;

  std::map<int32_t, plat::NodeRef> 据点字典;  // location key -> its card

  void 初始化();
  void 点击(const std::string& 名称) override;
  void 更新据点列表();
  void 更新据点UI(const std::shared_ptr<据点>& r, const plat::NodeRef& o);
  void 更新探索度文本();
  void 更新探索按钮();
  void 移动道具携程(const plat::NodeRef& 父级, const std::shared_ptr<道具>& d);
  // The icon of d at 父级, moved under the backpack button where it stays on screen.
  plat::Node* 创建移动道具(plat::Node& 父级, const 道具& d);

  // The distance line of a card: the plain hours, struck through between full-width spaces,
  // and the hours the trip really takes.
  static std::string 划掉小时文本(int32_t 路程);
  static std::string 当前小时文本(int32_t 小时);

  void onStart() override;

 private:
  template <class F>
  void 各监听(F&& f);
  plat::Task 更新据点卡牌列表();
  void 开始填卡();
  void 关闭列表() { 关闭(); }
  plat::TaskHandle 填卡_;
};
