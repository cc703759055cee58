/*
 * Parses a .NET type name into a TypeName tree, turns such a tree back into text, and decides
 * whether a class name is built from allowed parts. NameParser is a recursive descent over one
 * cursor: full reads a name with its array suffixes and hands bracketed arguments to generic,
 * which calls full again for each. ClassFilter walks the parsed tree against names_.
 */
#include "save/nrbf/type_name.h"

#include "save/nrbf/error.h"
#include "save/nrbf/format.h"

namespace nrbf {

namespace {

constexpr int kMaxNesting = 16;

class NameParser {
 public:
  explicit NameParser(std::string_view s) : s_(s) {}

  TypeName full(int depth, bool in_argument) {
    // The outermost name is depth 0, so 16 levels of arguments pass and a 17th throws before the
    // recursion goes further.
    if (depth > kMaxNesting) fail("generic arguments nest too deeply");
    TypeName t;
    std::size_t start = i_;
    while (i_ < s_.size() && s_[i_] != '[' && s_[i_] != ']' && s_[i_] != ',') ++i_;
    t.name = std::string(trim(s_.substr(start, i_ - start)));
    if (t.name.empty()) fail("a type name is empty");
    // The character after '[' decides its meaning: ']' or ',' makes an array suffix, as in "[]" or
    // "[,]", and anything else opens generic arguments.
    if (peek() == '[' && i_ + 1 < s_.size() && s_[i_ + 1] != ']' && s_[i_ + 1] != ',') generic(t, depth);
    while (peek() == '[') {
      std::size_t j = i_ + 1;
      int rank = 1;
      while (j < s_.size() && s_[j] == ',') ++rank, ++j;
      if (j >= s_.size() || s_[j] != ']') break;
      t.ranks.push_back(rank);
      i_ = j + 1;
    }
    // An argument stops at the ',' or ']' that its caller has still to read; the outermost name
    // must use up the whole text.
    if (in_argument) return t;
    if (i_ != s_.size()) fail("unexpected text after the type name");
    return t;
  }

 private:
  void generic(TypeName& t, int depth) {
    ++i_;  // '['
    for (;;) {
      // In "[[A, lib, V=1],[B]]" the first comma after A starts the assembly, which runs to ']'
      // with its own commas. Without the inner brackets a comma separates arguments.
      if (peek() == '[') {
        ++i_;
        TypeName a = full(depth + 1, true);
        if (peek() == ',') {
          std::size_t start = ++i_;
          while (i_ < s_.size() && s_[i_] != ']' && s_[i_] != '[') ++i_;
          a.assembly = std::string(trim(s_.substr(start, i_ - start)));
        }
        expect(']');
        t.args.push_back(std::move(a));
      } else {
        t.args.push_back(full(depth + 1, true));
      }
      if (peek() == ',') {
        ++i_;
        continue;
      }
      expect(']');
      return;
    }
  }

  static std::string_view trim(std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
  }
  char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "'");
    ++i_;
  }
  [[noreturn]] void fail(const std::string& why) const {
    throw Error("type name '" + std::string(s_) + "' at character " + std::to_string(i_) + ": " + why);
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

void format_into(const TypeName& t, std::string& out) {
  out += t.name;
  if (!t.args.empty()) {
    out += '[';
    for (std::size_t i = 0; i < t.args.size(); ++i) {
      if (i) out += ',';
      // Each argument gets its own brackets, even if it was parsed without them, because an
      // assembly's commas would otherwise read as separators.
      out += '[';
      format_into(t.args[i], out);
      if (!t.args[i].assembly.empty()) out += ", " + t.args[i].assembly;
      out += ']';
    }
    out += ']';
  }
  for (int r : t.ranks) {
    out += '[';
    out.append(std::size_t(r - 1), ',');
    out += ']';
  }
}

bool is_primitive_name(std::string_view n) {
  if (n == "System.String" || n == "System.Object") return true;
  for (int p = 1; p <= 16; ++p)
    if (is_value_primitive(PrimitiveType(p)) && clr_name_of(PrimitiveType(p)) == n) return true;
  return false;
}

}  // namespace

TypeName parse_type_name(std::string_view text) { return NameParser(text).full(0, false); }

std::string format_type_name(const TypeName& t) {
  std::string out;
  format_into(t, out);
  return out;
}

ClassFilter& ClassFilter::allow(std::string_view name) {
  names_.emplace(name);
  return *this;
}

ClassFilter& ClassFilter::allow_collections() {
  for (const char* n : {"System.Collections.Generic.List`1", "System.Collections.Generic.Dictionary`2",
                        "System.Collections.Generic.KeyValuePair`2", "System.Collections.Generic.GenericEqualityComparer`1",
                        "System.ValueTuple`2", "System.ValueTuple`3"})
    allow(n);
  return *this;
}

bool ClassFilter::accepts(const TypeName& t, bool as_argument) const {
  // An argument may be an array and passes on its element name; a class record's own name may not.
  if (!as_argument && !t.ranks.empty()) return false;
  bool known = names_.find(std::string_view(t.name)) != names_.end() ||
               (as_argument && t.args.empty() && is_primitive_name(t.name));
  if (!known) return false;
  for (const TypeName& a : t.args)
    if (!accepts(a, true)) return false;
  return true;
}

bool ClassFilter::accepts(std::string_view class_name) const {
  // An exact hit skips the parse; a name that does not parse is refused, not reported.
  if (auto it = names_.find(class_name); it != names_.end()) return true;
  try {
    return accepts(parse_type_name(class_name), false);
  } catch (const Error&) {
    return false;
  }
}

std::function<bool(std::string_view)> ClassFilter::predicate() const {
  return [this](std::string_view n) { return accepts(n); };
}

}  // namespace nrbf
