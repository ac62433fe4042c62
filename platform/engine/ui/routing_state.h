// Pointer routing's state (see event_system.h); private to the layer.
#pragma once

namespace engine::detail {
struct RoutingState {};
}  // namespace engine::detail
