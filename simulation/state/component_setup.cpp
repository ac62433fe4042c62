#include "simulation/state/component_setup.h"

#include <stdexcept>

#include "platform/bots/agent.h"
#include "platform/bots/components.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/physics_pairs.h"
#include "platform/sim/transform.h"
#include "simulation/state/input.h"

namespace ts {
namespace {

// The removal callback of a component owning one heap collection: clears
// the reference (the owning system has freed the collection by now).
template <class T, auto Member>
void ClearHeapReference(sim::Frame&, sim::EntityRef, void* component) {
  static_cast<T*>(component)->*Member = {};
}

template <class T, auto Member>
sim::ComponentOptions OwnsHeap(bool singleton = false) {
  return {.singleton = singleton, .onRemoved = &ClearHeapReference<T, Member>};
}

constexpr sim::ComponentOptions kSingleton{.singleton = true};

}  // namespace

void RegisterComponents(sim::ComponentRegistry& r) {
  if (r.Count() != kFirstGameComponent)
    throw std::logic_error("the game's components go right after the platform's");
  r.Register<bots::AIBlackboard>("AIBlackboard", bots::BlackboardOptions());
  r.Register<Abilities>(Abilities::kTypeName);
  r.Register<bots::BehaviourTreeAgent>("BehaviourTreeAgent");
  r.Register<Backboard>(Backboard::kTypeName);
  r.Register<Ball>(Ball::kTypeName);
  r.Register<BallManager>(BallManager::kTypeName, kSingleton);
  r.Register<Banana>(Banana::kTypeName);
  r.Register<Bot>(Bot::kTypeName);
  r.Register<Brick>(Brick::kTypeName);
  r.Register<Character>(Character::kTypeName, OwnsHeap<Character, &Character::tackleTargets>());
  r.Register<Combo>(Combo::kTypeName);
  r.Register<Controller>(Controller::kTypeName);
  r.Register<Deployable>(Deployable::kTypeName);
  r.Register<FieldColor>(FieldColor::kTypeName);
  r.Register<bots::GoalPlannerAgent>("GoalPlannerAgent");
  r.Register<Game>(Game::kTypeName, OwnsHeap<Game, &Game::Players>(true));
  r.Register<Goal>(Goal::kTypeName);
  r.Register<Goals>(Goals::kTypeName, kSingleton);
  r.Register<bots::StateMachineAgent>("StateMachineAgent");
  r.Register<Health>(Health::kTypeName);
  r.Register<Hook>(Hook::kTypeName);
  r.Register<Kick>(Kick::kTypeName);
  r.Register<MatchEvents>(MatchEvents::kTypeName, OwnsHeap<MatchEvents, &MatchEvents::matchEvents>());
  r.Register<Modifiers>(Modifiers::kTypeName, OwnsHeap<Modifiers, &Modifiers::categoriesRef>());
  r.Register<OnFire>(OnFire::kTypeName);
  r.Register<OnFires>(OnFires::kTypeName, OwnsHeap<OnFires, &OnFires::onFires>(true));
  r.Register<PlayerLink>(PlayerLink::kTypeName);
  r.Register<Score>(Score::kTypeName);
  r.Register<SpawnPoint>(SpawnPoint::kTypeName);
  r.Register<TeamLink>(TeamLink::kTypeName);
  r.Register<TeamManager>(TeamManager::kTypeName, kSingleton);
  r.Register<Training>(Training::kTypeName, OwnsHeap<Training, &Training::steps>(true));
  r.Register<bots::UtilityAgent>("UtilityAgent");
  r.Register<Velocity>(Velocity::kTypeName);
  r.Register<Waypoint>(Waypoint::kTypeName);
  r.Register<WaypointManager>(WaypointManager::kTypeName, OwnsHeap<WaypointManager, &WaypointManager::waypoints>(true));
}

sim::ComponentRegistry MakeComponentRegistry() {
  sim::ComponentRegistry r;
  RegisterComponents(r);
  return r;
}

sim::FrameConfig MatchFrameConfig(const MatchFrameOptions& o) {
  sim::FrameConfig c;
  c.heapBytes = kMatchHeapBytes + o.extraHeapBytes;
  c.inputBytes = sizeof(Input);
  c.gameGlobalsBytes = sizeof(GameGlobals);
  c.playerRecordBytes = 256;

  c.Capacity<Character>(kMaxCharacters)
      .Capacity<Controller>(kMaxCharacters)
      .Capacity<PlayerLink>(kMaxCharacters)
      // Characters, plus the map's two goals and two goal areas.
      .Capacity<TeamLink>(kMaxCharacters + 4)
      .Capacity<Bot>(kMaxCharacters)
      .Capacity<Score>(kMaxCharacters)
      .Capacity<OnFire>(kMaxCharacters)
      .Capacity<Kick>(kMaxCharacters)
      .Capacity<bots::AIBlackboard>(kMaxCharacters)
      .Capacity<bots::StateMachineAgent>(kMaxCharacters);
  // Two balls for the tick in which a new ball replaces the old one.
  c.Capacity<Ball>(2);
  c.Capacity<Goal>(4).Capacity<Backboard>(4).Capacity<SpawnPoint>(16).Capacity<Waypoint>(16);

  // The extra gameplay features, with the thrown and placed things (hooks,
  // items, mines) they bring as entities of their own.
  int32_t things = 0;
  if (o.abilities) c.Capacity<Abilities>(kMaxCharacters);
  if (o.hook) {
    c.Capacity<Hook>(kMaxCharacters);
    things += kMaxCharacters;
  }
  constexpr int32_t kItemSlots = kMaxCharacters * kAbilitySlots;
  int32_t placed = 0;
  if (o.items) {
    c.Capacity<Brick>(kItemSlots * kBricksPerSlot).Capacity<Banana>(kItemSlots * kBananasPerSlot);
    placed += kItemSlots * kPlacedItemsPerSlot;
    things += kItemSlots * (kBricksPerSlot + kBananasPerSlot);
  }
  if (o.fieldColor) {
    c.Capacity<FieldColor>(1);
    placed += kMaxFieldMines;
    // The mines drop on three spots, so they lie on each other: room for
    // every mine's trigger pairs with a third of the others, and a few more.
    c.heapBytes += kMaxFieldMines * (kMaxFieldMines / 3 + 4) * static_cast<uint32_t>(sizeof(sim::ColliderPair2D));
  }
  if (placed > 0) c.Capacity<Deployable>(placed);
  things += placed;
  if (o.modifiers) {
    // Every Modifiers component's dictionaries: its kinds (152 bytes) and, per
    // kind, its sources (488 bytes with all nine): room for two full kinds each.
    constexpr int32_t kModified = kMaxCharacters + 2;
    c.Capacity<Modifiers>(kModified);
    c.heapBytes += kModified * (152 + 2 * 488);
  }
  if (o.health) c.Capacity<Health>(kMaxCharacters);
  if (o.matchEvents) {
    c.Capacity<MatchEvents>(1);
    c.heapBytes += 1024;
  }
  if (o.combos) c.Capacity<Combo>(kMaxCharacters);

  // Everything stands somewhere; characters, the ball, goals, backboards and
  // waypoints (and the things) collide; characters, the ball and things move.
  c.entityCapacity = kMatchEntities + things + o.extraEntities;
  c.Capacity<sim::Transform2D>(c.entityCapacity)
      .Capacity<sim::Transform2DVertical>(24 + things)
      .Capacity<sim::PhysicsCollider2D>(40 + things)
      .Capacity<Velocity>(kMaxCharacters + 2 + things);
  return c;
}

std::shared_ptr<const sim::FrameLayout> MatchFrameLayout(const MatchFrameOptions& options) {
  return sim::FrameLayout::Create(MakeComponentRegistry(), MatchFrameConfig(options));
}

}  // namespace ts
