#pragma once
// 方法: the game's utility service (random draws, range text, names, table readers, resource
// loading, deep copies) and its application services (boot, quit, group link, clock, frame
// rate, scene switch). One instance on a node "方法" that survives scene changes; reach it as
// 方法::单例().

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/deep_copy.h"
#include "core/random.h"
#include "core/singleton.h"
#include "core/xml.h"
#include "platform/scene/geometry.h"
#include "platform/device/audio.h"
#include "platform/base/clock.h"
#include "platform/scene/node.h"
#include "platform/device/sprites.h"

// How 加载 fetches one kind of resource. Specialised in toolkit.cpp for
//   plat::NodePtr                      a fresh instance of the template (panels, rows, icons)
//   plat::SpritePtr                    an image ("图片/...")
//   plat::AudioClipPtr                 a sound or a music track
template <class T>
struct 资源加载;
class 方法;
template <>
struct 资源加载<plat::NodePtr> {
  static plat::NodePtr 同步(const std::string& 名称);
  static void 异步(方法& m, const std::string& 名称, std::function<void(plat::NodePtr)> 事件);
};
template <>
struct 资源加载<plat::SpritePtr> {
  static plat::SpritePtr 同步(const std::string& 名称);
  static void 异步(方法& m, const std::string& 名称, std::function<void(plat::SpritePtr)> 事件);
};
template <>
struct 资源加载<plat::AudioClipPtr> {
  static plat::AudioClipPtr 同步(const std::string& 名称);
  static void 异步(方法& m, const std::string& 名称, std::function<void(plat::AudioClipPtr)> 事件);
};

// What 方法::清理 removes.
enum class 清理范围 { 子节点, 孙节点 };

class 方法 : public 继承单例<方法> {
 public:
  // ---- random draws (all from 随机源::全局()) ----
  int 随机数(int 最小值, int 最大值);      // [最小值, 最大值]
  // n draws of 随机数(最小值, 最大值) in turn, appended to 到.
  void 随机数(int 最小值, int 最大值, int n, std::vector<int>& 到);
  float 随机数(float 最小值, float 最大值);  // [最小值, 最大值]
  // Range text "a-b": uniform in [a, b]. Missing "-" or a non-number throws std::invalid_argument.
  int 切割属性(const std::string& s);
  // Range text "a-b": uniform in [a, b) ("a-a" gives a).
  int 随机数(const std::string& 怪物战斗力);
  bool 命中(int v, int v1, int v2);         // r in [v1, v2], true when r < v
  bool 命中(float v, float v1, float v2);   // r in [v1, v2], true when v >= r
  plat::Color 随机颜色();

  // ---- text ----
  bool 判断数字(const std::string& f);      // fits a signed 32-bit integer
  plat::Color 颜色转换(const std::string& str);  // "#"+str, 3/4/6/8 hex digits; else (0,0,0,0)
  std::string 随机名字();                   // six draws per call

  // ---- widgets and tables ----
  // Removes every child of t, or every grandchild and keeps the children.
  void 清理(plat::Node& t, 清理范围 范围);
  // Every child element of the root "数据" of "XML/<p>" ("道具" or "道具.xml"), in order.
  void 读取xml(const std::string& p, const std::function<void(const pugi::xml_node&)>& 事件);
  void 读取xml(const std::string& p, const std::function<void(const pugi::xml_node&, const xml位置&)>& 事件);
  // "csv/<path>" as rows of fields; a row shorter than the first throws std::runtime_error.
  std::vector<std::vector<std::string>> 读取csv(const std::string& path);
  static std::vector<std::string> 切割数组(const std::vector<std::string>& vs);

  // ---- resources ----
  // The resource, a fresh instance for a template; nullptr when the path holds none.
  template <class T>
  T 加载(const std::string& 名称) {
    return 资源加载<T>::同步(名称);
  }
  // Same, delivered on a later frame by a task of this service (so it survives screen changes).
  template <class T>
  void 加载(const std::string& 名称, std::function<void(T)> 事件) {
    资源加载<T>::异步(*this, 名称, std::move(事件));
  }

  // The task behind the background loads: from the next frame on, waits until 完成() and then
  // calls 交付() (on the main thread, in the task phase).
  void 异步加载内容(std::function<bool()> 完成, std::function<void()> 交付);

  template <class T>
  std::shared_ptr<T> 深拷贝(const std::shared_ptr<T>& obj) {
    return ::深拷贝(obj);
  }

  // ---- application services ----
  void 初始化游戏();
  void 显示游戏版本信息();
  void 退出游戏();
  // False in the browser: a page cannot close its own tab, so there is no quitting there.
  bool 能退出游戏() const;
  // Opens the group link of resources/config.xml; false (logged) when it could not be handed on.
  bool 一键加群();
  // Whether the build names a group link at all; without one there is no group to join.
  bool 有群链接() const;
  void 设置游戏帧数(int v);
  std::string 当前时间(const std::string& 时间);  // e.g. "yyyy-MM-dd HH:mm:ss"
  plat::TimeSpan 计算当前时间与参数时间的差(const plat::DateTime& dt);  // absolute
  // Turns the node (its rect's own rotation) so that its up direction points along 指向位置
  // and returns that angle: degrees counter-clockwise from up. A zero direction gives 0.
  float 计算旋转角度(plat::Node& 旋转元素, plat::Vec2 指向位置);
  static float 旋转角度(plat::Vec2 指向位置);
  // The game has one scene: the switch drops every node not marked to survive, then calls back
  // on a later frame. 场景 names the scene for the log only.
  void 切换场景(const std::string& 场景, std::function<void()> 事件);
};
