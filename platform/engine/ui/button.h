// Button: a click raises onClick. A press needs the button interactable
// (its own flag and its groups); the click needs the release over it.
#pragma once

#include "platform/engine/event.h"
#include "platform/engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  // What a tap does: nothing unless active, enabled and interactable.
  void Click() {
    if (IsInteractable() && IsActiveAndEnabled()) onClick.Invoke();
  }
  void OnPointerClick(PointerEventData&) override { Click(); }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("interactable", self.interactable);
    v("transition", self.transition);
  }
};

}  // namespace engine
