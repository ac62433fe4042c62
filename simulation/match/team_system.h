#pragma once

#include <string_view>

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

// Two teams of three numbered slots in the TeamManager; every member has a
// TeamLink naming its slot. Team indices are 0 (red) and 1 (blue): every
// operation given another index changes nothing and answers 0, false or -1.
class TeamSystem : public sim::System, public TeamSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  TeamSystem() : System("TeamSystem") {}

  static constexpr bool IsTeamIndex(int32_t team) { return team == 0 || team == 1; }

  static TeamManager& GetTeamManager(sim::Frame& f);
  static const TeamManager& GetTeamManager(const sim::Frame& f);
  // A random team; the other one when it already has three humans.
  static int32_t GetRandomTeamIndex(sim::Frame& f);
  // Members with a PlayerLink (humans, also those still joining).
  static int32_t GetPlayersInTeam(const sim::Frame& f, int32_t team);
  // The team with fewer members; a random one when they have as many.
  static int32_t GetTeamIndexWithFewestEntities(sim::Frame& f);
  // Rewrites every member's TeamLink from the slots.
  static void RefreshTeamLinks(sim::Frame& f);
  // Empties both teams, raising "removed" for each member.
  static void ResetTeams(sim::Frame& f);
  // Stores the name, cut to 16 bytes of whole characters, and raises
  // EventOnSetTeamNameProcessed with what was stored.
  static void SetTeamNameByIndex(sim::Frame& f, std::string_view name, int32_t team);
  // The entity's slot, or -1 without a TeamLink; `team` is not consulted.
  static int32_t TryGetIndexOfEntityInTeam(const sim::Frame& f, sim::EntityRef entity, int32_t team);
  // The entity's team, or -1 without a TeamLink.
  static int32_t GetTeamIndexOfEntity(const sim::Frame& f, sim::EntityRef entity);
  static bool AreOnSameTeam(const sim::Frame& f, sim::EntityRef a, sim::EntityRef b);
  static bool IsOnTeam(const sim::Frame& f, sim::EntityRef entity, int32_t team);

  void AddEntityToTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) override;
  void RemoveEntityFromTeam(sim::Frame& f, sim::EntityRef entity) override;
  void OnAdded(sim::Frame& f, sim::EntityRef entity, TeamManager& manager) override;
  void OnRemoved(sim::Frame& f, sim::EntityRef entity, TeamManager& manager) override;
};

}  // namespace ts
