/*
 * Checks one table element against its spec. 符合 tests the name, then unknown attributes, missing
 * ones, bounds and children, and the first fault throws through 报错. Bounds of every kind meet in
 * 越界, which returns the complaint as text, empty when there is none.
 */
#include "data/table_reader.h"

#include <cmath>
#include <set>

#include "core/format.h"

namespace {

std::string 数(double v) {
  return 文本(static_cast<double>(v));
}

std::string 引用(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// "不在 1 到 10 之内", "应当大于 0", "不能小于 0"; empty when v is within.
std::string 越界(double v, const 取值限制& 限) {
  // ±1e300 stand for "no bound", so this wording needs two real ends: with 1 to 10, a value of 11
  // stops here, while 整数大于(0) has no upper end and falls through.
  if (限.上 < 1e300 && 限.下 > -1e300 && (v < 限.下 || v > 限.上 || (限.下不含 && v <= 限.下)))
    return "不在 " + 数(限.下) + " 到 " + 数(限.上) + " 之内";
  // Tested before the plain lower bound, or -1 against "above 0" would be told 不能小于 0, as if 0
  // were allowed.
  if (限.下不含 && v <= 限.下) return "应当大于 " + 数(限.下);
  if (v < 限.下) return "不能小于 " + 数(限.下);
  if (v > 限.上) return "不能大于 " + 数(限.上);
  return {};
}

}  // namespace

pugi::xml_attribute 元素读取::取必需(const char* 属性) const {
  auto a = 节点_.attribute(属性);
  if (!a) 报错(属性, "缺少必需的属性");
  return a;
}

std::string 元素读取::必需(const char* 属性) const {
  return 取必需(属性).value();
}

int32_t 元素读取::必需整数(const char* 属性) const {
  return 转<int32_t>(取必需(属性));
}

float 元素读取::必需实数(const char* 属性) const {
  return 转<float>(取必需(属性));
}

void 元素读取::检查重复属性() const {
  std::set<std::string_view> seen;
  for (auto a : 节点_.attributes())
    if (!seen.insert(a.name()).second) 报错(a.name(), "属性写了两次");
}

void 元素读取::限制(const 属性限制& 限) const {
  // Copied because a string_view need not end in a null, which attribute() relies on.
  auto a = 节点_.attribute(std::string(限.名).c_str());
  // Absence is no fault here; 必需 in the spec covers that.
  if (!a) return;
  std::string_view 原文 = a.value();
  switch (限.限.种) {
    case 取值限制::种类::整数:
      if (auto why = 越界(static_cast<double>(转<int64_t>(a)), 限.限); !why.empty()) 报错(a.name(), 引用(原文) + " " + why);
      return;
    case 取值限制::种类::实数:
      if (auto why = 越界(转<float>(a), 限.限); !why.empty()) 报错(a.name(), 引用(原文) + " " + why);
      return;
    case 取值限制::种类::范围: {
      范围 r;
      try {
        r = 解析范围(原文);
      } catch (const 转换错误& e) {
        // 报错 never returns, so r is set from here on.
        报错(a.name(), e.what());
      }
      if (r.最小 > r.最大) 报错(a.name(), 引用(原文) + " 的下限大于上限");
      if (auto why = 越界(r.最小, 限.限); !why.empty()) 报错(a.name(), 引用(原文) + " 的下限" + why);
      // For "5-20" within 1 to 10 the lower end passes and 20 is reported as the 上限.
      if (auto why = 越界(r.最大, 限.限); !why.empty()) 报错(a.name(), 引用(原文) + " 的上限" + why);
      return;
    }
  }
}

void 元素读取::符合(const 元素规格& 规格) const {
  if (!规格.元素名.empty() && 名字() != 规格.元素名) 报错("这里应当是 <" + std::string(规格.元素名) + "> 元素");
  if (规格.只许列出的属性) {
    for (auto a : 节点_.attributes()) {
      std::string_view 名 = a.name();
      bool 认识 = false;
      for (auto n : 规格.必需) 认识 = 认识 || n == 名;
      for (const auto& l : 规格.限制) 认识 = 认识 || l.名 == 名;
      if (认识) continue;
      std::string 可用;
      for (auto n : 规格.必需) 可用 += (可用.empty() ? "" : "、") + std::string(n);
      for (const auto& l : 规格.限制)
        if (可用.find(std::string(l.名)) == std::string::npos) 可用 += (可用.empty() ? "" : "、") + std::string(l.名);
      报错(名, "不认识的属性（这里可用：" + 可用 + "）");
    }
  }
  // Comes after the unknown-name check, so in a closed spec a misspelt required attribute is
  // reported as unknown, with the usable names, rather than as missing.
  for (auto n : 规格.必需) 取必需(std::string(n).c_str());
  for (const auto& l : 规格.限制) 限制(l);
  // The fault is raised on the child, so the message gives the child's line; the walk also refuses
  // stray text in a leaf.
  if (规格.叶子)
    遍历子元素([&](const 元素读取& c) { c.报错("<" + std::string(名字()) + "> 里不该有子元素"); });
}
