/*
 * Walks two graphs in step from their roots and returns the first difference found as a path and a
 * reason, or an empty string. Walker::visit settles strings on the spot and queues every other new
 * pair; compare renders both objects of a pair as text, checks their values one by one and hands
 * the references among them back to visit. The two maps hold the pairing made so far, so an object
 * reached again must meet the same partner. A queue stands in for recursion, so a deep graph does
 * not use up the stack.
 */
#include "shape.h"

#include <unordered_map>
#include <vector>

using namespace nrbf;

namespace {

std::string masked(const Graph& g, std::string s) {
  for (std::size_t i = 0; i < g.library_count(); ++i) {
    std::string lib(g.library_name(LibraryId(i)));
    if (lib.empty()) continue;
    // Stepping over the three letters just written keeps a library whose name occurs inside "LIB",
    // such as "B", from being replaced forever.
    for (std::size_t at = 0; (at = s.find(lib, at)) != std::string::npos; at += 3) s.replace(at, lib.size(), "LIB");
  }
  return s;
}

std::string type_text(const Graph& g, const TypeInfo& t) {
  std::string s = std::string(name_of(t.binary));
  if (t.binary == BinaryType::Primitive || t.binary == BinaryType::PrimitiveArray) s += " " + std::string(name_of(t.primitive));
  if (!t.name.empty()) s += " " + masked(g, t.name);
  if (t.binary == BinaryType::Class) s += " in LIB";
  return s;
}

std::string object_text(const Graph& g, Ref r) {
  const Object& o = g.objects()[r];
  switch (o.kind) {
    case ObjectKind::String: return "string";
    case ObjectKind::Array: {
      std::string s = "array of " + type_text(g, g.type(o.type)) + " shape " + std::to_string(int(o.shape)) + " [";
      ArrayDims d = g.dims(r);
      // A 3 by 2 array with lower bounds 0 and 1 ends as "[3@0,2@1]".
      for (std::size_t i = 0; i < d.rank; ++i)
        s += std::to_string(d.length(i)) + "@" + std::to_string(d.lower_bound(i)) + (i + 1 < d.rank ? "," : "");
      return s + "]";
    }
    case ObjectKind::Instance: {
      const ClassInfo& c = g.class_info(o.type);
      std::string s = (o.inline_value ? "struct " : "class ") + masked(g, c.name) + (c.library == kSystemLibrary ? " system" : "") + " {";
      for (const Member& m : c.members) s += " " + m.name + ":" + type_text(g, m.type);
      return s + " }";
    }
  }
  return {};
}

class Walker {
 public:
  Walker(const Graph& a, const Graph& b) : a_(a), b_(b) {}

  std::string run() {
    visit("root", a_.root(), b_.root());
    // The item is copied out by index because visit may push to work_ and move its storage.
    for (std::size_t i = 0; i < work_.size() && diff_.empty(); ++i) compare(Item(work_[i]));  // work_ grows meanwhile
    return diff_;
  }

 private:
  struct Item {
    std::string path;
    Ref a, b;
  };

  void differ(const std::string& path, const std::string& what) {
    if (diff_.empty()) diff_ = path + ": " + what;
  }

  void visit(const std::string& path, Ref a, Ref b) {
    bool a_string = a_.objects()[a].kind == ObjectKind::String;
    bool b_string = b_.objects()[b].kind == ObjectKind::String;
    if (a_string || b_string) {
      if (!a_string || !b_string) return differ(path, "a string on one side only");
      if (a_.text(a) != b_.text(b)) differ(path, "texts differ");
      return;
    }
    auto fa = forward_.find(a);
    auto fb = backward_.find(b);
    // If either side is already paired, both must be, and with each other: after a1-b1, meeting a1
    // with b2 or a2 with b1 is a difference, while a1 with b1 ends here.
    if (fa != forward_.end() || fb != backward_.end()) {
      if (fa == forward_.end() || fa->second != b) differ(path, "shared on one side only");
      return;
    }
    // Recorded before the contents are compared, so a cycle finds its own pair and stops.
    forward_.emplace(a, b);
    backward_.emplace(b, a);
    work_.push_back({path, a, b});
  }

  void compare(Item it) {
    std::string ta = object_text(a_, it.a), tb = object_text(b_, it.b);
    if (ta != tb) return differ(it.path, "\n  " + ta + "\nvs\n  " + tb);
    auto va = a_.values(it.a), vb = b_.values(it.b);
    if (va.size() != vb.size()) return differ(it.path, "lengths differ");
    const Object& o = a_.objects()[it.a];
    for (std::size_t i = 0; i < va.size(); ++i) {
      // The equal texts above have shown the same members in the same order, so a_'s names serve
      // both sides.
      std::string path = it.path + (o.kind == ObjectKind::Instance ? "." + a_.class_info(o.type).members[i].name
                                                                   : "[" + std::to_string(i) + "]");
      Value x = va[i], y = vb[i];
      if (x.kind() != y.kind()) differ(path, "null, primitive or reference on one side only");
      else if (x.is_primitive() && x.primitive() == PrimitiveType::Decimal && y.primitive() == PrimitiveType::Decimal) {
        if (a_.text(x.ref()) != b_.text(y.ref())) differ(path, "decimals differ");
      } else if (x.is_primitive() && (x.primitive() != y.primitive() || x.bits() != y.bits())) {
        differ(path, "values differ");
      }
      else if (x.is_object()) visit(path, x.ref(), y.ref());
    }
  }

  const Graph& a_;
  const Graph& b_;
  std::unordered_map<Ref, Ref> forward_, backward_;
  std::vector<Item> work_;
  std::string diff_;
};

}  // namespace

std::string shape_difference(const Graph& a, const Graph& b) { return Walker(a, b).run(); }
