// Polled devices' state of the frame (see input.h); private to the layer.
#pragma once

namespace engine::detail {
struct InputState {};
}  // namespace engine::detail
