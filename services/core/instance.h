// Services are singletons reached through a static Weak slot: set when the
// service wakes, and filled by a scene search on first use where none is set.
// The slot reads empty once its service is destroyed, so callers test it.
#pragma once

#include "platform/engine/object.h"
#include "platform/engine/weak.h"

namespace ts {

template <class T>
T* FindInstance(engine::Weak<T>& slot) {
  if (!slot) slot = engine::Weak<T>(engine::FindObjectOfType<T>());
  return slot.get();
}

}  // namespace ts
