#pragma once
// 玩家属性: the survivor's sheet. Level and progress, the points to spend, fourteen attributes
// each with its "+" and an explanation on a press of its name, and an advert for ten points.

#include <array>
#include <string>

#include "core/panel.h"

class 玩家属性 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/角色属性/玩家属性";
  static constexpr const char* 属性行模板 = "预制体/角色属性/属性";
  static constexpr 界面名 界面名称表[] = {
      {"等级", 名类::文本, "level and progress toward the next, or 已满级 at the top"},
      {"强化点", 名类::文本, "the points there are to spend"},
      {"属性列表", 名类::节点, "holds the fourteen attribute rows"},
      {"属性介绍面板", 名类::按钮, "the explanation overlay; a press hides it"},
      {"属性介绍文本", 名类::文本, "the explanation of the attribute pressed"},
      {"介绍标题", 名类::文本, "the explanation box's title: the attribute it explains"},
      {"分配点增加", 名类::按钮, "ten more points for an advert"},
      {"关闭按钮", 名类::按钮, "back to the roster"},
  };
  static constexpr int 满级 = 100;

  // Labels in row order, and the field of the survivor each row shows and raises.
  static constexpr std::array<const char*, 14> 属性展示名称 = {
      "近战", "探索", "烹饪", "手工", "社交", "生命", "疲劳", "饥饿", "水分", "射击", "后勤", "医疗", "驾驶", "研究"};
  static constexpr std::array<const char*, 14> 属性顺序名称 = {
      "近战", "探索", "烹饪", "手工", "社交", "生命上限", "疲劳上限", "饥饿上限", "水分上限",
      "射击", "后勤", "医疗", "驾驶", "研究"};

  // What a press on a row's name shows; empty for the four maxima.
  static std::string 属性介绍(const std::string& 字段);

  void 初始化();
  void 更新等级文本();
  void 更新强化点文本();
  void 初始化属性();
  void 更新属性(const std::string& s1, const std::string& s2, plat::Node& o);

  void 点击(const std::string& 名称) override;

 private:
  // The explanation of the row labelled 标签 that shows field 字段.
  void 显示介绍(const std::string& 标签, const std::string& 字段);
  void 更新加号();
  void 加点(const std::string& s1, const std::string& s2, plat::NodeRef 行);
  static void 画行(const std::string& s1, const std::string& s2, plat::Node& o);
};
