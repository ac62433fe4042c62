// Map: the pitch as content authors it (the asset that RuntimeConfig.Map
// names). Two parts:
//
//  - colliders: the static colliders that belong to no entity, the walls and
//    the goal frames, each on one layer with an optional tag ("GoalTag" on a
//    goal's posts and net). The match hands them to the physics system;
//  - entities: the map entity table, the templates of the entities that come
//    with the map (goals, goal areas, backboards, spawn points), created by
//    the entity-prototype system before any game system starts. A prototype
//    refers to another entry by its map entity id, its position plus one.
//
// and the ball's bounds: a ball outside them has left the field and goes
// back to kick-off spot 0. They default to the ordinary pitch's.
//
// Validation holds a map to what the match's rules read of it; see Validate.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/layer_mask.h"
#include "platform/sim/map_asset.h"
#include "platform/sim/physics_shapes.h"

namespace ts {

struct MapCollider {
  sim::ColliderShape shape = sim::ColliderShape::Box;
  sim::FPVector2 position;
  sim::FP rotation;             // radians, counter-clockwise from +x
  sim::FP radius;               // circles
  sim::FPVector2 halfExtents;   // boxes
  sim::LayerMask layer;         // exactly one layer
  // Without a span the collider reaches from the ground to the sky.
  bool hasVerticalSpan = false;
  sim::FP bottom;
  sim::FP height;
  std::string tag;

  void VisitFields(sim::FieldVisitor& v);
  sim::StaticCollider2D ToStatic() const;
};

struct MapEntity {
  std::string name;  // for people reading the map; the match never reads it
  sim::ComponentPrototypeSet components;

  void VisitFields(sim::FieldVisitor& v);
};

class Map final : public sim::MapAsset {
 public:
  std::vector<MapCollider> colliders;
  std::vector<MapEntity> entities;
  // The ball stays on the field while x and y lie within these, both ends included.
  sim::FPVector2 ballBoundsMin{sim::FP::FromInt(-60), sim::FP::FromInt(-35)};
  sim::FPVector2 ballBoundsMax{sim::FP::FromInt(60), sim::FP::FromInt(35)};
  // The bots' field: its centre, and how far along x from it lie the goal
  // points they aim at and defend (the ordinary pitch's: the origin, 40).
  sim::FPVector2 botFieldCentre;
  sim::FP botGoalPointX = sim::FP::FromInt(40);

  bool BallInBounds(sim::FPVector2 p) const {
    return p.x >= ballBoundsMin.x && p.x <= ballBoundsMax.x && p.y >= ballBoundsMin.y && p.y <= ballBoundsMax.y;
  }

  size_t MapEntityCount() const override { return entities.size(); }
  const sim::ComponentPrototypeSet& MapEntityPrototype(size_t index) const override {
    return entities[index].components;
  }
  // The colliders as the physics system takes them, in map order.
  std::vector<sim::StaticCollider2D> StaticColliders() const;

  void VisitFields(sim::FieldVisitor& v) override;
  // Refuses a map that the match could not play on (map_validation.cpp):
  //  - a collider without exactly one layer, or with an empty shape;
  //  - a map entity id past the entity table;
  //  - a botGoalPointX not above 0 (the bots measure positions by it);
  //  - ball bounds that enclose nothing, or a ball spawn point outside them
  //    (the ball would go back to spot 0 at once, or forever);
  //  - spawn points: a number outside 0 to 5 (characters, slot + team x 3)
  //    or 0 to 2 (the ball), one number twice, one missing, one without a
  //    place, a ball spawn point not above the ground (the kick-off pop-up
  //    cannot lift a ball that rests on it);
  //  - goals: none scoring for a team; one without a trigger collider or a
  //    place, on the arena's layer, or without the TeamLink of its defending
  //    team (1 - scoringTeam);
  //  - goal areas (a TeamLink without a Goal) and backboard triggers that are
  //    not triggers (areas), or lie on a goal's layer or the arena's: the
  //    ball would count as a shot on goal there, or bounce off them;
  //  - backboard triggers that do not face straight along +x or -x (their
  //    bounce reverses x only).
  void Validate(sim::AssetValidation& v) const override;
};

}  // namespace ts
