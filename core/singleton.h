#pragma once
// The two singleton bases of the game's services.
//
// 普通单例<T>: created on first use, never torn down (事件, 资源, UI, 对象池).
// 继承单例<T>: a behaviour on a scene node of its own, named after the type ("方法"), marked to
// survive scene changes. If that node is destroyed, the next 单例() builds a new one. A T
// attached to some other node is never adopted. Main thread only.

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "core/plain_singleton.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/node.h"

namespace hf::detail {
// "方法" for the type 方法: the demangled name, without namespaces or template arguments.
inline std::string 单例节点名(const std::type_info& t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && d) ? d : t.name();
  std::free(d);
  if (auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}
}  // namespace hf::detail

template <class T>
class 继承单例 : public plat::Behaviour {
 public:
  static T& 单例() {
    if (T* p = 实例_.get()) return *p;
    auto node = plat::Node::create(hf::detail::单例节点名(typeid(T)));
    node->dontDestroyOnLoad = true;
    node->setParent(nullptr);
    T* p = node->template add<T>();
    实例_ = p;
    return *p;
  }
  // True while the service is alive (tests, shutdown paths that must not create it).
  static bool 已创建() { return 实例_.alive(); }

 private:
  static inline plat::ComponentRef<T> 实例_{};
};
