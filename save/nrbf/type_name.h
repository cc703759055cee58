#pragma once
// .NET type names as BinaryFormatter spells them, e.g.
//   System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib, Version=4.0.0.0, ...],[道具, Peer, ...]]
// and the class filter a reader uses to accept only known classes whatever library they name.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace nrbf {

struct TypeName {
  std::string name;            // "System.Collections.Generic.List`1", "道具"
  std::vector<TypeName> args;  // generic arguments
  std::string assembly;        // an argument's assembly as written ("mscorlib, Version=..."), else empty
  std::vector<int> ranks;      // array suffixes: "[]" is 1, "[,]" is 2; "[][]" is {1, 1}
};

// Throws Error for a malformed name or one nested deeper than 16 generic levels.
TypeName parse_type_name(std::string_view text);
std::string format_type_name(const TypeName& t);

class ClassFilter {
 public:
  // A record class ("道具"), a generic definition ("System.Collections.Generic.List`1") or a
  // system class ("System.Collections.Generic.GenericEqualityComparer`1").
  ClassFilter& allow(std::string_view name);
  // The generics that dotnet.h builds: List`1, Dictionary`2 with its comparer, KeyValuePair`2,
  // ValueTuple`2 and `3.
  ClassFilter& allow_collections();

  // The name of a class record: its definition and every generic argument must be allowed
  // (primitive system types and String are always allowed as arguments). Assemblies are ignored.
  bool accepts(std::string_view class_name) const;
  // For ReadOptions::accept_class; the filter must outlive it.
  std::function<bool(std::string_view)> predicate() const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  bool accepts(const TypeName& t, bool as_argument) const;
  std::unordered_set<std::string, Hash, std::equal_to<>> names_;
};

}  // namespace nrbf
