#pragma once
// UI: the panel manager. Owns the canvas (template "预制体/画布") and its five layers, later
// ones drawn above earlier ones. The game only uses it for the version label on "弹层";
// screens open each other by the convention of core/panel.h. It also keeps the nodes the main
// screen offers as parents, so screens and battles below it know where to attach.

#include <array>
#include <functional>
#include <string>
#include <unordered_map>

#include "core/panel.h"
#include "core/plain_singleton.h"

class UI : public 普通单例<UI> {
 public:
  static constexpr std::array<const char*, 5> 层级名称{"底层", "中层", "上层", "顶层", "弹层"};

  UI();

  // The canvas node; made again if it was destroyed (a scene reset in tests).
  plat::Node& 画布();
  // Layer 0..4. Throws std::out_of_range for another index.
  plat::Node& 层级(int 索引);

  // Opens the template under 层级(父级索引) with a T on it, in the background, and records it
  // under 名称; an open panel of that name is handed to 事件 at once instead. Two opens of one
  // name before the first arrives: the second arrival is destroyed and throws std::logic_error.
  template <class T>
  void 打开(const std::string& 名称, int 父级索引, std::function<void(T*)> 事件 = {}) {
    if (auto* open = 调用<T>(名称)) {
      if (事件) 事件(open);
      return;
    }
    异步实例化到(名称, 层级(父级索引), [this, 名称, 事件 = std::move(事件)](plat::Node* n) {
      if (!n) {
        if (事件) 事件(nullptr);
        return;
      }
      T* p = n->template add<T>();
      if (事件) 事件(p);
      记录(名称, *p);
    });
  }

  // The open panel under 名称 as a T, or nullptr.
  template <class T>
  T* 调用(const std::string& 名称) {
    return dynamic_cast<T*>(查找(名称));
  }
  void 关闭(const std::string& 名称);
  void 关闭所有();

  std::size_t 打开数量() const;

  // ---- Anchors the main screen (游戏主页) publishes while it is open; empty otherwise ----
  plat::ComponentRef<面板> 主页;
  plat::NodeRef 战斗父级;  // over the whole screen: battles and their outcome panels
  plat::NodeRef 背包父级;  // the backpack button, where flying item icons land
  plat::NodeRef 场景父级;  // the scene area that holds the one content panel
  plat::NodeRef 顶级父级;  // the main screen's parent, for full-screen dialogs
  // The card a dialog was opened from, so the dialog can close it (a horde card once beaten).
  plat::NodeRef 操作对象;

 private:
  面板* 查找(const std::string& 名称);
  void 记录(const std::string& 名称, 面板& p);
  void 建画布();

  plat::NodeRef 画布_;
  std::array<plat::NodeRef, 5> 层级_;
  std::unordered_map<std::string, plat::NodeRef> 面板字典;
};
