#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

// Where a spawn point puts an entity: its place, rotation and vertical position.
struct SpawnLocation {
  sim::FPVector2 position;
  sim::FP rotation;
  sim::FP height;
};

// Puts entities on the map's spawn points: a character on point slot +
// team x 3 of the Character points, the ball on a Ball point.
class SpawnSystem : public sim::System, public SpawnSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  SpawnSystem() : System("SpawnSystem") {}

  // The first spawn point, in entity order, of that type and index.
  static bool TryGetSpawnPoint(const sim::Frame& f, ESpawnPointType type, int32_t index, sim::EntityRef& point);
  // The last spawn point of that type and index; all zero when there is none.
  static SpawnLocation GetSpawnLocationOrDefault(const sim::Frame& f, ESpawnPointType type, int32_t index);

  void RespawnEntity(sim::Frame& f, sim::EntityRef entity, int32_t spawnPointIndex) override;
  void RespawnAllPlayers(sim::Frame& f) override;
  void RespawnBall(sim::Frame& f) override;
};

}  // namespace ts
