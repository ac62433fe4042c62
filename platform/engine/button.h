// Button: a minimal interface button; Click() raises onClick.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace engine {

class Button : public Component {
 public:
  Event<> onClick;
  bool interactable = true;

  // What a tap does: nothing unless active, enabled and interactable.
  void Click() {
    if (interactable && IsActiveAndEnabled()) onClick.Invoke();
  }
};

}  // namespace engine
