/*
 * Stores nodes by name, inactive under one holder node per name, and hands them out again before
 * loading new ones. The holders sit under a single container, and the dictionary is valid only
 * while that container lives.
 */
#include "core/pool.h"

#include "core/toolkit.h"

plat::Node& 对象池::容器() {
  if (!容器_.alive()) {
    auto n = plat::Node::create("对象池");
    n->setParent(nullptr);
    容器_ = n->ref();
    对象字典.clear();  // whatever it held went with it
  }
  return *容器_.get();
}

plat::NodePtr 对象池::取出已存(const std::string& 名称) {
  auto it = 对象字典.find(名称);
  if (it == 对象字典.end()) return nullptr;
  auto& list = it->second.列表;
  // Oldest first: storing appends at the back, taking pops the front. Destroyed nodes are dropped
  // on the way.
  while (!list.empty()) {
    auto obj = std::move(list.front());
    list.pop_front();
    if (obj->isGone()) continue;  // destroyed while stored
    obj->setActive(true);
    obj->setParent(nullptr);
    return obj;
  }
  return nullptr;
}

plat::NodePtr 对象池::取出对象(const std::string& 名称) {
  if (auto obj = 取出已存(名称)) return obj;
  return 方法::单例().加载<plat::NodePtr>(名称);
}

void 对象池::取出对象(const std::string& 名称, std::function<void(plat::NodePtr)> 事件) {
  // A stored node reaches 事件 before this call returns.
  if (auto obj = 取出已存(名称)) {
    if (事件) 事件(obj);
    return;
  }
  方法::单例().加载<plat::NodePtr>(名称, [名称, 事件 = std::move(事件)](plat::NodePtr obj) {
    if (obj) obj->setName(名称);
    if (事件) 事件(obj);
  });
}

void 对象池::存入对象(const std::string& 名称, plat::NodePtr 对象) {
  if (!对象 || 对象->isGone()) return;
  // Has to come before the dictionary lookup: 容器() may clear 对象字典, which would leave kind
  // dangling.
  plat::Node& box = 容器();
  auto& kind = 对象字典[名称];
  if (!kind.父元素.alive()) {
    auto holder = plat::Node::create(对象->name());
    holder->setParent(&box);
    kind.父元素 = holder->ref();
    kind.列表.clear();
  }
  对象->setActive(false);
  对象->setParent(kind.父元素.get());
  kind.列表.push_back(std::move(对象));
}

std::size_t 对象池::存量(const std::string& 名称) const {
  auto it = 对象字典.find(名称);
  return it == 对象字典.end() ? 0 : it->second.列表.size();
}
