/*
 * Keeps three flags, pressed, hovered and selected, and turns them into one look on the target
 * graphic. Pointer and selection callbacks change a flag and then call Refresh, which works out
 * the state afresh and applies a tint or a sprite. Selection goes through the EventSystem: a press
 * asks it to select this object, while selected_ itself is set in OnSelect.
 */
#include "platform/engine/ui/selectable.h"

#include "platform/engine/object.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(object()).interactable; }

// Drops a press in progress, so switching back on does not show the pressed look. Hover and
// selection are kept and show again.
void Selectable::SetInteractable(bool on) {
  interactable = on;
  if (!on) pressed_ = false;
  Refresh();
}

// The order of the tests is the priority: a control both selected and hovered shows Selected, and
// a pressed one shows Pressed whatever else holds.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  pressed_ = hovered_ = false;
  if (selected_) {
    // The event system is cleared only if it still points at this object, so another object's
    // selection survives.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &object())
      es->SetSelectedGameObject(nullptr);
    // Cleared here as well, so the flag is down even when there is no current event system.
    selected_ = false;
  }
  Refresh();
}

void Selectable::Refresh() {
  if (!targetGraphic) return;
  SelectionState state = currentSelectionState();
  if (transition == Transition::ColorTint) {
    const ColorBlock& c = colors;
    Color tint = state == SelectionState::Disabled      ? c.disabledColor
                 : state == SelectionState::Pressed     ? c.pressedColor
                 : state == SelectionState::Selected    ? c.selectedColor
                 : state == SelectionState::Highlighted ? c.highlightedColor
                                                        : c.normalColor;
    targetGraphic->SetColor(tint);
  } else if (transition == Transition::SpriteSwap) {
    auto* image = dynamic_cast<Image*>(targetGraphic);
    if (!image) return;
    // The image's own sprite must be saved before the first swap overwrites it. A separate flag
    // marks this, because that sprite may itself be null.
    if (!captured_sprite_) {
      normal_sprite_ = image->sprite();
      captured_sprite_ = true;
    }
    const SpriteState& s = spriteState;
    std::shared_ptr<const Sprite> sprite = state == SelectionState::Disabled      ? s.disabledSprite
                                           : state == SelectionState::Pressed     ? s.pressedSprite
                                           : state == SelectionState::Selected    ? s.selectedSprite
                                           : state == SelectionState::Highlighted ? s.highlightedSprite
                                                                                  : nullptr;
    // The normal state, and a state with no sprite set, fall back to the saved one.
    image->SetSprite(sprite ? sprite : normal_sprite_);
  }
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&object());
  Refresh();
}

// Has no interactable check, so a release clears the press even if the control was switched off
// meanwhile.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  Refresh();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  Refresh();
}

// Leaves pressed_ alone: a pointer that slides off while held still shows Pressed.
void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  Refresh();
}

void Selectable::OnSelect() {
  selected_ = true;
  Refresh();
}

void Selectable::OnDeselect() {
  selected_ = false;
  Refresh();
}

}  // namespace engine
