/*
 * Derives a fixed set of emotes from a seed and raises one of them, picked at random, as an event.
 */
#include "simulation/bots/emote_action.h"

#include "simulation/events/events.h"

namespace ts::bot_nodes {
namespace {

constexpr int64_t kEmoteCount = 48;

}  // namespace

std::array<int32_t, 6> EmoteSet(int32_t seed) {
  std::array<int32_t, 6> set{};
  int64_t e = seed;
  for (int32_t& emote : set) {
    // In C++ the remainder takes the sign of the dividend, so 48 is added before the second one:
    // seed -1 gives -14, then 34.
    e = ((31 * e + 17) % kEmoteCount + kEmoteCount) % kEmoteCount;
    emote = static_cast<int32_t>(e);
  }
  return set;
}

void EmoteAction::Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  const Bot* bot = f.TryGet<Bot>(e);
  const std::array<int32_t, 6> set = EmoteSet(bot != nullptr ? bot->NameIndex : 1);
  const int32_t pick = f.Random().Next(0, static_cast<int32_t>(set.size()));
  const auto* link = f.TryGet<TeamLink>(e);
  events::ShowEmote(f, e, set[pick], link != nullptr ? link->team : -1);
  (void)c;
}

}  // namespace ts::bot_nodes
