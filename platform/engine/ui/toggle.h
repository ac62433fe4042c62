// Toggle: a click flips `isOn` and raises onValueChanged; a graphic (the
// check mark) shows while on.
#pragma once

#include "platform/engine/event.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/selectable.h"

namespace engine {

// Clicks and both setters go through one private path that ignores an unchanged value, updates the
// graphic and only then notifies, so listeners see the new state already shown. A click counts
// only while the toggle is interactable, active and enabled.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Event<bool> onValueChanged;
  Graphic* graphic = nullptr;

  bool isOn() const { return is_on_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  void OnPointerClick(PointerEventData&) override {
    if (IsInteractable() && IsActiveAndEnabled()) SetIsOn(!is_on_);
  }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("interactable", self.interactable);
    v("isOn", self.is_on_);
  }

 protected:
  // Fields writes is_on_ directly, bypassing Set, so the graphic is matched to it here.
  void Start() override { Show(); }

 private:
  void Set(bool on, bool notify) {
    if (on == is_on_) return;
    is_on_ = on;
    Show();
    if (notify) onValueChanged.Invoke(on);
  }
  void Show() {
    if (graphic) graphic->SetEnabled(is_on_);
  }
  bool is_on_ = false;
};

}  // namespace engine
