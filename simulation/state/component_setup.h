// Registration of the match's 36 component types and the capacities of the
// match frame.
//
// The game registers its types after the platform's three, always in this
// order, which fixes each type index (position from the game's first type):
//    0 AIBlackboard*       9 Character        18 StateMachineAgent*  27 Score
//    1 Abilities          10 Combo            19 Health              28 SpawnPoint
//    2 BehaviourTreeAgent* 11 Controller      20 Hook                29 TeamLink
//    3 Backboard          12 Deployable       21 Kick                30 TeamManager
//    4 Ball               13 FieldColor       22 MatchEvents         31 Training
//    5 BallManager        14 GoalPlannerAgent* 23 Modifiers          32 UtilityAgent*
//    6 Banana             15 Game             24 OnFire              33 Velocity
//    7 Bot                16 Goal             25 OnFires             34 Waypoint
//    8 Brick              17 Goals            26 PlayerLink          35 WaypointManager
// (* the bot toolkit's). BallManager, Game, Goals, OnFires, TeamManager,
// Training and WaypointManager are singletons. When a component that owns a
// heap collection is removed (Character, Game, MatchEvents, Modifiers,
// OnFires, Training, WaypointManager), its removal callback clears the heap
// reference; the owning system frees the collection on the removal notice,
// which comes first, and allocates it when the component is added. The
// toolkit's blackboard releases its own entries.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/sim/component.h"
#include "platform/sim/entity.h"
#include "platform/sim/frame.h"
#include "simulation/state/components.h"

namespace ts {

inline constexpr int kGameComponentCount = 36;
// The type index of the game's first component type.
inline constexpr sim::ComponentTypeId kFirstGameComponent = sim::kPlatformComponentCount;

// Registers the 36 types in their order. The registry must hold only the
// platform's types.
void RegisterComponents(sim::ComponentRegistry& registry);
// A registry with the platform's types and the game's.
sim::ComponentRegistry MakeComponentRegistry();

// The game's own frame globals.
struct GameGlobals {
  sim::EntityRef gameEntity;  // carries the singletons; set when the match starts
};
static_assert(sim::FrameData<GameGlobals>);

inline GameGlobals& Globals(sim::Frame& f) { return f.GameGlobals<GameGlobals>(); }
inline const GameGlobals& Globals(const sim::Frame& f) { return f.GameGlobals<GameGlobals>(); }

// Which extra gameplay features a match enables. An ordinary match enables
// none; a match that does sizes its frame from these options, which every
// device of the match starts with.
struct MatchFrameOptions {
  bool abilities = false;
  bool hook = false;
  bool items = false;  // bricks, bananas and placed items
  bool modifiers = false;
  bool health = false;
  bool fieldColor = false;
  bool matchEvents = false;
  bool combos = false;
  // Room on top of what the features above add.
  int32_t extraEntities = 0;
  uint32_t extraHeapBytes = 0;
};

// Capacities of an ordinary match: 3 against 3 (room for 8 characters), the
// ball, the game entity, the map's goals, backboards and spawn points, and a
// tutorial's waypoints.
inline constexpr int32_t kMaxCharacters = 8;
inline constexpr int32_t kMatchEntities = 48;
inline constexpr uint32_t kMatchHeapBytes = 10 * 1024;
// Entities a match makes beside its map's and the placed ones: the
// characters, the ball and the one replacing it, the game entity and the
// physics state.
inline constexpr int32_t kMatchOwnEntities = kMaxCharacters + 4;

// Items that the ability slots keep on the field at once, per character and
// slot, for the shipped kinds (extras_content_test checks them against the
// authored cooldowns and lives): a brick flies 0.6 s of a 4 s cooldown; a
// banana peel lies 10 s of a 5 s cooldown, so two lie while a third flies;
// a jump pad or shield wall stands 8 or 6 s of a 10 s cooldown, and the next
// may be carried while the last is being removed.
inline constexpr int32_t kAbilitySlots = 2;
inline constexpr int32_t kBricksPerSlot = 1;
inline constexpr int32_t kBananasPerSlot = 3;
inline constexpr int32_t kPlacedItemsPerSlot = 2;
// Mines wait to be touched however long a match lasts: the field keeps this
// many, and removes its oldest untouched mine to drop one more.
inline constexpr int32_t kMaxFieldMines = 16;

sim::FrameConfig MatchFrameConfig(const MatchFrameOptions& options = {});
std::shared_ptr<const sim::FrameLayout> MatchFrameLayout(const MatchFrameOptions& options = {});

}  // namespace ts
