#pragma once
// Copies an nrbf graph object by object, letting a test change class records and values on the
// way: the way to make files that are well-formed NRBF but wrong for the save layout.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "save/nrbf/graph.h"

struct 图改写 {
  // Called once per class record before any object is copied.
  std::function<void(nrbf::ClassInfo&)> 改类;
  // Called per object with its values as copied (instances: one per member of the changed
  // class record; resize as the class record was changed).
  std::function<void(const nrbf::Graph& 原, nrbf::Ref, std::vector<nrbf::Value>&)> 改值;
  // Called per string object with its text.
  std::function<std::string(nrbf::Ref, std::string_view)> 改文本;

  nrbf::Graph 执行(const nrbf::Graph& s) const {
    nrbf::Graph d;
    for (std::size_t i = 0; i < s.library_count(); ++i) d.add_library(s.library_name(nrbf::LibraryId(i)));
    for (std::size_t c = 0; c < s.class_count(); ++c) {
      nrbf::ClassInfo info = s.class_info(nrbf::ClassId(c));
      if (改类) 改类(info);
      d.add_class(std::move(info));
    }
    for (nrbf::Ref r = 0; r < s.object_count(); ++r) {
      const nrbf::Object& o = s.object(r);
      switch (o.kind) {
        case nrbf::ObjectKind::Instance: d.add_instance(o.type); break;
        case nrbf::ObjectKind::String: d.add_string(改文本 ? 改文本(r, s.text(r)) : std::string(s.text(r))); break;
        case nrbf::ObjectKind::Array: d.add_array(s.type(o.type), o.size); break;
      }
    }
    for (nrbf::Ref r = 0; r < s.object_count(); ++r) {
      if (s.object(r).kind == nrbf::ObjectKind::String) continue;
      auto src = s.values(r);
      std::vector<nrbf::Value> v(src.begin(), src.end());
      if (改值) 改值(s, r, v);
      auto dst = d.values(r);
      for (std::size_t i = 0; i < dst.size() && i < v.size(); ++i) dst[i] = v[i];
    }
    d.set_root(s.root());
    return d;
  }
};

// The slot of a member in the class of object r, or -1.
inline int 成员槽(const nrbf::Graph& g, nrbf::Ref r, std::string_view 成员) {
  return g.object(r).kind == nrbf::ObjectKind::Instance ? g.class_of(r).find(成员) : -1;
}

// The first instance of a class, or kNoRef.
inline nrbf::Ref 首个实例(const nrbf::Graph& g, std::string_view 类) {
  for (nrbf::Ref r = 0; r < g.object_count(); ++r)
    if (g.object(r).kind == nrbf::ObjectKind::Instance && g.class_of(r).name == 类) return r;
  return nrbf::kNoRef;
}
