#pragma once
// 新建游戏: character creation. Points go onto ten skills, the skills can be re-rolled (free, or
// higher for an advert), an advert buys ten more points, adverts open the packs that are not
// free, and "开始" makes the new slot and hands over to the main screen. Every number shown
// lives in the save data, so what the player rolled or earned outlasts the panel.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/panel.h"
#include "platform/base/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

struct 存档数据;
struct 开局礼包;

class 新建游戏 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/新建角色/创建角色页面";
  static constexpr const char* 属性行模板 = "预制体/新建角色/属性";
  static constexpr const char* 礼包行模板 = "预制体/新建角色/礼包";
  static constexpr const char* 主页模板 = "预制体/主页/主城页面";
  static constexpr 界面名 界面名称表[] = {
      {"剩余通用点", 名类::文本, "points still to spend"},
      {"属性列表", 名类::节点, "holds the ten skill rows"},
      {"礼包列表", 名类::节点, "holds the pack rows (scrolls)"},
      {"属性介绍面板", 名类::按钮, "the skill description overlay; a press hides it"},
      {"属性介绍文本", 名类::文本, "the description of the skill pressed"},
      {"介绍标题", 名类::文本, "the description box's title: the skill it describes"},
      {"高级随机", 名类::按钮, "re-roll every skill in 20-80 for an advert"},
      {"普通随机", 名类::按钮, "re-roll every skill in 0-50 and get the points back"},
      {"通用加十", 名类::按钮, "ten more points for an advert"},
      {"开始", 名类::按钮, "start the game in a new slot"},
      {"返回", 名类::按钮, "back to the front page, nothing changed"},
  };
  static constexpr const char* 数据失效提示 = "开局数据已失效，已重新生成";

  // What a press on a skill shows; empty for a name it does not know.
  static std::string 属性介绍(const std::string& 技能);

  std::shared_ptr<存档数据> cd;
  struct 属性行 {
    plat::ComponentRef<plat::Text> 文本;
    plat::ComponentRef<plat::Button> 按钮;
  };
  std::unordered_map<std::string, 属性行> 属性UI;
  // The clock "开始" names the slot by (tests set it).
  std::function<plat::DateTime()> 时钟 = [] { return plat::Clock::now(); };

  void 初始化();
  void 更新通用点UI();
  void 更新属性UI();
  void 更新属性UI(const std::string& v, int v1);
  void 更新礼包UI();
  void 更新礼包对象UI(const std::shared_ptr<开局礼包>& r, plat::Node& o);

  void 点击(const std::string& 名称) override;

 private:
  void 显示介绍(const std::string& 技能);
  void 加点(const std::string& 技能);
  void 按礼包(const std::shared_ptr<开局礼包>& r, plat::NodeRef 行);
  void 高级随机();
  void 通用加十();
  void 开始();
  static void 画礼包行(const 开局礼包& r, plat::Node& o);

  bool 已开始_ = false;
};
