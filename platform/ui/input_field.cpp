/*
 * Edits one string in answer to key, text and composition events, and draws the placeholder,
 * selection and caret over a separate label. The text is kept as UTF-8 while caret and anchor are
 * code point indices into it, so edits decode, change and encode again; the selection is what lies
 * between the two. Typed and pasted text goes through receiveText, text set by code through
 * assign, and both apply the same limit, line and character rules. An unfinished composition is
 * merged into the label alone, so listeners get committed text. Events for typing are ignored
 * until selected() has given the field the focus.
 */
#include "platform/ui/input_field.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/device/fonts.h"
#include "platform/device/graphics.h"
#include "platform/device/input.h"
#include "platform/base/locale.h"
#include "platform/base/utf8.h"
#include "platform/ui/text.h"

namespace plat {
namespace {

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

constexpr float kBlink = 0.5f;

}  // namespace

void InputField::attached() { refreshLabel(); }

void InputField::detached() {
  Selectable::detached();
  // Tested after the base class has detached, so text input is stopped here only if the field
  // still holds the focus. This path itself does not fire ended_.
  if (focused_) InputState::instance().stopTextInput();
  focused_ = false;
}

Text* InputField::textComponent() const {
  // Once a label has been set explicitly the children are not searched, even if that label is
  // gone. Setting null returns to the search.
  if (ownLabel_) return label_.get();
  if (!alive()) return nullptr;
  for (auto& c : node().children())
    if (auto* t = c->getInChildren<Text>()) return t;
  return nullptr;
}

void InputField::setTextComponent(Text* t) {
  ownLabel_ = t != nullptr;
  label_ = t;
  refreshLabel();
}

void InputField::refreshLabel() {
  Text* t = textComponent();
  if (!t) return;
  t->richText = false;
  t->translate = false;  // what the player typed is shown as typed
  if (composing_.empty()) {
    t->text = text_;
    return;
  }
  std::u32string s = utf8::decode(text_);
  std::u32string comp = utf8::decode(composing_);
  // The composition appears at the caret without entering text_: "abcd" with the caret at 2 and
  // "xy" being composed shows "abxycd".
  s.insert(size_t(std::min<int>(caret_, int(s.size()))), comp);
  t->text = utf8::encode(s);
}

std::string InputField::clip(std::string t) const {
  std::u32string s = utf8::decode(t, utf8::Invalid::Drop), out;
  for (char32_t c : s) {
    if (int(out.size()) >= limit()) break;
    if (lineType == LineType::SingleLine && (c == '\n' || c == '\r')) continue;
    // Each character is judged against what has been kept so far, not against the input: for an
    // IntegerNumber, "1-2" becomes "12" because the minus no longer comes first.
    if (!accepts(c, int(out.size()), out)) continue;
    out.push_back(c);
  }
  return utf8::encode(out);
}

bool InputField::accepts(char32_t c, int at, const std::u32string& cur) const {
  switch (contentType) {
    case ContentType::Standard:
      return c >= 0x20 || c == '\n' || c == '\t';
    case ContentType::Alphanumeric:
      return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    case ContentType::IntegerNumber:
      // Keeps a leading minus in front: with "-5" and the caret at 0, a digit is refused, since it
      // would give "3-5".
      if (isDigit(c)) return !(at == 0 && !cur.empty() && cur[0] == '-');
      return c == '-' && at == 0 && (cur.empty() || cur[0] != '-');
    case ContentType::DecimalNumber:
      if (isDigit(c)) return !(at == 0 && !cur.empty() && cur[0] == '-');
      if (c == '.') return cur.find(U'.') == std::u32string::npos;
      return c == '-' && at == 0 && (cur.empty() || cur[0] != '-');
  }
  return true;
}

void InputField::assign(std::string t, bool notify) {
  t = clip(std::move(t));
  // Compared after filtering, so a value that clips down to the current text does not notify.
  bool changed = t != text_;
  text_ = std::move(t);
  int n = int(utf8::count(text_));
  // The new text may be shorter, and later edits use both indices as positions in it.
  caret_ = std::clamp(caret_, 0, n);
  anchor_ = std::clamp(anchor_, 0, n);
  refreshLabel();
  // Fired last, when text, caret and label already agree, so a listener can read the field or set
  // it again.
  if (changed && notify) changed_.fire(text_);
}

void InputField::setText(std::string t) { assign(std::move(t), true); }
void InputField::setTextWithoutNotify(std::string t) { assign(std::move(t), false); }

void InputField::removeAllListeners() {
  changed_.clear();
  ended_.clear();
}

void InputField::setCaret(int cp, bool extend) {
  int n = int(utf8::count(text_));
  caret_ = std::clamp(cp, 0, n);
  if (!extend) anchor_ = caret_;
  focusTime_ = Scene::current().time();
}

// Removes the selected code points and leaves the caret where they began. The label and the
// listeners are left to the caller, which can then report a replacement as one change.
bool InputField::deleteSelection() {
  if (caret_ == anchor_) return false;
  std::u32string s = utf8::decode(text_);
  int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  s.erase(size_t(a), size_t(b - a));
  text_ = utf8::encode(s);
  caret_ = anchor_ = a;
  return true;
}

void InputField::edited() {
  refreshLabel();
  focusTime_ = Scene::current().time();
  changed_.fire(text_);
}

void InputField::receiveText(const std::string& utf8) {
  if (!focused_ || readOnly || !isInteractable()) return;
  composing_.clear();
  std::string before = text_;
  // The selection goes before the limit is checked, so a full field can still be typed over.
  bool removed = deleteSelection();
  std::u32string s = utf8::decode(text_);
  bool added = false;
  for (char32_t c : utf8::decode(utf8, utf8::Invalid::Drop)) {
    if (int(s.size()) >= limit()) break;
    if (lineType == LineType::SingleLine && (c == '\n' || c == '\r')) continue;
    if (!accepts(c, caret_, s)) continue;
    s.insert(size_t(caret_), 1, c);
    ++caret_;
    added = true;
  }
  anchor_ = caret_;
  text_ = utf8::encode(s);
  // Replacing a selected "a" with "a" is no change and fires nothing, but the label still needs a
  // refresh to drop the composition cleared above.
  if ((removed || added) && text_ != before) edited();
  else refreshLabel();
}

void InputField::receiveComposition(const std::string& utf8) {
  if (!focused_ || readOnly) return;
  composing_ = utf8::dropInvalid(utf8);
  refreshLabel();
}

void InputField::receiveKey(EditKey k, bool shift) {
  if (!focused_) return;
  int n = int(utf8::count(text_));
  switch (k) {
    case EditKey::Left:
      // Without shift, a selection collapses to its left edge instead of moving one step: caret 5
      // and anchor 2 give 2. Stepping below 0 is clamped by setCaret.
      setCaret(caret_ == anchor_ || shift ? caret_ - 1 : std::min(caret_, anchor_), shift);
      return;
    case EditKey::Right:
      setCaret(caret_ == anchor_ || shift ? caret_ + 1 : std::max(caret_, anchor_), shift);
      return;
    case EditKey::Home:
      setCaret(0, shift);
      return;
    case EditKey::End:
      setCaret(n, shift);
      return;
    case EditKey::SelectAll:
      anchor_ = 0;
      caret_ = n;
      return;
    case EditKey::Escape:
      UiEvents::instance().setSelected(nullptr);
      return;
    case EditKey::Enter:
      // Goes through the same filter as typing, so a content type that refuses line breaks ignores
      // Enter here.
      if (lineType == LineType::MultiLine) return receiveText("\n");
      UiEvents::instance().setSelected(nullptr);
      return;
    case EditKey::Copy:
    case EditKey::Cut: {
      // SDL's clipboard belongs to its video subsystem, so without video these keys do nothing.
      if (caret_ == anchor_ || !SDL_WasInit(SDL_INIT_VIDEO)) return;
      std::u32string s = utf8::decode(text_);
      int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
      SDL_SetClipboardText(utf8::encode(s.substr(size_t(a), size_t(b - a))).c_str());
      // A read-only field still copies on Cut but keeps its text.
      if (k == EditKey::Cut && !readOnly && deleteSelection()) edited();
      return;
    }
    case EditKey::Paste: {
      if (readOnly || !SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return;
      char* clip = SDL_GetClipboardText();
      std::string pasted = clip ? clip : "";
      // SDL hands over ownership of the buffer, so it is freed once its contents have been copied.
      SDL_free(clip);
      receiveText(pasted);
      return;
    }
    case EditKey::Backspace:
    case EditKey::Delete:
      break;
  }
  if (readOnly || !isInteractable()) return;
  // With a selection, Backspace and Delete do the same: they remove it and nothing beside it.
  if (deleteSelection()) return edited();
  std::u32string s = utf8::decode(text_);
  if (k == EditKey::Backspace) {
    if (caret_ <= 0) return;
    s.erase(size_t(caret_ - 1), 1);
    --caret_;
  } else {
    if (caret_ >= int(s.size())) return;
    s.erase(size_t(caret_), 1);
  }
  anchor_ = caret_;
  text_ = utf8::encode(s);
  edited();
}

void InputField::pointerDown(const PointerEvent& e) {
  // Read before the base class handles the press, which may give the focus. A press that focuses
  // the field thus keeps the select-all from selected(), and only a press on an already focused
  // field places the caret.
  bool wasFocused = focused_;
  Selectable::pointerDown(e);
  if (wasFocused && focused_) setCaret(caretFromPoint(e.position));
}

void InputField::selected() {
  if (focused_) return;
  focused_ = true;
  composing_.clear();
  // Focusing selects everything, so typing replaces the old value.
  anchor_ = 0;
  caret_ = int(utf8::count(text_));
  focusTime_ = Scene::current().time();
  Text* t = textComponent();
  InputState::instance().startTextInput((t ? t->node() : node()).rect().worldRect());
}

void InputField::deselected() {
  // Keeps ended_ to one call per focus, even if the field is deselected twice.
  if (!focused_) return;
  focused_ = false;
  // An unfinished composition is dropped, not committed, so ended_ reports text_ without it.
  composing_.clear();
  anchor_ = caret_;
  InputState::instance().stopTextInput();
  refreshLabel();
  ended_.fire(text_);
}

Rect InputField::labelCanvasRect(const DrawContext& ctx) const {
  Text* t = textComponent();
  const Node& n = t ? t->node() : node();
  // The overlay is turned around the field's pivot, the label's rect around its own.
  RectTransform::Placement label = n.rect().placement();
  Rect r = label.upright;
  if (label.rotation != 0 && &n != &node()) {
    RectTransform::Placement field = node().rect().placement();
    // Undoes the field's turn for the label's pivot alone and moves the upright rect by the
    // difference. If a quarter turn around (0, 0) carried that pivot from (10, 0) to (0, 10), the
    // shift is (10, -10).
    Vec2 shift = rotateAround(label.pivot, field.pivot, -field.rotation) - label.pivot;
    r.x += shift.x;
    r.y += shift.y;
  }
  return ctx.toCanvas(r);
}

float InputField::prefixWidth(int cp) const {
  Text* t = textComponent();
  if (!t || cp <= 0) return 0;
  TextStyle s = t->style();
  // Tags are measured as the literal characters the player typed, and without wrapping the prefix
  // stays on its line.
  s.richText = false;
  s.wrap = false;
  std::u32string all = utf8::decode(t->text);
  return Fonts::instance().measure(utf8::encode(all.substr(0, size_t(std::min<int>(cp, int(all.size()))))), s, 0).x;
}

int InputField::caretFromPoint(Vec2 world) const {
  Text* t = textComponent();
  if (!t) return caret_;
  // In the label's upright frame, where the caret is drawn before the turn.
  RectTransform::Placement at = t->node().rect().placement();
  Rect r = at.upright;
  world = rotateAround(world, at.pivot, -at.rotation);
  int n = int(utf8::count(text_));
  float full = prefixWidth(n);
  // The alignment counts row by row in threes: the remainder is the column (left, centre, right)
  // and the quotient the row, which drawOverlay uses too.
  int col = int(t->align) % 3;
  float x0 = r.x + (col == 0 ? 0 : col == 1 ? (r.w - full) / 2 : r.w - full);
  float want = world.x - x0;
  // The boundary nearest to the press.
  int best = 0;
  float bestDist = std::abs(want);
  for (int i = 1; i <= n; ++i) {
    float d = std::abs(prefixWidth(i) - want);
    // Strict, so a tie keeps the earlier boundary. With three characters 10 wide and want at 16,
    // the distances are 16, 6, 4 and 14, which gives index 2.
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return best;
}

InputField::Spot InputField::spot(int cp) const {
  Text* t = textComponent();
  Spot out;
  if (!t) return out;
  TextStyle s = t->style();
  s.richText = false;
  s.wrap = false;
  std::u32string all = utf8::decode(t->text);
  cp = std::clamp(cp, 0, int(all.size()));
  int begin = cp, end = cp;
  while (begin > 0 && all[size_t(begin - 1)] != '\n') --begin;
  while (end < int(all.size()) && all[size_t(end)] != '\n') ++end;
  out.line = int(std::count(all.begin(), all.begin() + begin, U'\n'));
  auto width = [&](int a, int b) { return b > a ? Fonts::instance().measure(utf8::encode(all.substr(size_t(a), size_t(b - a))), s, 0).x : 0.0f; };
  out.x = width(begin, cp);
  out.lineWidth = width(begin, end);
  return out;
}

void InputField::drawOverlay(DrawContext& ctx, const Rect&) {
  Text* t = textComponent();
  if (!t || !ctx.graphics) return;
  // The label may have been made or swapped after the text was set.
  refreshLabel();
  Rect r = labelCanvasRect(ctx);
  TextStyle s = t->style();
  s.richText = false;

  // Depends on the content and not on the focus, so the placeholder stays in an empty focused
  // field until something is typed or composed.
  if (text_.empty() && composing_.empty() && !placeholder.empty()) {
    TextLayout pl = Fonts::instance().layout(Locale::translate(placeholder), s, r.w);
    Color c = placeholderColor;
    c.a *= ctx.alpha;
    ctx.graphics->drawText(pl, r, c);
  }
  if (!focused_) return;

  // Caret and selection follow hard line breaks; soft wrapping is not followed.
  s.wrap = false;
  // A fixed sample gives a line height even for an empty field, and one that does not vary with
  // the typed characters.
  float lineH = Fonts::instance().measure("Ag", s, 0).y;
  std::u32string shown = utf8::decode(t->text);
  int lines = 1 + int(std::count(shown.begin(), shown.end(), U'\n'));
  int col = int(t->align) % 3, row = int(t->align) / 3;
  float block = lineH * float(lines);
  float top = r.y + (row == 0 ? 0 : row == 1 ? (r.h - block) / 2 : r.h - block);
  auto at = [&](const Spot& sp) {
    float x0 = r.x + (col == 0 ? 0 : col == 1 ? (r.w - sp.lineWidth) / 2 : r.w - sp.lineWidth);
    return Vec2{x0 + sp.x, top + float(sp.line) * lineH};
  };

  // Caret and anchor count in text_, which matches the shown text only while no composition is
  // inserted.
  if (caret_ != anchor_ && composing_.empty()) {
    Color c = selectionColor;
    c.a *= ctx.alpha;
    int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
    // One band per line of the selection.
    for (int from = a; from < b;) {
      int to = from;
      while (to < b && shown[size_t(to)] != '\n') ++to;
      Vec2 p0 = at(spot(from)), p1 = at(spot(to));
      if (p1.x > p0.x) ctx.graphics->fillRect({p0.x, p0.y, p1.x - p0.x, lineH}, c);
      // Steps over the line break, which has no width of its own; an empty line inside the
      // selection therefore gets no band.
      from = to + 1;
    }
  }
  // Places the caret behind the composed text: caret 2 with three composed characters is drawn at
  // 5.
  int caretAt = caret_ + int(utf8::count(composing_));
  Vec2 cp = at(spot(caretAt));
  float since = Scene::current().time() - focusTime_;
  // Visible in the first half of each period: on at 0.3, off at 0.7, on again at 1.2. Edits and
  // caret moves reset focusTime_, so the caret shows at once after them.
  if (std::fmod(since, kBlink * 2) < kBlink) {
    Color c = caretColor;
    c.a *= ctx.alpha;
    ctx.graphics->fillRect({cp.x, cp.y, 3, lineH}, c);
  }
}

}  // namespace plat
