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
// - Screens register their event listeners in onStart and withdraw them in onDestroy.
// - A screen shows and hides sub-panels by moving them between 显示位置 and 隐藏位置, and
//   closes itself with 关闭().
//
// Opening another screen: 打开面板<T>(模板, 父级) here when the type is known, or
// 面板注册表::打开(模板, 父级) (core/panel_registry.h) from a library that cannot see the type.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/geometry.h"
#include "platform/scene/node.h"

// A name that is not in the panel's index.
struct 界面名称错误 : std::out_of_range {
  using std::out_of_range::out_of_range;
};

class 面板 : public plat::Behaviour {
 public:
  plat::Vec2 隐藏位置{3000, 3000};
  plat::Vec2 显示位置{0, 0};

  // A component and the node that carries it; the node tells whether it is still there.
  struct 组件项 {
    plat::NodeRef 节点;
    plat::Component* 组件 = nullptr;
    plat::Component* 存活() const;  // nullptr once the node or the component is gone
  };
  std::unordered_map<std::string, std::vector<组件项>> UI组件;
  std::unordered_map<std::string, plat::NodeRef> UI对象;

  plat::Node* t = nullptr;            // the panel's own node
  plat::RectTransform* rt = nullptr;  // its rect
  plat::Node* g = nullptr;            // its node again, under the name the game's screens use

  // The node indexed under 名称. Throws 界面名称错误 when not indexed or already destroyed.
  plat::Node& 获取对象(const std::string& 名称) const;
  // First live T among the components indexed under 名称, or nullptr. Throws 界面名称错误 when
  // the name is not indexed.
  template <class T>
  T* 获取组件(const std::string& 名称) const {
    for (const auto& item : 组件列表(名称))
      if (auto* c = item.存活())
        if (auto* typed = dynamic_cast<T*>(c)) return typed;
    return nullptr;
  }
  bool 有对象(const std::string& 名称) const { return UI对象.count(名称) != 0; }

  void 隐藏();
  void 显示();
  void 关闭();

  // Every indexed button's press, with the button's node name.
  virtual void 点击(const std::string& 名称) {}

  // Indexes the tree; screens use onStart for their own set-up.
  void onCreate() final;

  ~面板() override;

 private:
  const std::vector<组件项>& 组件列表(const std::string& 名称) const;
  void 分类子元素组件(plat::Node& n);
  void 分类子元素对象(plat::Node& n);

  // Button callbacks hold this weakly, so a button that outlives its panel calls nothing.
  std::shared_ptr<面板*> 自身_ = std::make_shared<面板*>(this);
};

// The opening convention: the template under 父级, anchored position and both offsets 0 (so a
// stretched template fills the parent), scale 1, then a new T on it. Throws plat's template
// error when the template is missing or faulty.
plat::NodePtr 实例化到(const std::string& 模板, plat::Node& 父级);

template <class T>
T* 打开面板(const std::string& 模板, plat::Node& 父级) {
  auto node = 实例化到(模板, 父级);
  return node->template add<T>();
}

// Same in the background: 回调 runs on a later frame (with nullptr when the template is
// missing, or when 父级 went away meanwhile).
void 异步实例化到(const std::string& 模板, plat::Node& 父级, std::function<void(plat::Node*)> 回调);

template <class T>
void 打开面板(const std::string& 模板, plat::Node& 父级, std::function<void(T*)> 回调) {
  异步实例化到(模板, 父级, [回调 = std::move(回调)](plat::Node* n) {
    T* p = n ? n->template add<T>() : nullptr;
    if (回调) 回调(p);
  });
}
