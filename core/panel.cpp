/*
 * Indexes a screen's node tree by name, routes its button presses to 点击, and removes its event
 * listeners when it goes. onCreate fills both indexes once; later lookups pass the declared-name
 * check and then read weak handles, so a destroyed widget is noticed rather than used. The free
 * functions press the topmost screen's back button and place template instances under a parent.
 */
#include "core/panel.h"

#include "core/toolkit.h"
#include "platform/ui/button.h"

void 面板::onCreate() {
  自身节点 = &node();
  分类子元素组件(node());
  分类子元素对象(node());
}

// An inactive node is skipped with its whole subtree, so widgets that start inactive are neither
// indexed nor wired to 点击, even if they are activated later.
void 面板::分类子元素组件(plat::Node& n) {
  if (!n.activeSelf() || n.isGone()) return;
  for (auto* c : n.components()) {
    UI组件[n.name()].push_back(c);
    auto* button = dynamic_cast<plat::Button*>(c);
    if (!button) continue;
    // Held weakly: a button that outlives its panel (or a panel already closed) calls nothing.
    button->onClick([self = plat::ComponentRef<面板>(this), name = n.name()] {
      if (auto* p = self.get()) p->点击(name);
    });
  }
  for (auto& child : n.children()) 分类子元素组件(*child);
}

void 面板::分类子元素对象(plat::Node& n) {
  if (!n.activeSelf() || n.isGone()) return;
  // try_emplace leaves an existing entry alone, which is what makes the first node of a name win.
  UI对象.try_emplace(n.name(), n.ref());
  for (auto& child : n.children()) 分类子元素对象(*child);
}

const std::vector<面板::组件项>& 面板::组件列表(const std::string& 名称) const {
  auto it = UI组件.find(名称);
  if (it == UI组件.end())
    throw 界面名称错误("面板 \"" + (自身节点 ? 自身节点->name() : std::string("?")) + "\": no widget named \"" + 名称 + "\"");
  return it->second;
}

bool 面板::活着() const { return alive(); }

std::function<bool()> 面板::存活守卫() const {
  // Weak: safe to ask after the panel's memory is gone.
  return [self = plat::ComponentRef<const 面板>(this)] { return self.alive(); };
}

// Only a view of the table is kept, so the table must outlive the panel. The separate flag lets an
// empty table still refuse every name.
void 面板::声明名称(std::span<const 界面名> 名称表) {
  声明_ = 名称表;
  已声明_ = true;
}

void 面板::查声明(std::string_view 名称) const {
  if (!已声明_) return;
  for (const auto& d : 声明_)
    if (名称 == d.名称) return;
  throw std::logic_error("面板 \"" + (自身节点 ? 自身节点->name() : std::string("?")) + "\" looks up \"" + std::string(名称) +
                         "\", which is not in its 界面名称表");
}

plat::Node& 面板::获取对象(const std::string& 名称) const {
  查声明(名称);
  auto it = UI对象.find(名称);
  const std::string panel = 自身节点 ? 自身节点->name() : std::string("?");
  if (it == UI对象.end()) throw 界面名称错误("面板 \"" + panel + "\": no object named \"" + 名称 + "\"");
  // The index is not rebuilt, so a later node with the same name does not take the place of a
  // destroyed one.
  plat::Node* n = it->second.get();
  if (!n) throw 界面名称错误("面板 \"" + panel + "\": object \"" + 名称 + "\" was destroyed");
  return *n;
}

// The candidate names form the outer loop, so their order decides, not the order of the panel's
// table.
std::string 面板::返回按钮() const {
  for (const char* 名 : {"返回", "关闭", "关闭按钮", "取消"})
    for (const auto& d : 声明_)
      if (d.类 == 名类::按钮 && std::string_view(d.名称) == 名) return 名;
  return {};
}

namespace {
// The last drawn declared panel under n (parents before children, later siblings on top).
面板* 最上层面板(plat::Node& n, 面板* 目前) {
  if (!n.activeSelf() || n.isGone()) return 目前;
  for (auto* p : n.getAll<面板>())
    if (!p->声明().empty() && p->接返回键()) 目前 = p;
  for (auto& c : n.children()) 目前 = 最上层面板(*c, 目前);
  return 目前;
}
}  // namespace

bool 按下返回键() {
  面板* top = 最上层面板(plat::Scene::current().root(), nullptr);
  if (!top) return false;
  const std::string 名 = top->返回按钮();
  // Checked first because 获取组件 throws for a name that is not indexed.
  if (名.empty() || !top->有对象(名)) return false;
  auto* b = top->获取组件<plat::Button>(名);
  if (!b || !b->isInteractable()) return false;
  return b->click();
}

// Each stored call removes one listener added through 监听; clearing the list keeps a second run
// from withdrawing anything twice.
void 面板::detached() {
  plat::Behaviour::detached();
  for (auto& 撤回 : 撤回_) 撤回();
  撤回_.clear();
}

// Only the position changes, so a hidden panel keeps its listeners and its place in the index.
void 面板::隐藏() { node().rect().anchoredPosition = 隐藏位置; }

void 面板::显示() { node().rect().anchoredPosition = 显示位置; }

void 面板::关闭() { node().destroy(); }

namespace {
void 贴合(plat::Node& n, plat::Node& 父级) {
  n.setParent(&父级);
  auto& r = n.rect();
  r.anchoredPosition = {0, 0};
  r.setOffsetMin({0, 0});
  r.setOffsetMax({0, 0});
  r.localScale = {1, 1};
}
}  // namespace

plat::NodePtr 实例化到(const std::string& 模板, plat::Node& 父级) {
  auto node = 方法::单例().加载<plat::NodePtr>(模板);
  if (!node) throw std::runtime_error("template \"" + 模板 + "\" not found under the resource folders");
  贴合(*node, 父级);
  return node;
}

void 异步实例化到(const std::string& 模板, plat::Node& 父级, std::function<void(plat::Node*)> 回调) {
  // The parent is held weakly because it may be destroyed before the template arrives; the
  // callback then gets nullptr.
  方法::单例().加载<plat::NodePtr>(模板, [parent = 父级.ref(), 回调 = std::move(回调)](plat::NodePtr node) {
    plat::Node* p = parent.get();
    if (!node || !p) {
      if (回调) 回调(nullptr);
      return;
    }
    贴合(*node, *p);
    if (回调) 回调(node.get());
  });
}
