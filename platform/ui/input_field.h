#pragma once
// A one- or multi-line text entry. Selecting it (a press) starts editing: SDL text input is
// switched on so an IME can compose, the whole text is selected, and typing replaces it.
// Pressing elsewhere, Enter (single line) or deselecting ends the edit. Editing works on
// code points, so backspace removes a whole character, never half of one. Bytes that are not
// valid UTF-8 (typed, pasted, composed or set) are left out, so the text is always valid.

#include <functional>
#include <string>

#include "platform/ui/listeners.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_events.h"

namespace plat {

class Text;

class InputField : public Selectable, public TextReceiver, public Overlay {
 public:
  unsigned kindBits() const override { return kSelectableKind | kOverlayKind; }
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
  enum class LineType { SingleLine, MultiLine };

  // Code points; 0 or anything above kMaxCharacters means kMaxCharacters: no field takes an
  // unbounded paste, whatever its template says.
  int characterLimit = 0;
  static constexpr int kMaxCharacters = 256;
  int limit() const { return characterLimit > 0 && characterLimit < kMaxCharacters ? characterLimit : kMaxCharacters; }
  std::string placeholder;
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  bool readOnly = false;
  Color caretColor{0.925f, 0.91f, 0.882f, 1};
  Color selectionColor{0.85f, 0.64f, 0.25f, 0.45f};
  Color placeholderColor{0.604f, 0.627f, 0.651f, 1};

  const std::string& text() const { return text_; }
  // Both clip to the content type and the limit; setText fires the change listeners when the
  // text changes, setTextWithoutNotify never does.
  void setText(std::string t);
  void setTextWithoutNotify(std::string t);
  // Both return an id for removeListener.
  int onValueChanged(std::function<void(const std::string&)> fn) { return changed_.add(std::move(fn)); }
  int onEndEdit(std::function<void(const std::string&)> fn) { return ended_.add(std::move(fn)); }
  void removeListener(int id) { changed_.remove(id) || ended_.remove(id); }
  void removeAllListeners();

  // The label that shows the text; by default the first text below this node.
  Text* textComponent() const;
  void setTextComponent(Text* t);
  // Writes the text into the label again (after the label node was added later).
  void refreshLabel();

  bool isFocused() const { return focused_; }
  int caret() const { return caret_; }           // code points from the start
  int selectionAnchor() const { return anchor_; }
  void setCaret(int cp, bool extend = false);
  const std::string& composition() const { return composing_; }

  void receiveText(const std::string& utf8) override;
  void receiveKey(EditKey k, bool shift) override;
  void receiveComposition(const std::string& utf8) override;

  void pointerDown(const PointerEvent& e) override;
  void selected() override;
  void deselected() override;
  void drawOverlay(DrawContext& ctx, const Rect& canvasRect) override;

 protected:
  void attached() override;
  void detached() override;

 private:
  void assign(std::string t, bool notify);
  void edited();                 // text changed by typing
  bool deleteSelection();
  std::string clip(std::string t) const;
  bool accepts(char32_t c, int at, const std::u32string& cur) const;
  Rect labelCanvasRect(const DrawContext& ctx) const;
  float prefixWidth(int cp) const;
  // Where code point `cp` of the shown text sits: x within its line, the line, that line's width.
  struct Spot {
    float x = 0;
    int line = 0;
    float lineWidth = 0;
  };
  Spot spot(int cp) const;
  int caretFromPoint(Vec2 world) const;

  std::string text_;
  std::string composing_;
  int caret_ = 0, anchor_ = 0;
  bool focused_ = false;
  float focusTime_ = 0;
  bool ownLabel_ = false;  // set by setTextComponent; a label that goes away is not replaced
  ComponentRef<Text> label_;
  Listeners<const std::string&> changed_, ended_;
};

}  // namespace plat
