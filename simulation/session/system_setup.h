// SystemSetup: the fixed list of a match's 23 systems, always the same, in
// update order (also the order in which each signal's handlers run):
//    0 PhysicsSystem2D         8 SpawnSystem            16 GrabBallSystem
//    1 DebugCommandSystem      9 BadgeSystem            17 BackboardSystem
//    2 EntityPrototypeSystem  10 GoalSystem             18 SeparationSystem
//    3 PlayerConnectionSystem 11 BallSignalsSystem      19 EmoteSystem
//    4 GameSystem             12 CharacterSignalsSystem 20 OnFireSystem
//    5 ControllerSystem       13 KickSignalsSystem      21 WaypointSystem (starts disabled)
//    6 TeamSystem             14 BallSystem             22 TrainingSystem (starts disabled)
//    7 ScoreSystem            15 CharacterSystem
// The platform's four come first.
#pragma once

#include <memory>
#include <vector>

#include "platform/sim/system.h"
#include "simulation/match/match_setup.h"

namespace ts {

inline constexpr int kSystemCount = 23;

struct SystemSetup {
  // The list does not depend on the settings; `match` gives the platform's
  // systems the asset set and the pitch's colliders, and GameSystem the
  // settings. It must outlive the systems.
  static std::vector<std::unique_ptr<sim::System>> CreateSystems(const MatchSetup& match);
};

}  // namespace ts
