#include "platform/sim/session/game_callbacks.h"

#include <algorithm>
#include <utility>

namespace sim {

GameCallbacks::ListenerId GameCallbacks::Listen(GameCallback kind, Fn fn) {
  const ListenerId id = nextId_++;
  listeners_.push_back({id, kind, false, std::move(fn)});
  return id;
}

void GameCallbacks::Remove(ListenerId id) {
  for (Listener& l : listeners_)
    if (l.id == id) l.removed = true;
  if (depth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

void GameCallbacks::Raise(GameCallback kind, const Session& session) {
  ++depth_;
  struct Leave {
    GameCallbacks* self;
    ~Leave() {
      if (--self->depth_ == 0) std::erase_if(self->listeners_, [](const Listener& l) { return l.removed; });
    }
  } leave{this};
  // Listeners added during the call sit past `count`; indices stay valid as
  // nothing is erased while a call runs.
  const size_t count = listeners_.size();
  for (size_t i = 0; i < count; ++i) {
    if (listeners_[i].removed || listeners_[i].kind != kind) continue;
    Fn fn = listeners_[i].fn;  // the vector may grow during the call
    fn(session);
  }
}

}  // namespace sim
