// Map::Validate: what the match's rules read of a map, checked when content
// loads, so that a valid match never meets a broken pitch mid-tick.
#include <array>
#include <bit>
#include <map>
#include <string>
#include <utility>

#include "platform/sim/asset_db.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/layer_table.h"
#include "platform/sim/platform_prototypes.h"
#include "simulation/map/map.h"
#include "simulation/map/prototypes.h"

namespace ts {
namespace {

// Slots run from 0 to 2 and teams from 0 to 1, so the highest number is 2 + 1 x 3 = 5.
constexpr int32_t kCharacterSpawnPoints = 6;  // slot + team x 3
constexpr int32_t kBallSpawnPoints = 3;

// Gives null when the set lacks the component and also when its prototype is not a P, since a
// dynamic_cast of null is null. Callers must test the result.
template <class P>
const P* Find(const sim::ComponentPrototypeSet& set, const char* component) {
  return dynamic_cast<const P*>(set.Find(component));
}

// The number of the lowest layer set: bits 0b100 give 2, and 0b110 gives 1. An empty mask is
// tested first because countr_zero(0) returns the width of the type, which would look like a layer
// number.
int LayerOf(const sim::LayerMask& mask) { return mask.bits != 0 ? std::countr_zero(mask.bits) : -1; }

// Reports every problem it meets instead of stopping at the first. The first pass over the
// entities fills spawns_, scoringTeams_ and goalLayers_, which the later steps read. Nothing
// clears them, so an object serves for one Run: a second would report each spawn point as a repeat
// of itself. The map and the validation are held by reference and must outlive it.
class MapCheck {
 public:
  MapCheck(const Map& map, sim::AssetValidation& v) : map_(map), v_(v) {
    const sim::LayerTable* layers = v.Assets().Layers();
    arenaLayer_ = layers != nullptr ? layers->LayerIndex("Arena") : -1;
  }

  void Run() {
    // Equal edges are refused too: a minimum y of 35 with a maximum y of 35 leaves no height.
    if (map_.ballBoundsMin.x >= map_.ballBoundsMax.x || map_.ballBoundsMin.y >= map_.ballBoundsMax.y)
      v_.Fail("ballBoundsMax", "must lie above ballBoundsMin on both axes");
    for (size_t i = 0; i < map_.colliders.size(); ++i) CheckCollider(i);
    for (size_t i = 0; i < map_.entities.size(); ++i) {
      CheckMapEntityIds(i);
      CheckSpawnPoint(i);
      CheckGoal(i);
    }
    // Areas and boards are held against every goal's layer, so they come after.
    for (size_t i = 0; i < map_.entities.size(); ++i) CheckAreaOrBoard(i);
    CheckCompleteness();
  }

 private:
  static std::string Entity(size_t i) { return "entities[" + std::to_string(i) + "]"; }
  static std::string At(size_t i, const char* component) { return Entity(i) + ".components." + component; }
  const sim::ComponentPrototypeSet& Components(size_t i) const { return map_.entities[i].components; }

  // Falls back to the bare number when there is no table or the layer lies outside it. The test
  // for a negative layer must come before the cast, which would turn -1 into a huge index.
  std::string LayerName(int layer) const {
    const sim::LayerTable* layers = v_.Assets().Layers();
    if (layers != nullptr && layer >= 0 && static_cast<size_t>(layer) < layers->layers.size()) {
      return "'" + layers->layers[static_cast<size_t>(layer)] + "'";
    }
    return std::to_string(layer);
  }

  // Only the size that the shape uses is checked: the radius for a circle, the half extents for a
  // box. The layer count fails for an empty mask as well as for two layers.
  void CheckCollider(size_t i) {
    const MapCollider& c = map_.colliders[i];
    const std::string at = "colliders[" + std::to_string(i) + "]";
    if (std::popcount(c.layer.bits) != 1) v_.Fail(at + ".layer", "must name exactly one layer");
    if (c.shape == sim::ColliderShape::Circle && c.radius <= sim::FP{}) {
      v_.Fail(at + ".radius", "must be above 0 for a circle");
    }
    if (c.shape == sim::ColliderShape::Box && (c.halfExtents.x <= sim::FP{} || c.halfExtents.y <= sim::FP{})) {
      v_.Fail(at + ".halfExtents", "must be above 0 on both axes for a box");
    }
  }

  // Ids count from 1, so with 15 entities 15 is the last one accepted and 16 fails. Ids of 0 or
  // below are not looked at here. Only component prototypes that also implement MapEntityLinks
  // hold such ids; the cast skips the rest.
  void CheckMapEntityIds(size_t i) {
    const size_t count = map_.entities.size();
    for (const auto& component : Components(i).Components()) {
      const auto* links = dynamic_cast<const MapEntityLinks*>(component.get());
      if (links == nullptr) continue;
      links->ForEachMapEntityId([&](const std::string& field, MapEntityId id) {
        if (id > 0 && static_cast<size_t>(id) > count) {
          v_.Fail(At(i, component->Name().c_str()) + "." + field,
                  "refers to map entity " + std::to_string(id) + ", but the map has " + std::to_string(count) +
                      " entities");
        }
      });
    }
  }

  // A number past the limit is still recorded, but it fills no expected place: numbering character
  // spawn 5 as 6 gives an error here and a missing spawn point 5 from CheckCompleteness.
  void CheckSpawnPoint(size_t i) {
    const auto* spawn = Find<SpawnPoint_Prototype>(Components(i), SpawnPoint::kTypeName);
    if (spawn == nullptr) return;
    const bool ball = ESpawnPointType(spawn->type) == ESpawnPointType::Ball;
    const char* kind = ball ? "ball" : "character";
    const int32_t limit = ball ? kBallSpawnPoints : kCharacterSpawnPoints;
    if (spawn->index >= limit) {
      v_.Fail(At(i, SpawnPoint::kTypeName) + ".index",
              "is " + std::to_string(spawn->index) + ", but " + kind + " spawn points are numbered 0 to " +
                  std::to_string(limit - 1) + (ball ? "" : " (slot + team x 3)"));
    }
    // The type is part of the key, so ball spawn 1 and character spawn 1 do not clash. The first
    // entity keeps the key, and each later repeat is reported against it.
    const auto key = std::make_pair(spawn->type.Value, spawn->index);
    if (const auto seen = spawns_.find(key); seen != spawns_.end()) {
      v_.Fail(At(i, SpawnPoint::kTypeName), std::string("repeats ") + kind + " spawn point " +
                                                std::to_string(spawn->index) + " of " + Entity(seen->second));
    } else {
      spawns_.emplace(key, i);
    }
    const auto* place = Find<sim::Transform2D_Prototype>(Components(i), "Transform2D");
    if (place == nullptr) {
      v_.Fail(Entity(i) + ".components", std::string("holds a ") + kind + " spawn point without a Transform2D to place it");
    } else if (ball && !map_.BallInBounds(place->position)) {
      v_.Fail(At(i, "Transform2D") + ".position", "puts ball spawn point " + std::to_string(spawn->index) +
                                                       " outside the ball bounds: the ball would leave the field there");
    }
    if (ball) {
      const auto* vertical = Find<sim::Transform2DVertical_Prototype>(Components(i), "Transform2DVertical");
      // A missing component counts as lying on the ground. The error then goes to the entity's
      // components, as there is no position field to point at.
      if (vertical == nullptr || vertical->position <= sim::FP{}) {
        v_.Fail(vertical == nullptr ? Entity(i) + ".components" : At(i, "Transform2DVertical") + ".position",
                "puts ball spawn point " + std::to_string(spawn->index) +
                    " on the ground; it must lie above it, or the kick-off pop-up cannot lift the ball");
      }
    }
  }

  void CheckGoal(size_t i) {
    const auto* goal = Find<Goal_Prototype>(Components(i), Goal::kTypeName);
    if (goal == nullptr) return;
    const int32_t scoring = goal->scoringTeam;
    // Recorded before the other checks, so a goal with a wrong link or collider is not reported as
    // missing too. The range test guards the two-element array.
    if (scoring == 0 || scoring == 1) scoringTeams_[static_cast<size_t>(scoring)] = true;
    // Swaps the teams: 0 gives 1, and 1 gives 0.
    const int32_t defending = 1 - scoring;
    const auto* link = Find<TeamLink_Prototype>(Components(i), TeamLink::kTypeName);
    if (link == nullptr) {
      v_.Fail(Entity(i) + ".components", "holds a goal without a TeamLink; it needs one naming the defending team " +
                                             std::to_string(defending));
    } else if (link->team != defending) {
      v_.Fail(At(i, TeamLink::kTypeName) + ".team",
              "is " + std::to_string(link->team) + ", but the goal scores for team " + std::to_string(scoring) +
                  ", so team " + std::to_string(defending) + " defends it");
    }
    if (Components(i).Find("Transform2D") == nullptr) {
      v_.Fail(Entity(i) + ".components", "holds a goal without a Transform2D to place it");
    }
    const auto* collider = Find<sim::PhysicsCollider2D_Prototype>(Components(i), "PhysicsCollider2D");
    // Leaves here because the layer checks below read the collider, and a solid one must not add
    // its layer to the goal layers.
    if (collider == nullptr || !collider->isTrigger) {
      v_.Fail(Entity(i) + ".components", "holds a goal without a trigger collider for the ball to enter");
      return;
    }
    const int layer = LayerOf(collider->layer);
    // Adds the whole mask, not just its lowest layer, so areas and boards are held against each
    // layer a goal names.
    goalLayers_.bits |= collider->layer.bits;
    // Both values can be -1, for an empty mask and for an absent layer table; the first test keeps
    // those from matching.
    if (layer >= 0 && layer == arenaLayer_) {
      v_.Fail(At(i, "PhysicsCollider2D") + ".layer",
              "is the arena's layer: the ball would bounce off the goal mouth instead of entering it");
    }
  }

  // A goal area is a TeamLink without a Goal; a backboard may be a trigger or solid.
  void CheckAreaOrBoard(size_t i) {
    const sim::ComponentPrototypeSet& set = Components(i);
    // An entity with a TeamLink and a Backboard but no Goal is both an area and a board: it gets
    // both sets of checks, and the layer messages call it a goal area.
    const bool area = set.Find(TeamLink::kTypeName) != nullptr && set.Find(Goal::kTypeName) == nullptr;
    const bool board = set.Find(Backboard::kTypeName) != nullptr;
    const auto* collider = Find<sim::PhysicsCollider2D_Prototype>(set, "PhysicsCollider2D");
    if ((!area && !board) || collider == nullptr) return;
    if (area && !collider->isTrigger) {
      v_.Fail(At(i, "PhysicsCollider2D") + ".isTrigger", "must be true: a goal area is a trigger zone");
    }
    if (!collider->isTrigger) return;  // a solid board belongs to the arena
    if (board) CheckBoardFacing(i);
    const char* what = area ? "a goal area" : "a backboard trigger";
    const int layer = LayerOf(collider->layer);
    if (goalLayers_.Contains(layer)) {
      v_.Fail(At(i, "PhysicsCollider2D") + ".layer", "puts " + std::string(what) + " on " + LayerName(layer) +
                                                         ", a goal's layer: a ball in it would count as a shot on goal");
    } else if (layer >= 0 && layer == arenaLayer_) {
      v_.Fail(At(i, "PhysicsCollider2D") + ".layer",
              "puts " + std::string(what) + " on the arena's layer: the ball would bounce off it");
    }
  }

  // The trigger bounce turns the ball back along x only, so a trigger board
  // must face straight along +x or -x.
  void CheckBoardFacing(size_t i) {
    const auto* at = Find<sim::Transform2D_Prototype>(Components(i), "Transform2D");
    const sim::FP rotation = at != nullptr ? at->rotation : sim::FP{};
    // The y of the direction is the sine of the angle, and its raw fixed-point value must be
    // exactly 0. Rotation 3 is close to pi, but its sine is about 0.14, so it fails.
    if (sim::FromAngle(rotation).y.raw != 0) {
      v_.Fail(at != nullptr ? At(i, "Transform2D") + ".rotation" : Entity(i) + ".components",
              "turns a backboard trigger off the x axis: it must face +x (rotation 0) or -x (rotation pi)");
    }
  }

  // Must run last, when every goal and spawn point has been recorded. Each gap gets its own error:
  // a map without entities gets 2 for goals, 6 for character spawns and 3 for ball spawns.
  void CheckCompleteness() {
    for (size_t team = 0; team < scoringTeams_.size(); ++team) {
      if (!scoringTeams_[team]) v_.Fail("entities", "has no goal that scores for team " + std::to_string(team));
    }
    const std::pair<ESpawnPointType, int32_t> kinds[] = {{ESpawnPointType::Character, kCharacterSpawnPoints},
                                                         {ESpawnPointType::Ball, kBallSpawnPoints}};
    for (const auto& [type, count] : kinds) {
      for (int32_t index = 0; index < count; ++index) {
        // The number of the type must be the one CheckSpawnPoint stored from the prototype, or no
        // spawn point would be found.
        if (!spawns_.contains({static_cast<int32_t>(type), index})) {
          v_.Fail("entities", std::string("has no ") + (type == ESpawnPointType::Ball ? "ball" : "character") +
                                  " spawn point " + std::to_string(index));
        }
      }
    }
  }

  const Map& map_;
  sim::AssetValidation& v_;
  int arenaLayer_ = -1;
  std::map<std::pair<int32_t, int32_t>, size_t> spawns_;  // (type, index) -> entity
  std::array<bool, 2> scoringTeams_ = {};
  // Union of the layers of all trigger goals, complete only after the first pass over the
  // entities.
  sim::LayerMask goalLayers_;
};

}  // namespace

void Map::Validate(sim::AssetValidation& v) const { MapCheck(*this, v).Run(); }

}  // namespace ts
