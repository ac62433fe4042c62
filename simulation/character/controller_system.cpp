/*
 * Gathers the ball and field data common to all bots, takes a snapshot of the six team slots, then
 * walks them in a fixed order and fills each Controller from a bot step or a player's input. One
 * AIContext serves the whole walk: its common part is set once per tick, and UpdateBot overwrites
 * the per-bot part before each state-machine step. An enabled bot takes precedence over a linked
 * player. Without a TeamManager no input is written.
 */
#include "simulation/character/controller_system.h"

#include "platform/bots/state_machine.h"
#include "platform/sim/sim_error.h"
#include "simulation/map/map.h"
#include "simulation/match/turfstorm_helper.h"
#include "simulation/state/input.h"

namespace ts {
namespace {

// An entity without a transform, an empty slot included, counts as standing at the origin, so a
// bot with a missing mate sees that mate at (0, 0).
sim::FPVector2 PositionOf(const sim::Frame& f, sim::EntityRef e) {
  const sim::Transform2D* t = f.TryGet<sim::Transform2D>(e);
  return t != nullptr ? t->position : sim::FPVector2{};
}

}  // namespace

void ControllerSystem::Update(sim::Frame& f) {
  AIContext context;
  if (const BallManager* balls = f.TryGetSingleton<BallManager>()) {
    context.BallEntity = balls->ballEntity;
    context.PositionBall = PositionOf(f, balls->ballEntity);
  }
  const TeamManager* teams = f.TryGetSingleton<TeamManager>();
  if (teams == nullptr) return;
  if (match_.assets != nullptr) {
    if (const Map* map = match_.assets->FindAsset<Map>(f.Globals().map)) {
      context.FieldCentre = map->botFieldCentre;
      context.GoalPointX = map->botGoalPointX;
    }
  }

  // Taken once, before any step: bots write only their own input.
  SlotEntities slots[2];
  SlotPositions positions[2];
  for (int32_t t = 0; t < 2; ++t)
    for (int32_t s = 0; s < 3; ++s) {
      slots[t][s] = teams->teams[t].entities[s];
      positions[t][s] = PositionOf(f, slots[t][s]);
    }

  for (int32_t t = 0; t < 2; ++t)
    for (int32_t s = 0; s < 3; ++s) {
      const sim::EntityRef e = slots[t][s];
      Bot* bot = f.TryGet<Bot>(e);
      if (bot != nullptr && bot->Enabled) {
        context.Bot = bot;
        // An enabled bot without a TeamLink gets no step, and does not fall through to the player
        // branch either.
        if (const TeamLink* link = f.TryGet<TeamLink>(e)) UpdateBot(f, e, context, *link, positions[t], slots[1 - t]);
      } else if (const PlayerLink* player = f.TryGet<PlayerLink>(e)) {
        UpdatePlayer(f, e, *player);
      }
    }
}

void ControllerSystem::UpdateBot(sim::Frame& f, sim::EntityRef e, AIContext& context, const TeamLink& link,
                                 const SlotPositions& own, const SlotEntities& enemies) const {
  // Update itself copes without assets; only a bot step needs them.
  if (match_.assets == nullptr) throw sim::SimError("ControllerSystem: the match has no asset set");
  Controller& controller = f.Get<Controller>(e);
  context.Bot = f.TryGet<Bot>(e);
  context.Character = f.TryGet<Character>(e);
  context.Transform = f.TryGet<sim::Transform2D>(e);
  context.Controller = &controller;
  context.Team = link.team;
  context.PositionSelf = PositionOf(f, e);
  // The mates are taken cyclically, so the index must be 0 to 2. Slot 0 gets slot 2 as A and slot
  // 1 as B; slot 1 gets slot 0 and slot 2.
  context.PositionMateA = own[(link.index + 2) % 3];
  context.PositionMateB = own[(link.index + 1) % 3];
  context.EnnemyEntityA = enemies[0];
  context.EnnemyEntityB = enemies[1];
  context.EnnemyEntityC = enemies[2];
  context.AttackDirection = TurfstormHelper::GetTeamAttackDirection(link.team);

  // A bot's record persists between ticks, so its buttons move on to this
  // tick here: a press a node made last tick is no longer "pressed now".
  InputData& input = controller.Input;
  input.Dash.current = f.Tick();
  input.Kick.current = f.Tick();
  input.Tackle.current = f.Tick();

  bots::Update(*match_.assets, f, e, f.DeltaTime(), context);

  // Done after the step because nodes may write any length; shorter directions stay as they are.
  input.MoveDirection = sim::ClampMagnitude(input.MoveDirection, sim::fp::One);
}

void ControllerSystem::UpdatePlayer(sim::Frame& f, sim::EntityRef e, const PlayerLink& link) {
  if (Controller* controller = f.TryGet<Controller>(e)) controller->Input = GetPlayerInput(f, link.Player).ToInputData();
}

}  // namespace ts
