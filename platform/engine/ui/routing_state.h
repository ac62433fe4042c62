// Pointer routing's state; private to the layer.
#pragma once

#include <map>

#include "platform/engine/ui/pointer_event_data.h"
#include "platform/engine/weak.h"

namespace engine {
class EventSystem;
}

namespace engine::detail {

struct RoutingState {
  std::map<int, PointerEventData> pointers;
  std::map<int, Vector2> last_position;
  Weak<EventSystem> system;
  Weak<Object> selected;
};

}  // namespace engine::detail
