/*
 * Runs the shared character behaviour over the entities that have all five needed components, then
 * checks on the humans behind them. Update looks up the behaviour through BehaviourOf, lets it act
 * on each character, and only then passes that character to PlayerConnectivity for the late-join
 * and idle steps. State switches requested from elsewhere arrive through SwitchCharacterState,
 * which looks up the behaviour of that one character. The countdown and the idle count live in the
 * Character component, so the system itself keeps nothing between ticks but its match reference.
 */
#include "simulation/character/character_system.h"

#include <string>

#include "platform/sim/asset_db.h"
#include "platform/sim/sim_error.h"
#include "platform/sim/transform.h"
#include "simulation/events/events.h"
#include "simulation/match/game_system.h"

namespace ts {
namespace {

constexpr int32_t kTackleTargetCapacity = 6;
// Counted in ticks, not seconds: at 60 ticks a second these are 20 and 30 seconds. They are FP so
// that they compare directly with DisconnectedTicks.
constexpr sim::FP kWarnIdleTicks = sim::FP::FromInt(1200);
constexpr sim::FP kDropIdleTicks = sim::FP::FromInt(1800);

}  // namespace

const CharacterBehaviour& CharacterSystem::BehaviourOf(const Character& character, sim::EntityRef entity) const {
  const CharacterBehaviour* behaviour =
      match_.assets != nullptr ? match_.assets->FindAsset<CharacterBehaviour>(character.Behaviour) : nullptr;
  // A missing asset database and an unknown asset end the same way, so callers get a reference and
  // need no null check.
  if (behaviour == nullptr) {
    throw sim::SimError("CharacterSystem: the character of entity " + std::to_string(entity.index) +
                        " names no character behaviour (asset " + sim::AssetIdText(character.Behaviour) + ")");
  }
  return *behaviour;
}

void CharacterSystem::Update(sim::Frame& f) {
  const EGameState state = GameSystem::GetGameState(f);
  if (state == EGameState::None || state == EGameState::MatchStarting) return;
  // Reset on each call, so the lookup happens once per tick, and not at all when there are no
  // characters.
  const CharacterBehaviour* behaviour = nullptr;
  for (auto [e, controller, character, transform, vertical, velocity] :
       f.Filter<Controller, Character, sim::Transform2D, sim::Transform2DVertical, Velocity>()) {
    CharacterFilter c{e, controller, character, transform, vertical, velocity, f.TryGet<Bot>(e)};
    // All characters of a match share the behaviour the first one names.
    if (behaviour == nullptr) behaviour = &BehaviourOf(*character, e);
    // The behaviour goes first, so on the hand-over tick the character has already moved before
    // control changes.
    behaviour->Update(f, c);
    PlayerConnectivity(f, c);
  }
}

void CharacterSystem::PlayerConnectivity(sim::Frame& f, CharacterFilter& c) const {
  const PlayerLink* link = f.TryGet<PlayerLink>(c.entity);
  if (link == nullptr || !GameSystem::GetGameStateRound(f)) return;
  CheckForLateJoinPlayers(f, *link, c);
  if (!match_.config.IsPrivateMatch) CheckforAFKPlayers(f, *link, c);
}

void CharacterSystem::CheckForLateJoinPlayers(sim::Frame& f, const PlayerLink& link, CharacterFilter& c) {
  // A human who already took over is never handed the character again.
  if (link.Ready) return;
  sim::FP& timer = c.character->LateJoinTimer;
  if (timer > sim::fp::Zero) timer -= f.DeltaTime();
  // Tested after the subtraction, so the hand-over falls on the very tick the timer runs out: a
  // raw 48 less a step of 1092 is -1044. A timer that starts at zero hands over at once.
  if (timer <= sim::fp::Zero) {
    GameSystem::StartControllingCharacter(f, link.Player);
    timer = sim::fp::Zero;
  }
}

void CharacterSystem::CheckforAFKPlayers(sim::Frame& f, const PlayerLink& link, CharacterFilter& c) {
  const InputData& input = c.Input();
  const bool active = input.MoveDirection != sim::FPVector2::Zero() ||
                      input.KickDirection != sim::FPVector2::Zero() || input.Dash.IsDown();
  sim::FP& idle = c.character->DisconnectedTicks;
  // A single active tick clears the count, so someone who returns after a warning can be warned
  // again.
  idle = active ? sim::fp::Zero : idle + sim::fp::One;
  // Exact matches, so each fires once; the count goes on growing after.
  if (idle == kWarnIdleTicks) events::WarnPlayerAFK(f, c.entity, link.Player);
  if (idle == kDropIdleTicks) events::DisconnectPlayerAFK(f, c.entity, link.Player);
}

void CharacterSystem::SwitchCharacterState(sim::Frame& f, sim::EntityRef entity, ECharacterState state) {
  CharacterFilter c;
  // The build must succeed before BehaviourOf is called, which would throw for a character without
  // a behaviour.
  if (!CharacterFilter::TryBuild(f, entity, c)) return;
  BehaviourOf(*c.character, entity).SwitchState(f, c, state);
}

void CharacterSystem::OnAdded(sim::Frame& f, sim::EntityRef, Character& character) {
  // A copied handle would share another character's list: each gets its own.
  character.tackleTargets = f.AllocateList<sim::EntityRef>(kTackleTargetCapacity);
}

void CharacterSystem::OnRemoved(sim::Frame& f, sim::EntityRef, Character& character) {
  // Returns the list from OnAdded to the frame's heap; without this it would stay allocated after
  // the component is gone.
  f.FreeList(character.tackleTargets);
}

}  // namespace ts
