// TeamSystem: two teams of three numbered slots in the TeamManager, and a
// TeamLink on every member naming its slot.
#include "simulation/match/team_system.h"

#include <string_view>

#include "simulation/events/events.h"
#include "simulation/events/signals.h"

namespace ts {
namespace {

constexpr int32_t kTeamSlots = 3;

// Takes the entity out of the team's slots, moving the members behind it up
// one slot so that the occupied slots stay 0 .. entityCount - 1. False when
// the entity holds no slot of the team.
bool LeaveSlots(TeamData& team, sim::EntityRef entity) {
  const int32_t count = team.entityCount;
  for (int32_t slot = 0; slot < count; ++slot) {
    if (team.entities[slot] != entity) continue;
    for (int32_t next = slot + 1; next < count; ++next) team.entities[next - 1] = team.entities[next];
    team.entities[count - 1] = sim::EntityRef::None();
    team.entityCount = count - 1;
    return true;
  }
  return false;
}

void RaiseRemoved(sim::Frame& f, sim::EntityRef entity, int32_t team) {
  signals::OnEntityRemovedFromTeam(f, entity, team);
  events::OnEntityRemovedFromTeam(f, entity, team);
}

const TeamData* TeamOf(const sim::Frame& f, int32_t team) {
  if (!TeamSystem::IsTeamIndex(team)) return nullptr;
  const TeamManager* manager = Reading(f).TryGetSingleton<TeamManager>();
  return manager != nullptr ? &manager->teams[team] : nullptr;
}

}  // namespace

// ---- Queries

TeamManager& TeamSystem::GetTeamManager(sim::Frame& f) { return f.GetSingleton<TeamManager>(); }
const TeamManager& TeamSystem::GetTeamManager(const sim::Frame& f) { return Reading(f).GetSingleton<TeamManager>(); }

sim::EntityRef TeamManager::GetTeamMate(const sim::Frame&, sim::EntityRef, const TeamLink& link, bool firstMate) const {
  if (!TeamSystem::IsTeamIndex(link.team) || link.index < 0 || link.index >= kTeamSlots) return sim::EntityRef::None();
  return teams[link.team].entities[(link.index + (firstMate ? 2 : 1)) % kTeamSlots];
}

sim::EntityRef TeamManager::GetEnemy(const sim::Frame&, sim::EntityRef, const TeamLink& link, int32_t slot) const {
  if (!TeamSystem::IsTeamIndex(link.team) || slot < 0 || slot >= kTeamSlots) return sim::EntityRef::None();
  return teams[1 - link.team].entities[slot];
}

int32_t TeamSystem::GetRandomTeamIndex(sim::Frame& f) {
  const int32_t team = f.Random().Next(0, 2);
  return GetPlayersInTeam(f, team) >= kTeamSlots ? 1 - team : team;
}

int32_t TeamSystem::GetPlayersInTeam(const sim::Frame& f, int32_t team) {
  const TeamData* data = TeamOf(f, team);
  if (data == nullptr) return 0;
  int32_t humans = 0;
  for (int32_t slot = 0; slot < data->entityCount; ++slot)
    if (f.Has<PlayerLink>(data->entities[slot])) ++humans;
  return humans;
}

int32_t TeamSystem::GetTeamIndexWithFewestEntities(sim::Frame& f) {
  const TeamManager& manager = GetTeamManager(f);
  const int32_t red = manager.teams[0].entityCount;
  const int32_t blue = manager.teams[1].entityCount;
  if (blue < red) return 1;
  if (blue == red) return f.Random().Next(0, 2);
  return 0;
}

int32_t TeamSystem::TryGetIndexOfEntityInTeam(const sim::Frame& f, sim::EntityRef entity, int32_t) {
  const TeamLink* link = f.TryGet<TeamLink>(entity);
  return link != nullptr ? link->index : -1;
}

int32_t TeamSystem::GetTeamIndexOfEntity(const sim::Frame& f, sim::EntityRef entity) {
  const TeamLink* link = f.TryGet<TeamLink>(entity);
  return link != nullptr ? link->team : -1;
}

bool TeamSystem::AreOnSameTeam(const sim::Frame& f, sim::EntityRef a, sim::EntityRef b) {
  const TeamLink* la = f.TryGet<TeamLink>(a);
  const TeamLink* lb = f.TryGet<TeamLink>(b);
  return la != nullptr && lb != nullptr && la->team == lb->team;
}

bool TeamSystem::IsOnTeam(const sim::Frame& f, sim::EntityRef entity, int32_t team) {
  const TeamLink* link = f.TryGet<TeamLink>(entity);
  return link != nullptr && link->team == team;
}

// ---- Changes

void TeamSystem::RefreshTeamLinks(sim::Frame& f) {
  TeamManager& manager = GetTeamManager(f);
  for (int32_t team = 0; team < 2; ++team) {
    const TeamData& data = manager.teams[team];
    for (int32_t slot = 0; slot < data.entityCount; ++slot)
      if (TeamLink* link = f.TryGet<TeamLink>(data.entities[slot])) *link = TeamLink{slot, team};
  }
}

void TeamSystem::ResetTeams(sim::Frame& f) {
  TeamManager& manager = GetTeamManager(f);
  for (int32_t team = 0; team < 2; ++team) {
    TeamData& data = manager.teams[team];
    for (int32_t slot = 0; slot < data.entityCount; ++slot) {
      const sim::EntityRef member = data.entities[slot];
      f.Remove<TeamLink>(member);
      RaiseRemoved(f, member, team);
      data.entities[slot] = sim::EntityRef::None();
    }
    data.entityCount = 0;
  }
}

void TeamSystem::SetTeamNameByIndex(sim::Frame& f, std::string_view name, int32_t team) {
  if (!IsTeamIndex(team)) return;  // a peer's index other than 0 or 1 changes nothing
  TeamName& stored = GetTeamManager(f).teams[team].teamName;
  stored.Set(name);
  events::OnSetTeamNameProcessed(f, team, stored);
}

void TeamSystem::AddEntityToTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) {
  TeamManager* manager = f.TryGetSingleton<TeamManager>();
  if (manager == nullptr || !IsTeamIndex(team) || !f.Exists(entity)) return;
  TeamData& joined = manager->teams[team];
  if (joined.entityCount >= kTeamSlots) return;

  TeamLink* link = f.TryGet<TeamLink>(entity);
  if (link != nullptr) {
    if (link->team == team) return;
    // A change of team keeps the entity's TeamLink and leaves the old team first.
    const int32_t oldTeam = link->team;
    if (IsTeamIndex(oldTeam) && LeaveSlots(manager->teams[oldTeam], entity)) RaiseRemoved(f, entity, oldTeam);
    link = f.TryGet<TeamLink>(entity);  // a handler of the removal may have taken it
  }
  if (link == nullptr) link = f.Add<TeamLink>(entity);

  const int32_t slot = joined.entityCount;
  joined.entities[slot] = entity;
  *link = TeamLink{slot, team};
  joined.entityCount = slot + 1;
  RefreshTeamLinks(f);

  signals::OnEntityAddedToTeam(f, entity, team);
  events::OnEntityAddedToTeam(f, entity, team);
}

void TeamSystem::RemoveEntityFromTeam(sim::Frame& f, sim::EntityRef entity) {
  TeamManager* manager = f.TryGetSingleton<TeamManager>();
  const TeamLink* link = f.TryGet<TeamLink>(entity);
  if (manager == nullptr || link == nullptr || !IsTeamIndex(link->team)) return;
  const int32_t team = link->team;
  if (!LeaveSlots(manager->teams[team], entity)) return;
  RefreshTeamLinks(f);
  f.Remove<TeamLink>(entity);
  RaiseRemoved(f, entity, team);
}

void TeamSystem::OnAdded(sim::Frame&, sim::EntityRef, TeamManager& manager) {
  manager = TeamManager{};
  manager.teams[0].teamName.Set("Red");
  manager.teams[1].teamName.Set("Blue");
}

void TeamSystem::OnRemoved(sim::Frame&, sim::EntityRef, TeamManager& manager) { manager = TeamManager{}; }

}  // namespace ts
