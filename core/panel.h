#pragma once
// 面板: base of every screen of the game.
//
// The contract of a screen:
// - It is a behaviour on the root of a tree made from a template. When attached, it indexes
//   the tree once (active nodes only, depth first, parents before children): every component
//   under its node's name in UI组件, every node in UI对象 with the first node of a name winning.
//   Nodes added later (list rows, icons) are not indexed; reach them through the nodes holding
//   them.
// - Every indexed button's press arrives as 点击(按钮的名称). Several buttons may share a name.
// - Every name a screen looks up is declared in its `static constexpr 界面名 界面名称表[]`, one
//   line of meaning each. A panel opened through 打开面板 or the registry refuses lookups of a
//   name it did not declare, and the registry test checks every declared name against the
//   template, so a renamed node fails a test instead of a player's tap.
// - Screens register their event listeners in onStart with 监听(名称, this, &T::操作); the base
//   withdraws each one when the panel goes. From the moment 关闭 runs (or any ancestor is
//   destroyed) the event center calls none of them again, even within the firing that closed it.
// - A screen shows and hides sub-panels by moving them between 显示位置 and 隐藏位置, and
//   closes itself with 关闭().
//
// Opening another screen: 打开面板<T>(模板, 父级) here when the type is known, or
// 面板注册表::打开(模板, 父级) (core/panel_registry.h) from a library that cannot see the type.
// screens/README.md shows a whole screen file.

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/events.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/geometry.h"
#include "platform/scene/node.h"

// A name that is not in the panel's index.
struct 界面名称错误 : std::out_of_range {
  using std::out_of_range::out_of_range;
};

// What a declared name must carry in the template.
enum class 名类 { 节点, 按钮, 文本, 图片, 输入框, 开关 };

// One name a panel looks up, what it must be, and what it is for.
struct 界面名 {
  const char* 名称;
  名类 类;
  const char* 含义;
};

class 面板 : public plat::Behaviour {
 public:
  plat::Vec2 隐藏位置{3000, 3000};
  plat::Vec2 显示位置{0, 0};

  // A component, held weakly: empty once its node is destroyed or it is removed.
  using 组件项 = plat::ComponentRef<plat::Component>;
  std::unordered_map<std::string, std::vector<组件项>> UI组件;
  std::unordered_map<std::string, plat::NodeRef> UI对象;

  plat::Node* 自身节点 = nullptr;  // the panel's own node; node() and rect() say the same typed
  plat::RectTransform& rect() const { return node().rect(); }

  // The node indexed under 名称. Throws 界面名称错误 when not indexed or already destroyed.
  plat::Node& 获取对象(const std::string& 名称) const;
  // First live T among the components indexed under 名称, or nullptr. Throws 界面名称错误 when
  // the name is not indexed.
  template <class T>
  T* 获取组件(const std::string& 名称) const {
    查声明(名称);
    for (const auto& item : 组件列表(名称))
      if (auto* typed = dynamic_cast<T*>(item.get())) return typed;
    return nullptr;
  }
  bool 有对象(const std::string& 名称) const { return UI对象.count(名称) != 0; }

  void 隐藏();
  void 显示();
  void 关闭();
  // False from the moment the panel is closed or its node (or an ancestor) destroyed. The event
  // center asks it before every call of this panel's listeners.
  bool 活着() const;
  std::function<bool()> 存活守卫() const;

  // The opener records the panel's declared names (打开面板 and the registry do it).
  void 声明名称(std::span<const 界面名> 名称表);
  const std::span<const 界面名>& 声明() const { return 声明_; }

  // Every indexed button's press, with the button's node name.
  virtual void 点击(const std::string& 名称) {}

  // The button that Escape (and a phone's back key) presses on this panel when it is the
  // topmost screen, or "" for none. By default the first of "返回", "关闭", "关闭按钮" and
  // "取消" that the panel declares. The front page answers "" so it is never closed.
  virtual std::string 返回按钮() const;
  // False for a strip that only informs over every screen (the save notice): Escape passes it
  // to the screen under it.
  virtual bool 接返回键() const { return true; }

  // Indexes the tree; screens use onStart for their own set-up.
  void onCreate() final;

  // Adds an event listener that the panel withdraws by itself when it goes.
  template <class R, class F>
  void 监听(std::string_view 名称, R* 接收者, F 操作) {
    事件::单例().添加监听事件(名称, 接收者, 操作);
    撤回_.push_back([名 = std::string(名称), 接收者, 操作] { 事件::单例().移除监听事件(名, 接收者, 操作); });
  }
  template <class R, class F, class... A>
  void 监听(const 类型事件<A...>& e, R* 接收者, F 操作) {
    static_assert(类型事件<A...>::template 接得住<F>, "the listener takes other arguments than the event carries");
    监听(e.名称, 接收者, 操作);
  }

 protected:
  // After the screen's own destroy step: its listeners go with it.
  void detached() override;

 public:

 private:
  const std::vector<组件项>& 组件列表(const std::string& 名称) const;
  void 分类子元素组件(plat::Node& n);
  void 分类子元素对象(plat::Node& n);
  void 查声明(std::string_view 名称) const;

  std::span<const 界面名> 声明_;
  bool 已声明_ = false;
  std::vector<std::function<void()>> 撤回_;

};

// The opening convention: the template under 父级, anchored position and both offsets 0 (so a
// stretched template fills the parent), scale 1, then a new T on it. Throws plat's template
// error when the template is missing or faulty.
plat::NodePtr 实例化到(const std::string& 模板, plat::Node& 父级);

// Escape / back: the topmost screen (the last drawn panel opened through 打开面板 or the
// registry) has its 返回按钮 pressed, as a tap would, when it can be pressed. A topmost screen
// without one keeps the key from reaching the screens under it. True when a button was pressed.
bool 按下返回键();

// Attaches a new T to an instance of its template and records its declared names.
template <class T>
T* 挂上面板(plat::Node& 实例) {
  T* p = 实例.template add<T>();
  p->声明名称(T::界面名称表);
  return p;
}

template <class T>
T* 打开面板(const std::string& 模板, plat::Node& 父级) {
  auto node = 实例化到(模板, 父级);
  return 挂上面板<T>(*node);
}

// Same in the background: 回调 runs on a later frame (with nullptr when the template is
// missing, or when 父级 went away meanwhile).
void 异步实例化到(const std::string& 模板, plat::Node& 父级, std::function<void(plat::Node*)> 回调);

template <class T>
void 打开面板(const std::string& 模板, plat::Node& 父级, std::function<void(T*)> 回调) {
  异步实例化到(模板, 父级, [回调 = std::move(回调)](plat::Node* n) {
    T* p = n ? 挂上面板<T>(*n) : nullptr;
    if (回调) 回调(p);
  });
}
