/*
 * Spells type names readably, raises the signature mismatch error and counts a name's listeners.
 */
#include "core/events.h"

#include <cxxabi.h>

#include <cstdlib>

namespace hf::detail {

std::string 类型名(const std::type_info& t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && d) ? d : t.name();
  // The demangler mallocs its result; name already holds a copy, and free ignores null.
  std::free(d);
  return name;
}

void 签名不符(std::string_view 名称, const 接口之事件& 已有, const std::string& 用的) {
  throw std::logic_error("事件 \"" + std::string(名称) + "\" is registered with arguments " + 已有.签名文本() +
                         " but was used with " + 用的);
}

}  // namespace hf::detail

std::size_t 事件::监听数量(std::string_view 名称) const {
  auto it = 事件字典.find(std::string(名称));
  if (it == 事件字典.end()) return 0;
  return it->second->数量();
}
