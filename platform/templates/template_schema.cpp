/*
 * Ties XML element and attribute names to live nodes and components, and converts attribute text
 * into typed values. Each table entry says how one value is written: parseValue turns text into a
 * std::variant alternative, and the entry's apply function reads that alternative back, so an
 * entry's Type and the type of the member it writes must agree. Path attributes take another way:
 * they stay text until resolvePath has found the node, which applyRef then receives. The tables
 * are built on first use, and parsed documents keep pointers into them, so they must not change
 * afterwards.
 */
#include "platform/templates/template_schema.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "platform/device/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/hit_box.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/size_fitter.h"
#include "platform/templates/templates.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace plat::tpl {
namespace {

// Callers name C, while M and B are deduced. B is separate because a pointer to an inherited
// member carries the base class in its type, not the derived class the caller wrote.
template <class C, class M, class B>
AttrDef field(std::string name, Type type, M B::*member) {
  AttrDef a;
  a.name = std::move(name);
  a.type = type;
  // The cast is unchecked: t.comp must be the component made by the create function of the same
  // ElementDef, otherwise the write lands in an object of another type.
  a.apply = [member](Target& t, const Value& v) {
    C& c = *static_cast<C*>(t.comp);
    // An enum arrives as the int index of its name and is cast back. Other members are read by
    // their own type, so an entry that pairs Type::Int with a float member compiles but makes
    // std::get throw std::bad_variant_access when it is applied.
    if constexpr (std::is_enum_v<M>) c.*member = static_cast<M>(std::get<int>(v));
    else c.*member = std::get<M>(v);
  };
  return a;
}

// The position of a name in the list becomes the enum's value, so the list must follow the
// numbering of the enumerators: with "None", "Horizontal", "Vertical", the text "Vertical" is
// stored as value 2. Reordering either side alone changes what templates mean.
template <class C, class M, class B>
AttrDef enumField(std::string name, std::vector<std::string> names, M B::*member) {
  AttrDef a = field<C>(std::move(name), Type::Enum, member);
  a.enumNames = std::move(names);
  return a;
}

// For values that have to go through a setter, or need a condition, instead of a plain write to a
// member.
template <class C>
AttrDef custom(std::string name, Type type, std::function<void(C&, const Value&, Target&)> f) {
  AttrDef a;
  a.name = std::move(name);
  a.type = type;
  a.apply = [f](Target& t, const Value& v) { f(*static_cast<C*>(t.comp), v, t); };
  return a;
}

// Fills applyRef and leaves apply empty, so a caller has to test for Type::Path first; calling the
// empty std::function would throw. Templates::build() queues these entries and runs them when its
// tree is complete.
template <class C>
AttrDef reference(std::string name, std::function<void(C&, Node&, Target&)> f) {
  AttrDef a;
  a.name = std::move(name);
  a.type = Type::Path;
  a.applyRef = [f](Target& t, Node& n) { f(*static_cast<C*>(t.comp), n, t); };
  return a;
}

template <class C>
std::function<Component*(Node&)> maker() {
  return [](Node& n) -> Component* { return n.add<C>(); };
}

// Three rows of three, so the index is row * 3 + column: "LowerCenter" is 2 * 3 + 1 = 7. Text, the
// linear layouts and the grid share this list, so their alignment enums all have to number their
// values this way.
const std::vector<std::string> kAlign = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                         "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

// For faults that show only once the referenced node is known. The message takes the same
// "file:line: what" form as the parser's faults, with the line saved alongside the attribute.
[[noreturn]] void refFault(const Target& t, const std::string& what) {
  throw TemplateError(t.build.file + ":" + std::to_string(t.line) + ": " + what);
}

// The colours of a control's states and the graphic they tint.
template <class C>
void selectableAttrs(std::vector<AttrDef>& a) {
  // The entries are appended, so the caller decides what comes before and after them in the order
  // of application.
  a.push_back(field<C>("interactable", Type::Bool, &C::interactable));
  a.push_back(field<C>("normalColor", Type::Color, &C::normalColor));
  a.push_back(field<C>("pressedColor", Type::Color, &C::pressedColor));
  a.push_back(field<C>("disabledColor", Type::Color, &C::disabledColor));
  // Naming an existing node is not enough: it must also carry a Graphic, or building the instance
  // stops with an error.
  a.push_back(reference<C>("target", [](C& c, Node& n, Target& t) {
    auto* g = n.get<Graphic>();
    if (!g) refFault(t, "target \"" + n.name() + "\" has no text or image to tint");
    c.setTargetGraphic(g);
  }));
}

// Shared by the vertical and horizontal layouts. Some XML names are shorter than the members they
// set, such as "controlWidth" for controlChildWidth, so renaming a member leaves templates
// untouched while renaming the string breaks them.
template <class C>
void linearAttrs(std::vector<AttrDef>& a) {
  a.push_back(field<C>("padding", Type::Padding, &C::padding));
  a.push_back(field<C>("spacing", Type::Float, &C::spacing));
  a.push_back(enumField<C>("childAlignment", kAlign, &C::childAlignment));
  a.push_back(field<C>("controlWidth", Type::Bool, &C::controlChildWidth));
  a.push_back(field<C>("controlHeight", Type::Bool, &C::controlChildHeight));
  a.push_back(field<C>("expandWidth", Type::Bool, &C::forceExpandWidth));
  a.push_back(field<C>("expandHeight", Type::Bool, &C::forceExpandHeight));
  a.push_back(field<C>("reverse", Type::Bool, &C::reverseArrangement));
}

// Maps the XML name to the RectTransform member: "pos" is anchoredPosition and "size" is
// sizeDelta. Any name not tested here falls through to localScale, which is how "scale" gets
// there, so a new vector attribute needs its own test.
Vec2& rectField(Node& n, const std::string& which) {
  RectTransform& r = n.rect();
  if (which == "anchorMin") return r.anchorMin;
  if (which == "anchorMax") return r.anchorMax;
  if (which == "pivot") return r.pivot;
  if (which == "pos") return r.anchoredPosition;
  if (which == "size") return r.sizeDelta;
  return r.localScale;
}

// The lambda keeps its own copy of the name and looks the member up at each application, since the
// RectTransform differs from node to node.
AttrDef nodeVec(const std::string& name) {
  AttrDef a;
  a.name = name;
  a.type = Type::Vec2;
  a.apply = [name](Target& t, const Value& v) { rectField(t.node, name) = std::get<Vec2>(v); };
  return a;
}

// A named pair of anchor corners in fractions of the parent, with y growing upwards, so "top" has
// y = 1. Where min and max differ on an axis, the node stretches along it.
struct Preset {
  const char* name;
  Vec2 min, max;
};
// The index in this array is also the enum value of the "anchors" attribute, because nodeAttrs()
// takes its names from here in the same order. An entry can therefore be added or moved in this
// one place.
const Preset kPresets[] = {
    {"stretch", {0, 0}, {1, 1}},          {"center", {.5f, .5f}, {.5f, .5f}},
    {"top", {.5f, 1}, {.5f, 1}},          {"bottom", {.5f, 0}, {.5f, 0}},
    {"left", {0, .5f}, {0, .5f}},         {"right", {1, .5f}, {1, .5f}},
    {"top-left", {0, 1}, {0, 1}},         {"top-right", {1, 1}, {1, 1}},
    {"bottom-left", {0, 0}, {0, 0}},      {"bottom-right", {1, 0}, {1, 0}},
    {"top-stretch", {0, 1}, {1, 1}},      {"middle-stretch", {0, .5f}, {1, .5f}},
    {"bottom-stretch", {0, 0}, {1, 0}},   {"left-stretch", {0, 0}, {0, 1}},
    {"center-stretch", {.5f, 0}, {.5f, 1}}, {"right-stretch", {1, 0}, {1, 1}},
};

// The order here is the order of application, whatever order the XML uses. "anchors" precedes
// anchorMin and anchorMax, so a template can pick a preset and then override one corner: "stretch"
// with anchorMin="0,0.5" ends as (0, 0.5) to (1, 1). The offsets follow size and pos, so they have
// the last word where both touch the same thing.
std::vector<AttrDef> nodeAttrs() {
  std::vector<AttrDef> a;
  AttrDef name;
  name.name = "name";
  name.apply = [](Target& t, const Value& v) { t.node.setName(std::get<std::string>(v)); };
  a.push_back(name);
  AttrDef active;
  active.name = "active";
  active.type = Type::Bool;
  active.apply = [](Target& t, const Value& v) { t.node.setActive(std::get<bool>(v)); };
  a.push_back(active);
  AttrDef tag;
  tag.name = "tag";
  tag.apply = [](Target& t, const Value& v) { t.node.setTag(std::get<std::string>(v)); };
  a.push_back(tag);
  AttrDef anchors;
  anchors.name = "anchors";
  anchors.type = Type::Enum;
  for (auto& p : kPresets) anchors.enumNames.push_back(p.name);
  anchors.apply = [](Target& t, const Value& v) {
    // The index needs no range check, since parseValue only returns positions inside enumNames,
    // which has one name for each preset.
    const Preset& p = kPresets[std::get<int>(v)];
    t.node.rect().setAnchors(p.min, p.max);
  };
  a.push_back(anchors);
  for (const char* n : {"anchorMin", "anchorMax", "pivot", "size", "pos"}) a.push_back(nodeVec(n));
  AttrDef omin;
  omin.name = "offsetMin";
  omin.type = Type::Vec2;
  omin.apply = [](Target& t, const Value& v) { t.node.rect().setOffsetMin(std::get<Vec2>(v)); };
  a.push_back(omin);
  // Copied from omin to keep the Type::Vec2; the name and the apply function are then replaced.
  AttrDef omax = omin;
  omax.name = "offsetMax";
  omax.apply = [](Target& t, const Value& v) { t.node.rect().setOffsetMax(std::get<Vec2>(v)); };
  a.push_back(omax);
  a.push_back(nodeVec("scale"));
  AttrDef rotation;
  rotation.name = "rotation";
  rotation.type = Type::Float;
  rotation.apply = [](Target& t, const Value& v) { t.node.rect().rotation = std::get<float>(v); };
  a.push_back(rotation);
  return a;
}

// Each ElementDef is filled in the order name, textContent, create, attrs. Within attrs the order
// counts, because values are sorted into it before they are applied.
std::vector<ElementDef> makeComponents() {
  std::vector<ElementDef> out;

  // The one element with textContent set, so its body may stand in for the "text" attribute. That
  // relies on an attribute with exactly that name being in the list.
  ElementDef text{"text", true, maker<Text>(), {}};
  text.attrs = {
      field<Text>("text", Type::String, &Text::text),
      field<Text>("fontSize", Type::Float, &Text::fontSize),
      field<Text>("bold", Type::Bool, &Text::bold),
      field<Text>("color", Type::Color, &Text::color),
      enumField<Text>("align", kAlign, &Text::align),
      field<Text>("wrap", Type::Bool, &Text::wrap),
      enumField<Text>("overflow", {"Wrap", "Overflow", "Truncate", "Shrink"}, &Text::overflow),
      field<Text>("minShrinkSize", Type::Float, &Text::minShrinkSize),
      field<Text>("richText", Type::Bool, &Text::richText),
      field<Text>("lineSpacing", Type::Float, &Text::lineSpacing),
      field<Text>("outline", Type::Float, &Text::outline),
      field<Text>("outlineColor", Type::Color, &Text::outlineColor),
      field<Text>("raycastTarget", Type::Bool, &Text::raycastTarget),
      field<Text>("translate", Type::Bool, &Text::translate),
      field<Text>("context", Type::String, &Text::context),
  };
  out.push_back(std::move(text));

  ElementDef image{"image", false, maker<Image>(), {}};
  image.attrs = {
      custom<Image>("sprite", Type::String, [](Image& i, const Value& v, Target&) { i.setSprite(std::get<std::string>(v)); }),
      field<Image>("color", Type::Color, &Image::color),
      enumField<Image>("fill", {"None", "Horizontal", "Vertical", "Radial"}, &Image::fill),
      field<Image>("fillAmount", Type::Float, &Image::fillAmount),
      field<Image>("fillOrigin", Type::Int, &Image::fillOrigin),
      field<Image>("clockwise", Type::Bool, &Image::fillClockwise),
      field<Image>("preserveAspect", Type::Bool, &Image::preserveAspect),
      field<Image>("sliced", Type::Bool, &Image::sliced),
      field<Image>("cornerRadius", Type::Float, &Image::cornerRadius),
      field<Image>("raycastTarget", Type::Bool, &Image::raycastTarget),
      custom<Image>("nativeSize", Type::Bool, [](Image& i, const Value& v, Target&) {
        // Stands at the end of the list so that the sprite has been set before its size is used.
        // The value "false" does nothing and does not undo a size.
        if (std::get<bool>(v)) i.setNativeSize();
      }),
  };
  out.push_back(std::move(image));

  ElementDef button{"button", false, maker<Button>(), {}};
  selectableAttrs<Button>(button.attrs);
  out.push_back(std::move(button));

  ElementDef toggle{"toggle", false, maker<Toggle>(), {}};
  // Sets the starting state through the setter that does not notify, so building a template does
  // not count as the player switching the toggle.
  toggle.attrs.push_back(custom<Toggle>("isOn", Type::Bool, [](Toggle& t, const Value& v, Target&) {
    t.setIsOnWithoutNotify(std::get<bool>(v));
  }));
  selectableAttrs<Toggle>(toggle.attrs);
  // The graphic is handed over as a whole node, so unlike "target" it needs no particular
  // component on it.
  toggle.attrs.push_back(reference<Toggle>("graphic", [](Toggle& t, Node& n, Target&) { t.setGraphic(&n); }));
  toggle.attrs.push_back(reference<Toggle>("group", [](Toggle& t, Node& n, Target& tg) {
    auto* g = n.get<ToggleGroup>();
    if (!g) refFault(tg, "group \"" + n.name() + "\" has no <toggleGroup>");
    t.setGroup(g);
  }));
  out.push_back(std::move(toggle));

  ElementDef group{"toggleGroup", false, maker<ToggleGroup>(), {}};
  group.attrs = {field<ToggleGroup>("allowSwitchOff", Type::Bool, &ToggleGroup::allowSwitchOff)};
  out.push_back(std::move(group));

  ElementDef input{"input", false, maker<InputField>(), {}};
  input.attrs = {
      field<InputField>("characterLimit", Type::Int, &InputField::characterLimit),
      enumField<InputField>("contentType", {"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric"},
                            &InputField::contentType),
      enumField<InputField>("lineType", {"SingleLine", "MultiLine"}, &InputField::lineType),
      field<InputField>("readOnly", Type::Bool, &InputField::readOnly),
      field<InputField>("placeholder", Type::String, &InputField::placeholder),
      field<InputField>("caretColor", Type::Color, &InputField::caretColor),
      field<InputField>("selectionColor", Type::Color, &InputField::selectionColor),
      field<InputField>("placeholderColor", Type::Color, &InputField::placeholderColor),
  };
  selectableAttrs<InputField>(input.attrs);
  // As a path, the label is connected only after the plain attributes, the text among them, have
  // been applied. Templates::build() therefore calls refreshLabel() on the input fields once the
  // references are resolved.
  input.attrs.push_back(reference<InputField>("label", [](InputField& f, Node& n, Target& t) {
    auto* text = n.get<Text>();
    if (!text) refFault(t, "label \"" + n.name() + "\" has no <text>");
    f.setTextComponent(text);
  }));
  // Last, so the label and the limits are known when the first value goes in.
  input.attrs.push_back(custom<InputField>("text", Type::String, [](InputField& f, const Value& v, Target&) {
    f.setTextWithoutNotify(std::get<std::string>(v));
  }));
  out.push_back(std::move(input));

  ElementDef fade{"fade", false, maker<FadeGroup>(), {}};
  fade.attrs = {
      field<FadeGroup>("alpha", Type::Float, &FadeGroup::alpha),
      field<FadeGroup>("interactable", Type::Bool, &FadeGroup::interactable),
      field<FadeGroup>("blocksRaycasts", Type::Bool, &FadeGroup::blocksRaycasts),
      field<FadeGroup>("ignoreParentGroups", Type::Bool, &FadeGroup::ignoreParentGroups),
  };
  out.push_back(std::move(fade));

  // Both linear layouts take the same attributes; only the component that is created differs.
  ElementDef vlayout{"vlayout", false, maker<VerticalLayout>(), {}};
  linearAttrs<VerticalLayout>(vlayout.attrs);
  out.push_back(std::move(vlayout));
  ElementDef hlayout{"hlayout", false, maker<HorizontalLayout>(), {}};
  linearAttrs<HorizontalLayout>(hlayout.attrs);
  out.push_back(std::move(hlayout));

  // Unlike in the linear layouts, spacing is a pair here, one value for each axis, so "4" alone is
  // refused and "4,4" is needed.
  ElementDef grid{"grid", false, maker<GridLayout>(), {}};
  grid.attrs = {
      field<GridLayout>("padding", Type::Padding, &GridLayout::padding),
      field<GridLayout>("cellSize", Type::Vec2, &GridLayout::cellSize),
      field<GridLayout>("spacing", Type::Vec2, &GridLayout::spacing),
      enumField<GridLayout>("childAlignment", kAlign, &GridLayout::childAlignment),
      enumField<GridLayout>("startCorner", {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"}, &GridLayout::startCorner),
      enumField<GridLayout>("startAxis", {"Horizontal", "Vertical"}, &GridLayout::startAxis),
      enumField<GridLayout>("constraint", {"Flexible", "FixedColumnCount", "FixedRowCount"}, &GridLayout::constraint),
      field<GridLayout>("constraintCount", Type::Int, &GridLayout::constraintCount),
  };
  out.push_back(std::move(grid));

  // One list for both axes, so the horizontal and vertical members must number their modes alike.
  const std::vector<std::string> fits = {"Unconstrained", "MinSize", "PreferredSize"};
  ElementDef fitter{"fitter", false, maker<ContentSizeFitter>(), {}};
  fitter.attrs = {enumField<ContentSizeFitter>("horizontal", fits, &ContentSizeFitter::horizontal),
                  enumField<ContentSizeFitter>("vertical", fits, &ContentSizeFitter::vertical)};
  out.push_back(std::move(fitter));

  ElementDef element{"layoutElement", false, maker<LayoutElement>(), {}};
  element.attrs = {
      field<LayoutElement>("ignore", Type::Bool, &LayoutElement::ignoreLayout),
      field<LayoutElement>("minWidth", Type::Float, &LayoutElement::minWidth),
      field<LayoutElement>("minHeight", Type::Float, &LayoutElement::minHeight),
      field<LayoutElement>("preferredWidth", Type::Float, &LayoutElement::preferredWidth),
      field<LayoutElement>("preferredHeight", Type::Float, &LayoutElement::preferredHeight),
      field<LayoutElement>("flexibleWidth", Type::Float, &LayoutElement::flexibleWidth),
      field<LayoutElement>("flexibleHeight", Type::Float, &LayoutElement::flexibleHeight),
  };
  out.push_back(std::move(element));

  // Content and viewport are paths and may name nodes that come later in the file. Both take the
  // node itself, with no check for a component.
  ElementDef scroll{"scroll", false, maker<ScrollView>(), {}};
  scroll.attrs = {
      reference<ScrollView>("content", [](ScrollView& s, Node& n, Target&) { s.setContent(&n); }),
      reference<ScrollView>("viewport", [](ScrollView& s, Node& n, Target&) { s.setViewport(&n); }),
      field<ScrollView>("horizontal", Type::Bool, &ScrollView::horizontal),
      field<ScrollView>("vertical", Type::Bool, &ScrollView::vertical),
      enumField<ScrollView>("movement", {"Unrestricted", "Elastic", "Clamped"}, &ScrollView::movement),
      field<ScrollView>("elasticity", Type::Float, &ScrollView::elasticity),
      field<ScrollView>("inertia", Type::Bool, &ScrollView::inertia),
      field<ScrollView>("deceleration", Type::Float, &ScrollView::decelerationRate),
      field<ScrollView>("sensitivity", Type::Float, &ScrollView::scrollSensitivity),
      field<ScrollView>("restOnItem", Type::Bool, &ScrollView::restOnItem),
  };
  out.push_back(std::move(scroll));

  ElementDef mask{"mask", false, maker<Mask>(), {}};
  mask.attrs = {field<Mask>("showGraphic", Type::Bool, &Mask::showMaskGraphic)};
  out.push_back(std::move(mask));

  ElementDef hit{"hitbox", false, maker<HitBox>(), {}};
  hit.attrs = {field<HitBox>("size", Type::Vec2, &HitBox::size), field<HitBox>("offset", Type::Vec2, &HitBox::offset)};
  out.push_back(std::move(hit));

  ElementDef audio{"audio", false, maker<AudioSource>(), {}};
  audio.attrs = {
      custom<AudioSource>("clip", Type::String, [](AudioSource& a, const Value& v, Target&) {
        a.setClip(std::string_view(std::get<std::string>(v)));
      }),
      field<AudioSource>("volume", Type::Float, &AudioSource::volume),
      field<AudioSource>("loop", Type::Bool, &AudioSource::loop),
      field<AudioSource>("playOnStart", Type::Bool, &AudioSource::playOnStart),
  };
  out.push_back(std::move(audio));

  // Has no create function, and that null is how readComp() recognises it. Its "type" has no apply
  // function either: the name is read out during parsing and looked up among the registered
  // behaviours when an instance is built.
  ElementDef behaviour{"behaviour", false, nullptr, {}};
  AttrDef type;
  type.name = "type";
  type.required = true;
  behaviour.attrs.push_back(type);
  out.push_back(std::move(behaviour));
  return out;
}

// Built on the first call, which C++ makes safe even when several parsing threads arrive together.
// Attr::def points at entries inside this vector, so adding to it later could leave cached
// documents with dangling pointers.
const std::vector<ElementDef>& components() {
  static const std::vector<ElementDef> all = makeComponents();
  return all;
}

// Succeeds only if the whole text is one finite number, with spaces allowed around it: " +1.5 "
// gives 1.5, while "1.5px", "" and "1,5" are refused.
bool parseFloat(std::string_view s, float& out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // std::from_chars accepts a minus sign but not a plus sign, so the plus is removed by hand.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The end check refuses trailing characters. The finite check is needed because from_chars also
  // reads "inf" and "nan", which would spread through later layout arithmetic.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Keeps empty parts, so the caller sees them and can refuse them: "1,,2" gives "1", "" and "2",
// and empty text gives one empty part. The parts are views into s and live no longer than its
// characters.
std::vector<std::string_view> splitCommas(std::string_view s) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Runs one step past the last character so that the part after the final comma is stored too.
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == ',') {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

}  // namespace

// Returns a pointer into attrs, or null for an unknown name. Parsed attributes keep that pointer
// both as their identity and for their sort position.
const AttrDef* ElementDef::attr(std::string_view n) const {
  for (auto& a : attrs)
    if (a.name == n) return &a;
  return nullptr;
}

std::string ElementDef::attrNames() const {
  std::string s;
  for (auto& a : attrs) s += (s.empty() ? "" : ", ") + a.name;
  return s;
}

// Has no create function because a node's attributes are applied to the node itself, with
// Target::comp null.
const ElementDef& nodeDef() {
  static const ElementDef def{"node", false, nullptr, nodeAttrs()};
  return def;
}

const ElementDef& includeDef() {
  static const ElementDef def = [] {
    ElementDef s{"include", false, nullptr, nodeAttrs()};
    AttrDef t;
    t.name = "template";
    t.required = true;
    // Put first and marked as required. It has no apply function, so building skips it; readNode()
    // has already copied the value into TNode::include.
    s.attrs.insert(s.attrs.begin(), t);
    return s;
  }();
  return def;
}

// Returns null for unknown names, and for "node" and "include", which have tables of their own and
// are tested for separately by the callers.
const ElementDef* componentDef(std::string_view element) {
  for (auto& e : components())
    if (e.name == element) return &e;
  return nullptr;
}

std::string componentNames() {
  std::string s;
  for (auto& e : components()) s += (s.empty() ? "" : ", ") + e.name;
  return s;
}

// Index 0 of the result holds the value and index 1 the message, so callers must test index()
// before reading. The message gives the attribute and its text but no position; the caller adds
// file and line.
std::variant<Value, std::string> parseValue(const AttrDef& def, std::string_view text, const StyleSheet* sheet) {
  // Picks the message alternative by index, because a Value can hold a string as well and the two
  // must not be confused.
  auto bad = [&](const std::string& want) {
    return std::variant<Value, std::string>(std::in_place_index<1>,
                                            def.name + "=\"" + std::string(text) + "\" is not " + want);
  };
  switch (def.type) {
    case Type::String:
    case Type::Path:
      return Value(std::string(text));
    case Type::Bool:
      if (text == "true") return Value(true);
      if (text == "false") return Value(false);
      return bad("true or false");
    case Type::Float: {
      float f;
      if (!parseFloat(text, f)) return bad("a number");
      return Value(f);
    }
    // Stricter than the float case: no spaces and no plus sign. "2.5" stops at the point and
    // "99999999999" does not fit an int, so both are refused.
    case Type::Int: {
      int i;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
      if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return bad("a whole number");
      return Value(i);
    }
    // Both parts go through parseFloat, so spaces around the comma are fine: "10, 20" gives (10,
    // 20).
    case Type::Vec2: {
      auto parts = splitCommas(text);
      float x, y;
      if (parts.size() != 2 || !parseFloat(parts[0], x) || !parseFloat(parts[1], y)) return bad("two numbers \"x,y\"");
      return Value(Vec2{x, y});
    }
    // One number sets all four sides. Two set the horizontal and the vertical pair, so "8,4" means
    // left and right 8, top and bottom 4. Four are taken in the order given by the message.
    case Type::Padding: {
      auto parts = splitCommas(text);
      float v[4];
      // Stops after four parts so that v is not overrun. Three parts, or five and more, get past
      // this loop and are refused by the counts below.
      for (size_t i = 0; i < parts.size() && i < 4; ++i)
        if (!parseFloat(parts[i], v[i])) return bad("1, 2 or 4 numbers (left,right,top,bottom)");
      if (parts.size() == 1) return Value(Padding{v[0], v[0], v[0], v[0]});
      if (parts.size() == 2) return Value(Padding{v[0], v[0], v[1], v[1]});
      if (parts.size() == 4) return Value(Padding{v[0], v[1], v[2], v[3]});
      return bad("1, 2 or 4 numbers (left,right,top,bottom)");
    }
    case Type::Color: {
      if (!text.empty() && text.front() == '#') {
        // A leading # commits to the hex form: a malformed value is an error at once and is not
        // tried as a colour name.
        if (auto c = parseHexColor(text)) return Value(*c);
        return bad("a colour #rgb, #rgba, #rrggbb or #rrggbbaa");
      }
      // Names are resolved here, during parsing, and the colour itself is stored. A document
      // parsed earlier keeps its old colour when the style sheet changes, until the caches are
      // cleared.
      if (sheet)
        if (auto it = sheet->colors.find(std::string(text)); it != sheet->colors.end()) return Value(it->second);
      return bad("a colour (#rgb, #rgba, #rrggbb, #rrggbbaa or a colour name of the style sheet)");
    }
    case Type::Enum: {
      std::string names;
      for (size_t i = 0; i < def.enumNames.size(); ++i) {
        if (def.enumNames[i] == text) return Value(int(i));
        names += (i ? ", " : "") + def.enumNames[i];
      }
      return bad("one of " + names);
    }
  }
  // Not reached for the listed types, each of which returns above; it gives the function a result
  // for any other value of def.type.
  return bad("valid");
}

// Walks one part at a time and returns null as soon as a step finds nothing. An empty path names
// the starting node itself. From a node "row", "../icon" first moves to its parent and then looks
// for "icon" there.
Node* resolvePath(Node& from, std::string_view path, Node& top) {
  Node* cur = &from;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Skipping empty parts makes "a//b" equal to "a/b". A leading slash has no meaning of its own
    // either, so the path stays relative.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Stops at the instance's root even if that already has a parent, so a template cannot reach
      // into the tree it is placed in.
      cur = cur == &top ? nullptr : cur->rawParent();
      continue;
    }
    cur = cur->find(part);
  }
  return cur;
}

}  // namespace plat::tpl
