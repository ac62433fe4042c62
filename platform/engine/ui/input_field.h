// InputField: an editable line of text. A tap begins editing
// (USER_SELECT), ActivateInputField too (PROGRAMMATIC_SELECT), Tab from the
// previous field (KEYBOARD_NEXT). Editing ends with Enter (KEYBOARD_DONE,
// which also submits), Escape (KEYBOARD_CANCEL; the text stays), Tab
// (KEYBOARD_NEXT: the next field among the siblings begins), a tap
// elsewhere (USER_DESELECT), DeactivateInputField or hiding
// (PROGRAMMATIC_DESELECT); every end raises onDeselect with the text.
//
// Text is UTF-8 (invalid bytes become U+FFFD); the caret, the selection and
// the limit count code points. Backspace deletes the selection or one code
// point and always raises onSpecialKey(BACKSPACE), even on an empty field.
// Ctrl+V pastes from the Clipboard; an input method's composition shows at
// the caret until committed.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/ui/key_code.h"
#include "platform/engine/ui/selectable.h"

namespace engine {

class Text;
namespace detail {
struct TextEdit;
}

enum class InputFieldReason {
  USER_SELECT,
  KEYBOARD_NEXT,
  PROGRAMMATIC_SELECT,
  USER_DESELECT,
  KEYBOARD_CANCEL,
  KEYBOARD_DONE,
  PROGRAMMATIC_DESELECT,
};
// "user_select" and so on: the analytics' form.
std::string ReasonName(InputFieldReason reason);

enum class SpecialKey { BACKSPACE };

enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3, EmailAddress = 4, Password = 5, Pin = 6 };

class InputField : public Selectable, public IPointerClickHandler {
 public:
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onSelect;
  Event<const std::string&> onDeselect;
  Event<const std::string&> onSubmit;
  Event<InputFieldReason> onBeginEdit;
  Event<const std::string&, InputFieldReason> onEndEdit;
  Event<SpecialKey> onSpecialKey;
  // For the keyboard's sounds: a key that changed or moved the text, and the done key.
  Event<> onKeyTyped;
  Event<> onKeyboardDone;

  Text* textComponent = nullptr;
  Graphic* placeholder = nullptr;
  ContentType contentType = ContentType::Standard;
  // In code points; 0 for none.
  int characterLimit = 0;

  const std::string& text() const { return text_; }
  void SetText(std::string text) { Replace(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Replace(std::move(text), false); }
  bool isFocused() const { return focused_; }
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int at);
  int selectionAnchorPosition() const { return anchor_; }
  void SelectAll();
  const std::string& compositionString() const { return composition_; }

  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData&) override {}
  void OnSelect() override;
  void OnDeselect() override;

  // The focused field's share of the frame's input (the event system calls it).
  void ProcessInput(const std::vector<detail::TextEdit>& edits, const std::string& composition);

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("interactable", self.interactable);
    v("text", self.text_);
    v("contentType", self.contentType);
    v("characterLimit", self.characterLimit);
  }

 protected:
  void Start() override { Show(); }
  void OnDisable() override;

 private:
  void Replace(std::string text, bool notify);
  // Ends editing for this reason (through the selection when it holds this field).
  void EndWith(InputFieldReason reason);
  void Begin(InputFieldReason reason);
  void End(InputFieldReason reason);
  void Insert(std::u32string_view typed);
  bool Accepts(char32_t c, std::size_t at) const;
  void Show();
  void Changed();

  std::string text_;
  bool focused_ = false;
  int caret_ = 0;
  int anchor_ = 0;
  std::string composition_;
  // Set while a selection change is this field's own doing.
  InputFieldReason pending_begin_ = InputFieldReason::USER_SELECT;
  InputFieldReason pending_end_ = InputFieldReason::USER_DESELECT;
};

}  // namespace engine
