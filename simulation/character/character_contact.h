// Small lookups shared by the contact rules: tackles, dodges, knockbacks, the
// ball grab and separation. Each reads the frame only; a stale or missing
// entity reads as having nothing.
#pragma once

#include "platform/sim/entity.h"
#include "platform/sim/fp.h"
#include "platform/sim/frame.h"
#include "simulation/character/character_asset.h"
#include "simulation/state/components.h"

namespace ts {

// The match ball (BallManager.ballEntity); None without a BallManager.
sim::EntityRef MatchBall(sim::Frame& f);
// The radius of the entity's circle collider; 0 without a collider.
sim::FP ColliderRadius(const sim::Frame& f, sim::EntityRef e);
// The ASCharacter the character names, through the match's CharacterSystem.
// SimError when the entity is no character of the match or names no
// ASCharacter: content validation rules that out for a valid match.
const ASCharacter& CharacterTuning(const sim::Frame& f, sim::EntityRef e);

}  // namespace ts
