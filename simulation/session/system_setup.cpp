/*
 * Builds a match's simulation systems as heap objects in one vector and hands their ownership to
 * the caller. A system's place in the vector is its place in the update order, so moving a
 * push_back changes when that system runs relative to the others. Nothing here branches on the
 * settings, so two matches get the same types in the same order.
 */
#include "simulation/session/system_setup.h"

#include "platform/sim/entity_prototype_system.h"
#include "platform/sim/physics_system.h"
#include "platform/sim/platform_systems.h"
#include "simulation/ball/backboard_system.h"
#include "simulation/ball/ball_signals_system.h"
#include "simulation/ball/ball_system.h"
#include "simulation/character/character_signals_system.h"
#include "simulation/character/character_system.h"
#include "simulation/character/controller_system.h"
#include "simulation/character/emote_system.h"
#include "simulation/character/grab_ball_system.h"
#include "simulation/character/kick_signals_system.h"
#include "simulation/character/separation_system.h"
#include "simulation/match/badge_system.h"
#include "simulation/match/game_system.h"
#include "simulation/match/goal_system.h"
#include "simulation/match/on_fire_system.h"
#include "simulation/match/score_system.h"
#include "simulation/match/spawn_system.h"
#include "simulation/match/team_system.h"
#include "simulation/training/training_system.h"
#include "simulation/training/waypoint_system.h"

namespace ts {

std::vector<std::unique_ptr<sim::System>> SystemSetup::CreateSystems(const MatchSetup& match) {
  std::vector<std::unique_ptr<sim::System>> s;
  // Keep kSystemCount equal to the number of push_backs below: reserve is only a hint, so a
  // mismatch still builds and first shows in the test that compares the size.
  s.reserve(kSystemCount);
  s.push_back(std::make_unique<sim::PhysicsSystem2D>(match.mapColliders));
  s.push_back(std::make_unique<sim::DebugCommandSystem>());
  // The asset pointer is dereferenced here, so match.assets must be set before this call.
  s.push_back(std::make_unique<sim::EntityPrototypeSystem>(*match.assets));
  s.push_back(std::make_unique<sim::PlayerConnectionSystem>());
  s.push_back(std::make_unique<GameSystem>(match));
  s.push_back(std::make_unique<ControllerSystem>(match));
  s.push_back(std::make_unique<TeamSystem>());
  s.push_back(std::make_unique<ScoreSystem>());
  s.push_back(std::make_unique<SpawnSystem>());
  s.push_back(std::make_unique<BadgeSystem>());
  s.push_back(std::make_unique<GoalSystem>());
  s.push_back(std::make_unique<BallSignalsSystem>());
  s.push_back(std::make_unique<CharacterSignalsSystem>());
  s.push_back(std::make_unique<KickSignalsSystem>());
  s.push_back(std::make_unique<BallSystem>());
  s.push_back(std::make_unique<CharacterSystem>(match));
  s.push_back(std::make_unique<GrabBallSystem>());
  s.push_back(std::make_unique<BackboardSystem>());
  s.push_back(std::make_unique<SeparationSystem>());
  s.push_back(std::make_unique<EmoteSystem>());
  s.push_back(std::make_unique<OnFireSystem>());
  // Tests tell the two systems that start disabled by position, 21 and 22, so a system inserted
  // above them shifts that boundary.
  s.push_back(std::make_unique<WaypointSystem>());
  s.push_back(std::make_unique<TrainingSystem>());
  return s;
}

}  // namespace ts
