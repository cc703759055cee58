#pragma once
// 选择存档: the saved games, most recently saved first. Continuing one makes it the current
// slot and opens the main screen in this list's place; deleting asks first.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/panel.h"
#include "platform/scene/node.h"

struct 存档数据;
struct 玩家;

class 选择存档 : public 面板 {
 public:
  static constexpr const char* 模板 = "预制体/继续游戏/继续游戏";
  static constexpr const char* 行模板 = "预制体/继续游戏/存档";
  static constexpr const char* 主页模板 = "预制体/主页/主城页面";
  static constexpr 界面名 界面名称表[] = {
      {"存档列表", 名类::节点, "the rows of the slots, inside the scroll view"},
      {"空存档提示", 名类::节点, "shown once the last slot is deleted"},
      {"删档面板", 名类::节点, "the delete confirmation, moved in and out of view"},
      {"确定", 名类::按钮, "deletes the slot asked about"},
      {"取消", 名类::按钮, "keeps it"},
      {"返回", 名类::按钮, "closes the list"},
  };

  std::shared_ptr<存档数据> cd;
  std::string 删除存档索引;
  plat::NodeRef 删除存档对象;

  void 初始化();
  void 初始化存档UI();
  void 点击(const std::string& 名称) override;

  // The slots by their player's weight, highest first; equal weights keep the dictionary's order.
  static std::vector<std::pair<std::string, std::shared_ptr<玩家>>> 排序存档(const 存档数据& cd);
  // A row's two lines.
  static std::string 存档介绍(const 玩家& p);

 private:
  void 添加行(const std::string& 键, const 玩家& p);
  void 继续(const std::string& 键);
  void 询问删除(const std::string& 键, plat::Node& 行);
  void 隐藏删档面板();
  void 更新空提示();
};
