/*
 * Loads XML templates and builds node trees from them in two stages. Parsing checks a file against
 * the element tables and the style sheet and yields a Doc, which is cached by path and not altered
 * afterwards; building walks that Doc and makes a fresh tree for each instance. Since names,
 * styles and values are checked while parsing, building is left with includes, node references and
 * behaviours. The parse may run on another thread, so the caches and the behaviour table are
 * guarded by one mutex, which is released before parsing or attaching starts.
 */
#include "platform/templates/templates.h"
#include "platform/templates/xml_text.h"

#include <pugixml.hpp>

#include <algorithm>
#include <future>

#include "platform/ui/input_field.h"
#include "platform/base/log.h"
#include "platform/base/resources.h"
#include "platform/base/threads.h"
#include "platform/templates/template_schema.h"

namespace plat {

using namespace tpl;

namespace {

// Tried in front of a template path that is not found as written, so callers may leave it out.
constexpr const char* kPrefix = "预制体/";
constexpr const char* kStyleSheet = "预制体/样式";
// Stops templates that include each other in a circle, which parsing does not notice: it only
// checks that an included file exists.
constexpr int kMaxIncludeDepth = 16;

// Offsets into the file to 1-based line numbers.
class Lines {
 public:
  // Stores the offsets in rising order, as the binary search in at() needs.
  explicit Lines(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') breaks_.push_back(i);
  }
  int at(ptrdiff_t offset) const {
    if (offset < 0) return 0;
    // A line break belongs to the line it ends (pugixml places a fault at the end of the text
    // on the last line break).
    return int(std::lower_bound(breaks_.begin(), breaks_.end(), size_t(offset)) - breaks_.begin()) + 1;
  }

 private:
  std::vector<size_t> breaks_;
};

// What the reading functions share for one file. It refers to the Lines and the style sheet
// without owning them, so both must outlive it. The two callbacks keep the parser apart from the
// behaviour table and the template lookup.
struct Source {
  std::string file;
  const Lines& lines;
  const StyleSheet* sheet;
  std::function<bool(const std::string&)> behaviourKnown;
  std::function<bool(const std::string&)> templateKnown;

  int line(const pugi::xml_node& n) const { return lines.at(n.offset_debug()); }
  // Does not return, so the code after a check may rely on what was checked, such as an iterator
  // or pointer being valid.
  [[noreturn]] void fail(const pugi::xml_node& n, const std::string& what) const {
    throw TemplateError(file + ":" + std::to_string(line(n)) + ": " + what);
  }
};

std::string where(const pugi::xml_node& e) { return "<" + std::string(e.name()) + ">"; }

// Merges style values under the element's own and puts them in the def's order.
std::vector<Attr> ordered(const ElementDef& def, const std::vector<Attr>& style, std::vector<Attr> own) {
  // The element's own value wins and the style fills in what is missing: a style with fontSize 20
  // and bold, on an element with fontSize 30, gives 30 and bold.
  for (auto& s : style)
    if (std::none_of(own.begin(), own.end(), [&](const Attr& a) { return a.def == s.def; })) own.push_back(s);
  // The position of an attribute is the distance of its AttrDef from the start of def.attrs, so
  // the pointers have to come from that same vector. For "text", color (3) is applied before wrap
  // (5).
  auto rank = [&](const Attr& a) { return a.def - def.attrs.data(); };
  std::sort(own.begin(), own.end(), [&](const Attr& a, const Attr& b) { return rank(a) < rank(b); });
  return own;
}

// Reads the attributes of `e` against `def`; "style" picks a named style of the sheet.
std::vector<Attr> readAttrs(const Source& src, const pugi::xml_node& e, const ElementDef& def,
                            const std::string& styleFor, bool allowStyle = true) {
  std::vector<Attr> own;
  const std::vector<Attr>* style = nullptr;
  int line = src.line(e);
  for (auto a : e.attributes()) {
    std::string name = a.name();
    // The style is only remembered here and merged after the loop, so it makes no difference
    // whether "style" is written before or after the other attributes.
    if (name == "style" && allowStyle) {
      if (!src.sheet) src.fail(e, "style=\"" + std::string(a.value()) + "\" used but there is no style sheet");
      auto it = src.sheet->styles.find(a.value());
      if (it == src.sheet->styles.end()) src.fail(e, "unknown style \"" + std::string(a.value()) + "\"");
      // A style holds attributes of one element's table, so using it on another kind of element is
      // an error.
      if (it->second.element != styleFor)
        src.fail(e, "style \"" + std::string(a.value()) + "\" is for <" + it->second.element + ">, not " + where(e));
      style = &it->second.attrs;
      continue;
    }
    const AttrDef* ad = def.attr(name);
    if (!ad) src.fail(e, "unknown attribute \"" + name + "\" on " + where(e) + " (allowed: " + def.attrNames() + (allowStyle ? ", style)" : ")"));
    auto v = parseValue(*ad, a.value(), src.sheet);
    if (v.index() == 1) src.fail(e, std::get<1>(v));
    // Every attribute gets the line of its element, so in an element spread over several lines a
    // fault points at the element rather than at the attribute.
    own.push_back({ad, std::get<0>(v), line});
  }
  auto out = ordered(def, style ? *style : std::vector<Attr>{}, std::move(own));
  // Checked after the merge, on the complete list. Callers count on it when they dereference the
  // result of stringAttr() for a required attribute.
  for (auto& ad : def.attrs)
    if (ad.required && std::none_of(out.begin(), out.end(), [&](const Attr& a) { return a.def == &ad; }))
      src.fail(e, where(e) + " needs the attribute \"" + ad.name + "\"");
  return out;
}

// The parse flags keep whitespace when it is all an element contains, so a "text" element holding
// a single space counts as having text.
bool hasText(const pugi::xml_node& e) {
  for (auto c : e.children())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) return true;
  return false;
}

// Plain text and CDATA sections are separate nodes, so all the pieces are joined in document
// order.
std::string textOf(const pugi::xml_node& e) {
  std::string s;
  for (auto c : e.children())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
  return s;
}

// Returns null when the attribute was not given. It may only be asked for string attributes, since
// std::get throws for others. The pointer leads into the vector, so callers copy the string before
// the vector changes.
const std::string* stringAttr(const std::vector<Attr>& attrs, const char* name) {
  for (auto& a : attrs)
    if (a.def->name == name) return &std::get<std::string>(a.value);
  return nullptr;
}

Comp readComp(const Source& src, const pugi::xml_node& e, const ElementDef& def) {
  Comp c;
  c.line = src.line(e);
  // Components are leaves: child nodes belong beside them inside the node, not within them.
  for (auto ch : e.children())
    if (ch.type() == pugi::node_element) src.fail(ch, where(ch) + " cannot be inside " + where(e));
  if (!def.create) {  // <behaviour>
    // Styles are switched off for behaviours. c.def stays null, and build() later tells behaviours
    // from components by that.
    c.attrs = readAttrs(src, e, def, def.name, false);
    c.behaviour = *stringAttr(c.attrs, "type");
    if (!src.behaviourKnown(c.behaviour)) src.fail(e, "unknown behaviour type \"" + c.behaviour + "\"");
    if (hasText(e)) src.fail(e, where(e) + " holds no text");
    return c;
  }
  c.def = &def;
  c.attrs = readAttrs(src, e, def, def.name);
  if (hasText(e)) {
    if (!def.textContent) src.fail(e, where(e) + " holds no text");
    // For pugixml, empty() on an attribute means that it is absent, not that its value is empty,
    // so text="" together with a body is a conflict as well.
    if (!e.attribute("text").empty()) src.fail(e, where(e) + " has both a text attribute and text inside");
    const AttrDef* t = def.attr("text");
    // A "text" value can still be here from the style. It is removed so that the body takes its
    // place, and the list is sorted again because the new entry was added at the end.
    std::erase_if(c.attrs, [&](const Attr& a) { return a.def == t; });
    c.attrs.push_back({t, Value(textOf(e)), c.line});
    c.attrs = ordered(def, {}, std::move(c.attrs));
  }
  return c;
}

// Reads a node or include and, by recursion, everything below it. An include may carry components
// and children as well; build() adds them to the root of the included template.
TNode readNode(const Source& src, const pugi::xml_node& e, bool root) {
  TNode n;
  n.line = src.line(e);
  bool include = std::string_view(e.name()) == "include";
  n.attrs = readAttrs(src, e, include ? includeDef() : nodeDef(), "node");
  if (include) {
    // Only the existence of the file is checked here. Its contents are parsed when an instance is
    // built, so faults inside it appear then.
    n.include = *stringAttr(n.attrs, "template");
    if (!src.templateKnown(n.include)) src.fail(e, "no template \"" + n.include + "\" to include");
  } else if (!root && !stringAttr(n.attrs, "name")) {
    // The root may go unnamed because build() names it after the file, and an include keeps the
    // name of the included root. Other nodes must be named.
    src.fail(e, "<node> needs the attribute \"name\"");
  }
  for (auto ch : e.children()) {
    if (ch.type() == pugi::node_pcdata || ch.type() == pugi::node_cdata) {
      std::string t = ch.value();
      // Line breaks and indentation between child elements are let through; any other character
      // directly in a node is refused.
      if (t.find_first_not_of(" \t\r\n") != std::string::npos) src.fail(e, "text directly inside " + where(e) + " (put it in a <text>)");
      continue;
    }
    if (ch.type() != pugi::node_element) continue;
    std::string_view name = ch.name();
    if (name == "node" || name == "include") {
      n.children.push_back(readNode(src, ch, false));
    } else if (const ElementDef* def = componentDef(name)) {
      n.comps.push_back(readComp(src, ch, *def));
    } else {
      src.fail(ch, "unknown element " + where(ch) + " (expected node, include, " + componentNames() + ")");
    }
  }
  return n;
}

// The text checks from xmltext run first and their faults take precedence; pugixml sees only text
// that passed them. Both kinds of fault end as a TemplateError that starts with file and line.
pugi::xml_document parseXml(const std::string& text, const std::string& file) {
  auto f = xmltext::findFault(text);
  if (!f) f = xmltext::findOutsideRoot(text);
  if (f) {
    std::string where = file + ":" + std::to_string(f->line) + ": ";
    if (!f->element.empty()) where += "<" + f->element + "> ";
    if (!f->attribute.empty()) where += "attribute \"" + f->attribute + "\": ";
    else if (!f->element.empty()) where += "text: ";
    throw TemplateError(where + f->what);
  }
  pugi::xml_document doc;
  // A lone whitespace text is kept, so a label may consist of one space. Without the attribute
  // conversion, a line break or tab inside an attribute value stays as it is instead of becoming a
  // space.
  auto flags = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_wconv_attribute;
  auto r = doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
  if (!r) {
    auto p = xmltext::placeParseFault(text, r);
    std::string where = file + ":" + std::to_string(p.line) + ": ";
    if (!p.element.empty()) where += "<" + p.element + ">" + (p.attribute.empty() ? ": " : " ");
    if (!p.attribute.empty()) where += "attribute \"" + p.attribute + "\": ";
    throw TemplateError(where + "not well-formed XML: " + p.what);
  }
  return doc;
}

// Goes over the file twice, first for colours and then for styles. The sheet being filled is also
// the one that values are checked against, so a colour is usable as soon as it has been added.
std::shared_ptr<StyleSheet> parseStyles(const std::string& text, const std::string& file) {
  Lines lines(text);
  auto xml = parseXml(text, file);
  auto sheet = std::make_shared<StyleSheet>();
  sheet->file = file;
  // Both callbacks accept everything, since only nodes and components ask them and a style sheet
  // holds neither.
  Source src{file, lines, sheet.get(), [](const std::string&) { return true; }, [](const std::string&) { return true; }};
  pugi::xml_node root = xml.document_element();
  if (std::string_view(root.name()) != "styles") src.fail(root, "the style sheet's root must be <styles>, not " + where(root));
  // Colours first, so styles may use names defined anywhere in the file.
  for (auto e : root.children("color")) {
    std::string name = e.attribute("name").value(), value = e.attribute("value").value();
    for (auto a : e.attributes())
      if (std::string_view(a.name()) != "name" && std::string_view(a.name()) != "value")
        src.fail(e, "unknown attribute \"" + std::string(a.name()) + "\" on <color> (allowed: name, value)");
    if (name.empty()) src.fail(e, "<color> needs a name");
    auto c = parseHexColor(value);
    if (!c) src.fail(e, "<color name=\"" + name + "\"> needs value=\"#rrggbb[aa]\" (or #rgb[a])");
    if (!sheet->colors.emplace(name, *c).second) src.fail(e, "colour \"" + name + "\" is defined twice");
  }
  // Styles are read in file order and a base must already be in the sheet, which also rules out
  // circular bases.
  for (auto e : root.children()) {
    if (e.type() != pugi::node_element) continue;
    std::string_view kind = e.name();
    if (kind == "color") continue;
    if (kind != "style") src.fail(e, "unknown element " + where(e) + " in the style sheet (expected color, style)");
    Style st;
    st.line = src.line(e);
    std::string name = e.attribute("name").value(), forWhat = e.attribute("for").value(), base = e.attribute("base").value();
    if (name.empty()) src.fail(e, "<style> needs a name");
    const ElementDef* def = forWhat == "node" ? &nodeDef() : componentDef(forWhat);
    // Excludes "behaviour", which has a table entry but no component that a style could be applied
    // to.
    if (!def || (!def->create && forWhat != "node"))
      src.fail(e, "style \"" + name + "\": for=\"" + forWhat + "\" is not node or a component element (" + componentNames() + ")");
    st.element = forWhat;
    std::vector<Attr> baseAttrs;
    if (!base.empty()) {
      auto it = sheet->styles.find(base);
      if (it == sheet->styles.end()) src.fail(e, "style \"" + name + "\": base \"" + base + "\" is not defined above it");
      if (it->second.element != forWhat) src.fail(e, "style \"" + name + "\": base \"" + base + "\" is for <" + it->second.element + ">");
      // The base was stored with its own base already merged in, so one level of lookup covers a
      // chain of any length.
      baseAttrs = it->second.attrs;
    }
    // The style's own attributes, checked like the element's (name/for/base taken out).
    pugi::xml_document tmp;
    // A stand-alone element named after the target, so that readAttrs() can check a style exactly
    // as it checks the element itself.
    pugi::xml_node probe = tmp.append_child(forWhat.c_str());
    for (auto a : e.attributes()) {
      std::string_view an = a.name();
      if (an == "name" || an == "for" || an == "base") continue;
      if (an == "style") src.fail(e, "styles cannot use style=; use base=");
      probe.append_attribute(a.name()) = a.value();
    }
    int line = st.line;
    auto own = readAttrs(Source{file, lines, sheet.get(), src.behaviourKnown, src.templateKnown}, probe, *def, forWhat, false);
    for (auto& a : own) a.line = line;
    st.attrs = ordered(*def, baseAttrs, std::move(own));
    if (!sheet->styles.emplace(name, std::move(st)).second) src.fail(e, "style \"" + name + "\" is defined twice");
  }
  return sheet;
}

// Tries the path as written, then with the prefix unless it is already there. A file that matches
// the path as written therefore hides one of the same name under the prefix.
std::optional<std::filesystem::path> findTemplate(const std::string& path, std::string* resolved = nullptr) {
  auto tryOne = [&](const std::string& p) -> std::optional<std::filesystem::path> {
    auto f = Resources::find(p, {".xml"});
    if (f && resolved) *resolved = p;
    return f;
  };
  if (auto f = tryOne(path)) return f;
  if (path.rfind(kPrefix, 0) != 0) return tryOne(kPrefix + path);
  return std::nullopt;
}

std::string readFile(const std::filesystem::path& file) {
  auto text = Resources::readText(Resources::pathUtf8(file));
  if (text) return *text;
  throw TemplateError(Resources::pathUtf8(file) + ":0: cannot be read");
}

// Touches no cache and works on its own copy of the text, so it can run on a worker thread. The
// sheet must stay alive during the call but not beyond it: the Doc holds copies of the style
// values.
std::shared_ptr<Doc> parseDoc(const std::string& path, const std::filesystem::path& file, const StyleSheet* sheet,
                              std::function<bool(const std::string&)> behaviourKnown) {
  std::string name = Resources::pathUtf8(file);
  std::string text = readFile(file);
  Lines lines(text);
  auto xml = parseXml(text, name);
  Source src{name, lines, sheet, std::move(behaviourKnown),
             [](const std::string& p) { return findTemplate(p).has_value(); }};
  pugi::xml_node root = xml.document_element();
  if (std::string_view(root.name()) != "template") src.fail(root, "the root element must be <template>, not " + where(root));
  // The root element takes no attributes at all, so the first one found is already an error.
  for (auto a : root.attributes()) src.fail(root, "unknown attribute \"" + std::string(a.name()) + "\" on <template>");
  auto doc = std::make_shared<Doc>();
  doc->path = path;
  doc->file = name;
  int count = 0;
  for (auto ch : root.children()) {
    if (ch.type() == pugi::node_pcdata) src.fail(root, "text directly inside <template>");
    if (ch.type() != pugi::node_element) continue;
    std::string_view n = ch.name();
    if (n != "node" && n != "include") src.fail(ch, "<template> holds one <node> or <include>, not " + where(ch));
    // The second root element is refused before it is read, so the fault names that element and
    // not something inside it.
    if (++count > 1) src.fail(ch, "<template> holds exactly one root node");
    doc->root = readNode(src, ch, true);
  }
  if (count == 0) src.fail(root, "<template> is empty; it needs one root <node>");
  return doc;
}

}  // namespace

Templates& Templates::instance() {
  static Templates t;
  return t;
}

// Registering a type again replaces the earlier function. A type must be registered before a
// template naming it is parsed, or the parse fails with "unknown behaviour type".
void Templates::registerBehaviour(const std::string& type, std::function<void(Node&)> attach) {
  std::lock_guard lock(mutex_);
  behaviours_[type] = std::move(attach);
}

// Takes the lock because the parser calls it, possibly from a worker thread. For the same reason
// the parse must not be started with mutex_ held.
bool Templates::hasBehaviour(const std::string& type) const {
  std::lock_guard lock(mutex_);
  return behaviours_.count(type) > 0;
}

// Drops documents and style sheet together, because parsed documents contain values copied from
// the sheet. A build in progress is not disturbed: it holds its Doc through a shared_ptr.
void Templates::clearCache() {
  std::lock_guard lock(mutex_);
  cache_.clear();
  styles_.reset();
}

bool Templates::exists(const std::string& path) const { return findTemplate(path).has_value(); }

// Parses outside the lock, so two threads may both do the work at first; the later result is then
// the one kept. A missing file gives an empty sheet, so templates work without one until they use
// a style or a colour name.
std::shared_ptr<const StyleSheet> Templates::styles() {
  {
    std::lock_guard lock(mutex_);
    if (styles_) return styles_;
  }
  std::shared_ptr<const StyleSheet> sheet;
  if (auto file = Resources::find(kStyleSheet, {".xml"})) sheet = parseStyles(readFile(*file), Resources::pathUtf8(*file));
  else sheet = std::make_shared<StyleSheet>();
  std::lock_guard lock(mutex_);
  styles_ = sheet;
  return styles_;
}

// The cache key is the path exactly as given, so a template asked for both with and without the
// prefix is parsed and stored twice. A failed parse throws before anything is stored, so the next
// call tries again.
std::shared_ptr<const Doc> Templates::load(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  }
  auto file = findTemplate(path);
  if (!file) throw TemplateError(path + ": no template file (looked for " + path + ".xml under the resource roots)");
  auto sheet = styles();
  auto doc = parseDoc(path, *file, sheet.get(), [this](const std::string& t) { return hasBehaviour(t); });
  std::lock_guard lock(mutex_);
  cache_[path] = doc;
  return doc;
}

// Parses this one file and caches it. Included templates are only checked for existence, and path
// references are not resolved.
void Templates::check(const std::string& path) { load(path); }

// The pointer returned by load() lives until the whole expression ends, so the Doc survives the
// build even if the cache is cleared meanwhile.
NodePtr Templates::instantiate(const std::string& path) { return build(*load(path), 0); }

// Reports failure by passing null to done and writing to the log, where instantiate() would throw.
// Each way through hands done to the scene as a posted task instead of calling it directly, even
// when the template is cached or missing.
void Templates::loadAsync(const std::string& path, std::function<void(NodePtr)> done) {
  // Holds copies of path and done, since it runs after loadAsync() has returned. A fault while
  // building is logged and leaves n null, so done is still called.
  auto deliver = [path, done](const std::shared_ptr<const Doc>& doc) {
    NodePtr n;
    try {
      n = Templates::instance().build(*doc, 0);
    } catch (const std::exception& e) {
      Log::exception(e, "loading template " + path);
    }
    if (done) done(n);
  };
  std::shared_ptr<const Doc> cached;
  {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(path); it != cache_.end()) cached = it->second;
  }
  if (cached) {
    Scene::current().post([cached, deliver] { deliver(cached); });
    return;
  }
  auto file = findTemplate(path);
  std::shared_ptr<const StyleSheet> sheet;
  try {
    // Loaded on the calling thread, so the worker receives a finished sheet. The task captures the
    // shared_ptr, which keeps the sheet alive until the parse is over.
    if (file) sheet = styles();
  } catch (const std::exception& e) {
    Log::exception(e, "loading template " + path);
    // A broken style sheet joins the path of a missing template: done receives null in a later
    // task.
    file.reset();
  }
  if (!file) {
    Log::warn("template \"" + path + "\" not found");
    Scene::current().post([done] { if (done) done(nullptr); });
    return;
  }
  auto known = [this](const std::string& t) { return hasBehaviour(t); };
  // A std::future cannot be copied; the shared_ptr lets the posted lambda be copied along with it.
  auto future = std::make_shared<std::future<std::shared_ptr<Doc>>>(
      // Without threads (the browser) the parse runs when the next frame collects it.
      std::async(threads::available() ? std::launch::async : std::launch::deferred,
                 [path, f = *file, sheet, known] { return parseDoc(path, f, sheet.get(), known); }));
  // Delivered in the next frame's task phase, always: the parse overlaps the rest of this frame,
  // and a headless run sees the panel on a predictable frame.
  Scene::current().post([this, path, future, deliver, done] {
    std::shared_ptr<const Doc> doc;
    try {
      // Waits if the worker is still busy. An exception from the parse is carried by the future
      // and rethrown here, on the thread that runs the task.
      doc = future->get();
    } catch (const std::exception& e) {
      Log::exception(e, "loading template " + path);
      if (done) done(nullptr);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      // emplace keeps an entry that another load stored in the meantime; this instance is built
      // from its own doc either way.
      cache_.emplace(path, doc);
    }
    deliver(doc);
  });
}

// Throws on a fault, and the partly built tree is then released with the local NodePtrs. An
// included template goes through a complete build() of its own, references and behaviours
// included, before the outer template touches its root.
NodePtr Templates::build(const Doc& doc, int depth) {
  // The outermost template has depth 0, so 16 includes may be nested inside it and the 17th
  // throws.
  if (depth > kMaxIncludeDepth)
    throw TemplateError(doc.file + ":" + std::to_string(doc.root.line) + ": includes nested more than " +
                        std::to_string(kMaxIncludeDepth) + " deep (does a template include itself?)");
  Build b{doc.file, {}};
  std::vector<std::pair<Node*, std::string>> behaviours;

  std::function<NodePtr(const TNode&, bool)> make = [&](const TNode& t, bool root) -> NodePtr {
    NodePtr n;
    if (!t.include.empty()) {
      n = build(*load(t.include), depth + 1);
    } else {
      // For "menus/shop" the stem is "shop". Without a slash, rfind gives npos, and npos + 1 wraps
      // to 0, which takes the whole path.
      std::string stem = doc.path.substr(doc.path.rfind('/') + 1);
      n = Node::create(root ? stem : std::string());
    }
    auto isAnchor = [](const Attr& a) {
      return a.def->name == "anchors" || a.def->name == "anchorMin" || a.def->name == "anchorMax";
    };
    // Called twice, for the anchor attributes first and for the rest afterwards, because the
    // default size set in between depends on the anchors and must not overwrite a given size.
    auto apply = [&](bool anchors) {
      for (auto& a : t.attrs) {
        if (!a.def->apply || isAnchor(a) != anchors) continue;  // no apply: "template" of <include>
        Target tg{*n, nullptr, b, a.line};
        a.def->apply(tg, a.value);
      }
    };
    apply(true);
    RectTransform& r = n->rect();
    // The anchors preset "top-stretch" runs from (0, 1) to (1, 1): x is stretched and y is a
    // point, so a new node starts with sizeDelta (0, 100).
    const bool wideX = r.anchorMin.x != r.anchorMax.x, wideY = r.anchorMin.y != r.anchorMax.y;
    if (t.include.empty()) {
      // A stretched axis fills its parent unless told otherwise; a point axis is 100 wide.
      r.sizeDelta = {wideX ? 0.0f : 100.0f, wideY ? 0.0f : 100.0f};
    } else if (std::any_of(t.attrs.begin(), t.attrs.end(), isAnchor)) {
      // New anchors over an included root: its own size and place belonged to its own anchors,
      // so a stretched axis starts from zero offsets and fills the span exactly.
      if (wideX) r.sizeDelta.x = r.anchoredPosition.x = 0;
      if (wideY) r.sizeDelta.y = r.anchoredPosition.y = 0;
    }
    apply(false);
    for (auto& c : t.comps) {
      if (!c.def) {
        // Only noted for now. Notes are taken in document order, a node before its children, and
        // the behaviours are attached in that order.
        behaviours.push_back({n.get(), c.behaviour});
        continue;
      }
      Component* comp = c.def->create(*n);
      for (auto& a : c.attrs) {
        if (a.def->type == Type::Path) {
          // The named node may come later in the file, so the reference waits until the tree is
          // complete.
          b.refs.push_back({n.get(), comp, a.def, std::get<std::string>(a.value), a.line});
          continue;
        }
        Target tg{*n, comp, b, a.line};
        a.def->apply(tg, a.value);
      }
    }
    // The child is built with its whole subtree before it is attached to its parent.
    for (auto& ch : t.children) make(ch, false)->setParent(n.get());
    return n;
  };

  NodePtr root = make(doc.root, true);
  for (auto& r : b.refs) {
    // The root of this build is the upper limit, so references inside an included template stay
    // within it, whichever template includes it.
    Node* target = resolvePath(*r.owner, r.path, *root);
    if (!target)
      throw TemplateError(doc.file + ":" + std::to_string(r.line) + ": " + r.def->name + "=\"" + r.path +
                          "\" names no node (paths go from \"" + r.owner->name() + "\"; \"..\" is its parent)");
    Target tg{*r.owner, r.comp, b, r.line};
    r.def->applyRef(tg, *target);
  }
  // Input fields made before their label node existed show their text now.
  std::function<void(Node&)> labels = [&](Node& n) {
    // Covers the whole tree, included parts too, whose fields were already refreshed by their own
    // build.
    for (auto* f : n.getAll<InputField>()) f->refreshLabel();
    for (auto& c : n.children()) labels(*c);
  };
  labels(*root);
  // Behaviours last: their creation step sees the finished tree.
  for (auto& [node, type] : behaviours) {
    std::function<void(Node&)> attach;
    {
      // The function is copied under the lock and called after its release, so a behaviour may
      // itself load templates or register types. The lookup happens for each instance, so a
      // replaced registration also takes effect for cached documents.
      std::lock_guard lock(mutex_);
      attach = behaviours_.at(type);
    }
    attach(*node);
  }
  return root;
}

}  // namespace plat
