/*
 * Edits a line of UTF-8 text from the frame's key and text edits, keeping caret and anchor as code
 * point indices. Editing normally starts and stops through the EventSystem's selection:
 * pending_begin_ and pending_end_ carry the reason to OnSelect and OnDeselect, which call Begin
 * and End. While focused, ProcessInput applies edits in order, with typing and pasting going
 * through Insert. Show then rebuilds the visible string from the text and the composition.
 */
#include "platform/engine/ui/input_field.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/engine/ui/clipboard.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input_state.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/utf8.h"

namespace engine {

std::string ReasonName(InputFieldReason reason) {
  switch (reason) {
    case InputFieldReason::USER_SELECT: return "user_select";
    case InputFieldReason::KEYBOARD_NEXT: return "keyboard_next";
    case InputFieldReason::PROGRAMMATIC_SELECT: return "programmatic_select";
    case InputFieldReason::USER_DESELECT: return "user_deselect";
    case InputFieldReason::KEYBOARD_CANCEL: return "keyboard_cancel";
    case InputFieldReason::KEYBOARD_DONE: return "keyboard_done";
    case InputFieldReason::PROGRAMMATIC_DESELECT: return "programmatic_deselect";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

namespace {
// Counts code points, not bytes, by decoding the whole string.
int Length(const std::string& s) { return static_cast<int>(utf8::Decode(s).size()); }
}  // namespace

// Cuts to the limit before comparing, so with a limit of 3, setting "abcd" over "abc" changes
// nothing and raises no event. The caret and anchor are pulled back if the new text is shorter.
void InputField::Replace(std::string text, bool notify) {
  std::u32string cps = utf8::Decode(text);
  if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit) cps.resize(characterLimit);
  std::string clean = utf8::Encode(cps);
  if (clean == text_) return;
  text_ = std::move(clean);
  caret_ = std::min(caret_, static_cast<int>(cps.size()));
  anchor_ = std::min(anchor_, static_cast<int>(cps.size()));
  Show();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int at) {
  caret_ = anchor_ = std::clamp(at, 0, Length(text_));
}

void InputField::SelectAll() {
  anchor_ = 0;
  caret_ = Length(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
  // Set before the selection changes, because OnSelect reads it to tell this from a tap.
  pending_begin_ = InputFieldReason::PROGRAMMATIC_SELECT;
  if (EventSystem* es = EventSystem::current()) {
    es->SetSelectedGameObject(&object());
  } else {
    Begin(InputFieldReason::PROGRAMMATIC_SELECT);
  }
}

void InputField::DeactivateInputField() {
  if (focused_) EndWith(InputFieldReason::PROGRAMMATIC_DESELECT);
}

void InputField::EndWith(InputFieldReason reason) {
  if (!focused_) return;
  pending_end_ = reason;
  EventSystem* es = EventSystem::current();
  if (es && es->currentSelectedGameObject() == &object()) es->SetSelectedGameObject(nullptr);
  // A field being hidden no longer hears its deselection: end it here.
  if (focused_) End(reason);
  pending_end_ = InputFieldReason::USER_DESELECT;
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  InputFieldReason reason = pending_begin_;
  // Reset before Begin, so the reason serves one selection and the next plain one counts as the
  // user's.
  pending_begin_ = InputFieldReason::USER_SELECT;
  if (!focused_ && IsInteractable()) Begin(reason);
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  InputFieldReason reason = pending_end_;
  pending_end_ = InputFieldReason::USER_DESELECT;
  if (focused_) End(reason);
}

void InputField::OnDisable() {
  // Runs while the field is still focused, so listeners get the end of editing with
  // PROGRAMMATIC_DESELECT.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Begin(InputFieldReason reason) {
  focused_ = true;
  caret_ = anchor_ = Length(text_);
  onSelect.Invoke(text_);
  onBeginEdit.Invoke(reason);
}

void InputField::End(InputFieldReason reason) {
  // Cleared before the events, so a listener that deactivates the field again returns at once. The
  // composition is dropped too: onEndEdit carries only committed text.
  focused_ = false;
  composition_.clear();
  Show();
  onEndEdit.Invoke(text_, reason);
  onDeselect.Invoke(text_);
}

// `at` is the index the character would take, so a minus sign passes only at the front of a
// number. Control characters, line breaks among them, are refused for every content type.
bool InputField::Accepts(char32_t c, std::size_t at) const {
  if (c < 0x20 || c == 0x7F) return false;
  auto digit = c >= '0' && c <= '9';
  auto ascii_alnum = digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  switch (contentType) {
    case ContentType::IntegerNumber: return digit || (c == '-' && at == 0);
    case ContentType::DecimalNumber: return digit || c == '.' || (c == '-' && at == 0);
    case ContentType::Pin: return digit;
    case ContentType::Alphanumeric: return ascii_alnum;
    case ContentType::EmailAddress: return c > ' ' && c < 0x7F;
    case ContentType::Standard:
    case ContentType::Password: return true;
  }
  return true;
}

// Replaces the selection with the accepted characters; empty input just deletes it. In an
// IntegerNumber field holding "12345" with anchor 1 and caret 4, typing "9a" first leaves "15",
// then gives "195" with the caret at 2, as 'a' is skipped. A full field stops the loop, and an
// unchanged text raises no event.
void InputField::Insert(std::u32string_view typed) {
  std::u32string cps = utf8::Decode(text_);
  int lo = std::min(caret_, anchor_), hi = std::max(caret_, anchor_);
  cps.erase(lo, hi - lo);
  caret_ = lo;
  for (char32_t c : typed) {
    if (!Accepts(c, caret_)) continue;
    if (characterLimit > 0 && static_cast<int>(cps.size()) >= characterLimit) break;
    cps.insert(cps.begin() + caret_, c);
    ++caret_;
  }
  anchor_ = caret_;
  std::string next = utf8::Encode(cps);
  if (next != text_) {
    text_ = std::move(next);
    Changed();
  }
}

void InputField::Changed() {
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::ProcessInput(const std::vector<detail::TextEdit>& edits, const std::string& composition) {
  for (const detail::TextEdit& edit : edits) {
    // Checked for each edit, since Return, Escape or a listener can end editing partway; the
    // remaining edits are then dropped.
    if (!focused_) return;
    if (edit.key == KeyCode::None) {
      Insert(utf8::Decode(edit.text));
      onKeyTyped.Invoke();
      continue;
    }
    const bool ctrl = edit.ctrl;
    const int length = Length(text_);
    switch (edit.key) {
      case KeyCode::Backspace: {
        std::u32string cps = utf8::Decode(text_);
        if (caret_ != anchor_) {
          Insert(U"");
        } else if (caret_ > 0) {
          cps.erase(caret_ - 1, 1);
          // Moved before Changed, so listeners and Show see a caret that fits the new text.
          caret_ = anchor_ = caret_ - 1;
          text_ = utf8::Encode(cps);
          Changed();
        }
        onKeyTyped.Invoke();
        onSpecialKey.Invoke(SpecialKey::BACKSPACE);
        break;
      }
      case KeyCode::Delete: {
        std::u32string cps = utf8::Decode(text_);
        if (caret_ != anchor_) {
          Insert(U"");
        } else if (caret_ < length) {
          // The caret stays put, as the following text slides up to it.
          cps.erase(caret_, 1);
          text_ = utf8::Encode(cps);
          Changed();
        }
        onKeyTyped.Invoke();
        break;
      }
      // The comparison adds a step of 1 only without a selection: caret 3 goes to 2, while a
      // selection from 2 to 5 collapses to 2. RightArrow mirrors this and would collapse it to 5.
      case KeyCode::LeftArrow: caret_ = anchor_ = std::max(0, std::min(caret_, anchor_) - (caret_ == anchor_)); break;
      case KeyCode::RightArrow: caret_ = anchor_ = std::min(length, std::max(caret_, anchor_) + (caret_ == anchor_)); break;
      case KeyCode::Home: caret_ = anchor_ = 0; break;
      case KeyCode::End: caret_ = anchor_ = length; break;
      case KeyCode::Return:
        onKeyboardDone.Invoke();
        // Submitted while the field is still focused. If a listener ends editing itself, EndWith
        // finds nothing to do.
        onSubmit.Invoke(text_);
        EndWith(InputFieldReason::KEYBOARD_DONE);
        break;
      case KeyCode::Escape:
        EndWith(InputFieldReason::KEYBOARD_CANCEL);
        break;
      case KeyCode::Tab: {
        InputField* next = nullptr;
        if (Object* parent = object().parent()) {
          bool after = false;
          // Takes the first usable field after this one in child order; it does not wrap round to
          // earlier siblings.
          for (Object* sibling : parent->children()) {
            if (sibling == &object()) {
              after = true;
              continue;
            }
            auto* f = sibling->GetComponent<InputField>();
            if (after && f && f->IsActiveAndEnabled() && f->IsInteractable()) {
              next = f;
              break;
            }
          }
        }
        pending_end_ = InputFieldReason::KEYBOARD_NEXT;
        if (next) {
          // Both reasons are in place before the selection moves, so this field's end and the next
          // one's begin each report KEYBOARD_NEXT.
          next->pending_begin_ = InputFieldReason::KEYBOARD_NEXT;
          if (EventSystem* es = EventSystem::current()) {
            es->SetSelectedGameObject(&next->object());
          } else {
            End(pending_end_);
            next->Begin(InputFieldReason::KEYBOARD_NEXT);
          }
        } else {
          EndWith(InputFieldReason::KEYBOARD_NEXT);
        }
        // Leaves the whole call, so later edits and the composition are not applied to the field
        // that was just left.
        return;
      }
      case KeyCode::V:
        if (ctrl) {
          std::u32string pasted = utf8::Decode(Clipboard::GetText());
          std::erase_if(pasted, [](char32_t c) { return c == '\n' || c == '\r'; });
          // Pasting goes through Insert, so the content type and the limit apply as they do to
          // typing.
          Insert(pasted);
          onKeyTyped.Invoke();
        }
        break;
      case KeyCode::C:
        if (ctrl && caret_ != anchor_ && contentType != ContentType::Password) {
          std::u32string cps = utf8::Decode(text_);
          int lo = std::min(caret_, anchor_), hi = std::max(caret_, anchor_);
          Clipboard::SetText(utf8::Encode(std::u32string_view(cps).substr(lo, hi - lo)));
        }
        break;
      case KeyCode::A:
        if (ctrl) SelectAll();
        break;
      default:
        break;
    }
  }
  // The edits above may have ended editing, and End has then already cleared the composition.
  if (focused_ && composition != composition_) {
    composition_ = composition;
    Show();
  }
}

// The placeholder shows only while both text and composition are empty. The composition is spliced
// into a copy at the caret, so "abcd" with the caret at 2 and composition "X" shows as "abXcd"
// while text_ stays "abcd".
void InputField::Show() {
  if (placeholder) placeholder->SetEnabled(text_.empty() && composition_.empty());
  if (!textComponent) return;
  std::u32string shown = utf8::Decode(text_);
  if (contentType == ContentType::Password || contentType == ContentType::Pin)
    std::fill(shown.begin(), shown.end(), U'*');
  if (!composition_.empty()) {
    std::u32string c = utf8::Decode(composition_);
    shown.insert(std::min<std::size_t>(caret_, shown.size()), c);
  }
  textComponent->SetText(utf8::Encode(shown));
}

}  // namespace engine
