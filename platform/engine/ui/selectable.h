// Selectable: what buttons, toggles, sliders and input fields share: an
// `interactable` flag (ANDed with the groups above), and a look per state
// (normal, highlighted, pressed, selected, disabled) shown on a target
// graphic by colour tint or sprite swap.
#pragma once

#include <memory>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/event_handlers.h"
#include "platform/engine/ui/sprite.h"

namespace engine {

class Graphic;

enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

struct SpriteState {
  std::shared_ptr<const Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  Graphic* targetGraphic = nullptr;

  // Own flag and every group above.
  bool IsInteractable() const;
  void SetInteractable(bool on);
  SelectionState currentSelectionState() const;
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void Awake() override;
  void OnEnable() override { Refresh(); }
  void OnDisable() override;
  // Shows the look of the current state.
  void Refresh();

  bool pressed_ = false;
  bool hovered_ = false;
  bool selected_ = false;

 private:
  std::shared_ptr<const Sprite> normal_sprite_;
  bool captured_sprite_ = false;
};

}  // namespace engine
