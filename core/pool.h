#pragma once
// 对象池: stored, inactive template instances by name, handed out oldest first. Available to
// screens; none uses it yet.

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

#include "core/plain_singleton.h"
#include "platform/scene/node.h"

class 对象池 : public 普通单例<对象池> {
 public:
  struct 对象池数据 {
    plat::NodeRef 父元素;              // "<name of the first stored object>", under 对象容器
    std::deque<plat::NodePtr> 列表;    // stored objects, oldest first
  };

  // The oldest stored object for 名称 (activated and detached to the scene root), else a new
  // instance of the template 名称, or nullptr when there is no such template.
  plat::NodePtr 取出对象(const std::string& 名称);
  // Same; with an empty pool the template loads in the background and the new object, named
  // 名称, arrives on a later frame (nullptr when missing). A stored object is handed at once.
  void 取出对象(const std::string& 名称, std::function<void(plat::NodePtr)> 事件);
  // Deactivates the object and keeps it under the kind's holder.
  void 存入对象(const std::string& 名称, plat::NodePtr 对象);

  std::size_t 存量(const std::string& 名称) const;
  plat::Node* 对象容器() const { return 容器_.get(); }

 private:
  plat::NodePtr 取出已存(const std::string& 名称);
  plat::Node& 容器();

  plat::NodeRef 容器_;
  std::unordered_map<std::string, 对象池数据> 对象字典;
};
