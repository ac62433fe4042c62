// One listener or callback that fails must not stop the others, nor leave a
// delivery half-walked: each call is wrapped, and what escapes it is logged
// with the owner's object and component names.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace view {

// Whether the owner can still be called: alive, and not on its way out.
inline bool Callable(const engine::Component* owner) {
  return owner != nullptr && owner->liveness()->alive && !owner->liveness()->destroying &&
         !owner->object().IsDestroying();
}

template <class F>
void CallGuarded(const engine::Component* owner, std::string_view what, F&& call) {
  auto report = [&](std::string_view message) {
    std::string line = "[VIEW] ";
    line += what;
    line += " failed";
    if (owner != nullptr) line += " in " + owner->name() + " (" + owner->TypeName() + ")";
    line += ": ";
    line += message;
    engine::Log::Error(line, owner);
  };
  try {
    call();
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("unknown exception");
  }
}

}  // namespace view
