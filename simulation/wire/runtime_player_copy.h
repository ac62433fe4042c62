// RuntimePlayerCopy: a player's record as plain frame-style data, for events
// that carry it to listeners outside the simulation. The copy is taken when
// the event is raised, so a newer record arriving before delivery changes
// nothing that a listener reads.
#pragma once

#include <string_view>

#include "platform/sim/short_text.h"
#include "simulation/state/bool32.h"
#include "simulation/state/field_list.h"
#include "simulation/wire/runtime_player.h"

namespace ts {

struct RuntimePlayerCopy {
  static constexpr const char* kTypeName = "RuntimePlayerCopy";
  // Texts hold what the record holds: it is cut to these caps when read.
  sim::ShortText<RuntimePlayer::kMaxUsernameBytes> username = {};
  sim::ShortText<RuntimePlayer::kMaxNakamaIDBytes> nakamaID = {};
  Bool32 hasUsername = {};  // false: the record has no user name (not an empty one)
  Bool32 hasNakamaID = {};
  int32_t characterIndex = {};
  int32_t trailIndex = {};
  int32_t ballIndex = {};
  int32_t crowdIndex = {};
  int32_t preferredTeam = {};
  Bool32 isSpectator = {};
  Bool32 isSignedIn = {};
  int32_t rankRating = {};

  static RuntimePlayerCopy From(const RuntimePlayer& p) {
    RuntimePlayerCopy c;
    c.hasUsername = p.username.has_value();
    if (p.username) c.username.Set(*p.username);
    c.hasNakamaID = p.nakamaID.has_value();
    if (p.nakamaID) c.nakamaID.Set(*p.nakamaID);
    c.characterIndex = p.characterIndex;
    c.trailIndex = p.trailIndex;
    c.ballIndex = p.ballIndex;
    c.crowdIndex = p.crowdIndex;
    c.preferredTeam = p.preferredTeam;
    c.isSpectator = p.isSpectator;
    c.isSignedIn = p.isSignedIn;
    c.rankRating = p.rankRating;
    return c;
  }

  template <class F>
  void ForEachField(F&& f) const {
    f("username", username);
    f("nakamaID", nakamaID);
    f("hasUsername", hasUsername);
    f("hasNakamaID", hasNakamaID);
    f("characterIndex", characterIndex);
    f("trailIndex", trailIndex);
    f("ballIndex", ballIndex);
    f("crowdIndex", crowdIndex);
    f("preferredTeam", preferredTeam);
    f("isSpectator", isSpectator);
    f("isSignedIn", isSignedIn);
    f("rankRating", rankRating);
  }
};
static_assert(sim::FrameData<RuntimePlayerCopy>);

}  // namespace ts
