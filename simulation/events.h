// The game's events: how the simulation tells views, sounds, the interface
// and the match client what happened. Flags are 7 (synced: verified frames
// only, delivered once) or 6 (raised on every simulated frame, confirmed or
// cancelled when the tick is verified). Each event class has its raise
// operation in ts::events, named like the class without "Event"; it returns
// the record, or null for a synced event on a predicted frame.
//
// A non-synced event's hash (its key across re-simulations, with the tick
// and the id) folds its fields in declaration order with the multiplier 31,
// in wrapping 32-bit arithmetic, from the (id + 12)-th prime.
#pragma once

#include <cstdint>

#include "platform/sim/entity.h"
#include "platform/sim/events.h"
#include "platform/sim/frame.h"

namespace ts {

inline constexpr uint8_t kEventFlagsSynced = sim::kEventSynced | sim::kEventOnServer | sim::kEventOnClient;  // 7
inline constexpr uint8_t kEventFlagsPlain = sim::kEventOnServer | sim::kEventOnClient;                        // 6

// The n-th prime, counting 2 as the first.
constexpr uint32_t NthPrime(int32_t n) {
  uint32_t candidate = 1;
  for (int32_t found = 0; found < n;) {
    ++candidate;
    bool prime = candidate >= 2;
    for (uint32_t d = 2; d * d <= candidate && prime; ++d) prime = candidate % d != 0;
    if (prime) ++found;
  }
  return candidate;
}

// Folds an event's fields into its hash.
class EventHash {
 public:
  explicit constexpr EventHash(int32_t eventId) : h_(NthPrime(eventId + 12)) {}
  constexpr EventHash& Add(int32_t v) {
    h_ = h_ * 31u + static_cast<uint32_t>(v);
    return *this;
  }
  constexpr EventHash& Add(sim::EntityRef e) {
    return Add(static_cast<int32_t>(static_cast<uint32_t>(e.index) * 59209u + static_cast<uint32_t>(e.version)));
  }
  constexpr int32_t Value() const { return static_cast<int32_t>(h_); }

 private:
  uint32_t h_;
};

// A character shows an emote (players through EmoteSystem, bots through
// their own action). `team` is -1 for a character without a team.
struct EventShowEmote : sim::Event<EventShowEmote, 10, kEventFlagsPlain> {
  sim::EntityRef entity;
  int32_t emoteIndex = 0;
  int32_t team = 0;

  int32_t Hash() const { return EventHash(ID).Add(entity).Add(emoteIndex).Add(team).Value(); }
};

namespace events {

inline EventShowEmote* ShowEmote(sim::Frame& f, sim::EntityRef entity, int32_t emoteIndex, int32_t team) {
  EventShowEmote* e = sim::RaiseEvent<EventShowEmote>(f);
  if (e != nullptr) {
    e->entity = entity;
    e->emoteIndex = emoteIndex;
    e->team = team;
  }
  return e;
}

}  // namespace events
}  // namespace ts
