/*
 * Lists the save slots as rows built from a template and lets the player continue or delete one.
 * 初始化 takes a shared hold on the save data, hides the confirmation and rebuilds the rows. Deletion
 * takes two steps: a row's button stores its key and node, then "确定" erases the slot and destroys
 * just that row, without rebuilding the list.
 */
#include "screens/player/save_select.h"

#include <algorithm>

#include "core/format.h"
#include "core/panel_registry.h"
#include "core/sound.h"
#include "core/toolkit.h"
#include "data/context.h"
#include "platform/base/log.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "world/game_in_play.h"
#include "world/player.h"
#include "world/save_data.h"

void 选择存档::初始化() {
  cd = 对局::单例().存档;
  隐藏删档面板();
  初始化存档UI();
}

std::vector<std::pair<std::string, std::shared_ptr<玩家>>> 选择存档::排序存档(const 存档数据& cd) {
  std::vector<std::pair<std::string, std::shared_ptr<玩家>>> 行;
  for (const auto& [键, p] : cd.存档字典)
    if (p) 行.emplace_back(键, p);
  // Weights 3, 7, 3 come out as 7, 3, 3, the first 3 still ahead of the last.
  std::stable_sort(行.begin(), 行.end(), [](const auto& a, const auto& b) { return a.second->权重 > b.second->权重; });
  return 行;
}

std::string 选择存档::存档介绍(const 玩家& p) {
  return 格式化("生存时间：{0}\n", p.时间文本()) + 格式化("主角等级：{0}级", p.等级 ? p.等级->等级 : 0);
}

void 选择存档::初始化存档UI() {
  auto& 列表 = 获取对象("存档列表");
  方法::单例().清理(列表, 清理范围::子节点);
  if (cd)
    for (const auto& [键, p] : 排序存档(*cd)) 添加行(键, *p);
  更新空提示();
}

// Rows come after the panel indexed its names, so their buttons are wired here, each with
// its own slot key.
void 选择存档::添加行(const std::string& 键, const 玩家& p) {
  auto 行 = 方法::单例().加载<plat::NodePtr>(行模板);
  if (!行) throw std::runtime_error(std::string("选择存档: missing template ") + 行模板);
  行->setParent(&获取对象("存档列表"));
  行->rect().localScale = {1, 1};
  if (auto* 文本 = 行->find("存档介绍"); 文本 && 文本->get<plat::Text>()) 文本->get<plat::Text>()->setText(存档介绍(p));
  auto 接上 = [&](const char* 按钮名, std::function<void()> 做) {
    plat::Node* n = 行->find(按钮名);
    auto* b = n ? n->get<plat::Button>() : nullptr;
    if (!b) throw std::runtime_error(std::string("选择存档: the row has no button ") + 按钮名);
    // The self check must come before 做, because the actions passed in capture a raw this that is
    // good only while the panel lives.
    b->onClick([self = plat::ComponentRef<选择存档>(this), 做 = std::move(做)] {
      if (!self.get()) return;
      音效::单例().播放音效("按钮音效/按钮");
      做();
    });
  };
  接上("继续按钮", [this, 键] { 继续(键); });
  接上("删档按钮", [this, 键, 行ref = 行->ref()] {
    if (auto* n = 行ref.get()) 询问删除(键, *n);
  });
}

void 选择存档::继续(const std::string& 键) {
  // The slot has to be selected before the main screen opens; if that fails, the list simply stays
  // up.
  if (!cd || !cd->选择存档(键)) return;
  plat::Node* 父级 = node().parent();
  if (!父级) return;
  面板注册表::打开(主页模板, *父级);
  关闭();
}

void 选择存档::询问删除(const std::string& 键, plat::Node& 行) {
  删除存档索引 = 键;
  删除存档对象 = 行.ref();
  获取对象("删档面板").rect().anchoredPosition = 显示位置;
}

void 选择存档::隐藏删档面板() { 获取对象("删档面板").rect().anchoredPosition = 隐藏位置; }

void 选择存档::更新空提示() {
  获取对象("空存档提示").setActive(!cd || cd->存档字典.empty());
}

void 选择存档::点击(const std::string& 名称) {
  音效::单例().播放音效("按钮音效/按钮");
  if (名称 == "确定") {
    if (cd && !删除存档索引.empty()) cd->删除存档(删除存档索引);
    if (auto* 行 = 删除存档对象.get()) 行->destroy();
    // Key and node are dropped together, so a later "确定" finds no slot to erase and no row to
    // destroy.
    删除存档索引.clear();
    删除存档对象 = {};
    隐藏删档面板();
    更新空提示();
  } else if (名称 == "取消") {
    删除存档索引.clear();
    删除存档对象 = {};
    隐藏删档面板();
  } else if (名称 == "返回") {
    关闭();
  }
}
