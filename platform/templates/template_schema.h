#pragma once
// Internal to the template loader: the element and attribute tables and the parsed form.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/scene/geometry.h"
#include "platform/ui/layout.h"
#include "platform/scene/node.h"

namespace plat::tpl {

enum class Type { Bool, Float, Int, Vec2, Color, String, Enum, Path, Padding };

using Value = std::variant<bool, float, int, Vec2, Color, std::string, Padding>;

struct Build;

// What an attribute is applied to: the node, and the component its element made (if any).
struct Target {
  Node& node;
  Component* comp;
  Build& build;
  int line;
};

struct AttrDef {
  std::string name;
  Type type = Type::String;
  std::vector<std::string> enumNames;  // Type::Enum: the value is the index
  bool required = false;
  std::function<void(Target&, const Value&)> apply;
  // Type::Path: called once the whole instance exists, with the node the path names.
  std::function<void(Target&, Node& referenced)> applyRef;
};

struct ElementDef {
  std::string name;
  bool textContent = false;           // element text is the "text" attribute
  std::function<Component*(Node&)> create;  // null for <node>, <include>, <behaviour>
  std::vector<AttrDef> attrs;        // applied in this order
  const AttrDef* attr(std::string_view n) const;
  std::string attrNames() const;      // for messages
};

// <node> attributes (<include> shares them and adds "template").
const ElementDef& nodeDef();
const ElementDef& includeDef();
const ElementDef* componentDef(std::string_view element);
std::string componentNames();

struct Attr {
  const AttrDef* def = nullptr;
  Value value;
  int line = 0;
};

struct Comp {
  const ElementDef* def = nullptr;  // null: <behaviour>
  std::string behaviour;
  std::vector<Attr> attrs;            // style values first merged, then the element's own; def order
  int line = 0;
};

struct TNode {
  int line = 0;
  std::vector<Attr> attrs;            // node attributes in def order
  std::string include;                // <include template="...">
  std::vector<Comp> comps;
  std::vector<TNode> children;
};

struct Doc {
  std::string path;   // as asked for, without .xml
  std::string file;   // the file it came from, for messages
  TNode root;
};

struct Style {
  std::string element;  // "node", "text", ...
  std::vector<Attr> attrs;
  int line = 0;
};

struct StyleSheet {
  std::string file;
  std::unordered_map<std::string, Color> colors;
  std::unordered_map<std::string, Style> styles;
};

// Instance under construction: path references are resolved once every node exists.
struct Build {
  std::string file;
  struct Ref {
    Node* owner;
    Component* comp;
    const AttrDef* def;
    std::string path;
    int line;
  };
  std::vector<Ref> refs;
};

// Parses `text` as `type`; returns an error message instead when it does not fit.
std::variant<Value, std::string> parseValue(const AttrDef& def, std::string_view text, const StyleSheet* sheet);
// "a/b", "..", "../c" relative to `from`, never above `top`.
Node* resolvePath(Node& from, std::string_view path, Node& top);

}  // namespace plat::tpl
