// Component types with prototypes for the prototype tests: plain values, a
// map entity reference, a heap list and a heap dictionary, and a singleton.
#pragma once

#include <memory>
#include <vector>

#include "platform/sim/asset_registry.h"
#include "platform/sim/component_prototype.h"
#include "platform/sim/frame.h"
#include "platform/sim/map_asset.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/transform.h"

namespace fixture {

using sim::operator""_fp;

struct Unit {
  sim::FP speed;
  int32_t team;
  int32_t unused;
  sim::EntityRef target;
};

// Holds references into the frame's heap, not the contents, so removing the component must also
// free both; MakeComponents registers the hook that does.
struct Roster {
  sim::FrameListRef<int32_t> numbers;
  sim::FrameDictionaryRef<int32_t, sim::FP> bonuses;
};

struct Referee {
  int32_t whistles;
  int32_t unused;
};

struct Unit_Prototype final : sim::ComponentPrototypeOf<Unit> {
  sim::FP speed = 1_fp;
  int32_t team = 0;
  int32_t target = 0;  // map entity id

  void VisitFields(sim::FieldVisitor& v) override {
    v.Field("speed", speed);
    // There are two teams: 0 and 1 pass, while -1 and 2 break the rule.
    v.Field("team", team, {.min = 0, .max = 1});
    v.Field("target", target, {.min = 0});
  }
  void Materialize(sim::Frame&, Unit& c, sim::MaterializeContext& ctx) const override {
    c.speed = speed;
    c.team = team;
    // The prototype stores a plain number because an EntityRef has meaning within a frame; the
    // context turns the map's id into such a reference.
    c.target = ctx.MapEntity(target);
  }
};

struct Bonus {
  int32_t key = 0;
  sim::FP value;
  void VisitFields(sim::FieldVisitor& v) {
    v.Field("key", key);
    v.Field("value", value);
  }
};

struct Roster_Prototype final : sim::ComponentPrototypeOf<Roster> {
  std::vector<int32_t> numbers;
  std::vector<Bonus> bonuses;

  void VisitFields(sim::FieldVisitor& v) override {
    v.Field("numbers", numbers);
    v.Field("bonuses", bonuses);
  }
  // Copies the prototype's vectors into containers on the frame's heap. The prototype itself stays
  // unchanged and can fill further components.
  void Materialize(sim::Frame& f, Roster& c, sim::MaterializeContext& ctx) const override {
    ctx.FillList(f, c.numbers, numbers);
    // Has to come before the loop, which looks the dictionary up through c.bonuses. It is given
    // the entry count: three bonuses pass 3.
    ctx.ReplaceDictionary(f, c.bonuses, static_cast<int32_t>(bonuses.size()));
    for (const Bonus& b : bonuses) f.Dictionary(c.bonuses).Set(b.key, b.value);
  }
};

struct Referee_Prototype final : sim::ComponentPrototypeOf<Referee> {
  int32_t whistles = 0;
  void VisitFields(sim::FieldVisitor& v) override { v.Field("whistles", whistles); }
  void Materialize(sim::Frame&, Referee& c, sim::MaterializeContext&) const override { c.whistles = whistles; }
};

inline sim::ComponentRegistry MakeComponents() {
  sim::ComponentRegistry r;
  r.Register<Unit>("Unit");
  // The hook receives the component as void*; the cast holds because the hook is registered for
  // Roster alone. Both containers are freed here, since dropping the references would leave their
  // blocks taken from the frame's heap.
  r.Register<Roster>("Roster", {.onRemoved = [](sim::Frame& f, sim::EntityRef, void* c) {
                                  auto* roster = static_cast<Roster*>(c);
                                  f.FreeList(roster->numbers);
                                  f.FreeDictionary(roster->bonuses);
                                }});
  r.Register<Referee>("Referee", {.singleton = true});
  return r;
}

// Up to 16 entities share a 4096-byte heap, and with a Roster capacity of 8 at most half of them
// can carry a Roster.
inline std::shared_ptr<const sim::FrameLayout> MakeLayout() {
  sim::FrameConfig c;
  c.entityCapacity = 16;
  c.heapBytes = 4096;
  c.Capacity<sim::Transform2D>(16).Capacity<sim::PhysicsCollider2D>(16).Capacity<Unit>(16).Capacity<Roster>(8);
  return sim::FrameLayout::Create(MakeComponents(), c);
}

// A map that is nothing but its entity table.
struct MapEntry {
  sim::ComponentPrototypeSet components;
  void VisitFields(sim::FieldVisitor& v) { v.Field("components", components); }
};

class Pitch final : public sim::MapAsset {
 public:
  std::vector<MapEntry> entities;

  size_t MapEntityCount() const override { return entities.size(); }
  // The index is not checked: i must be below MapEntityCount(). The reference points into
  // entities, so it does not survive a change that reallocates that vector.
  const sim::ComponentPrototypeSet& MapEntityPrototype(size_t i) const override { return entities[i].components; }
  void VisitFields(sim::FieldVisitor& v) override { v.Field("entities", entities); }
};

// The three component names are the same ones MakeComponents registers; Pitch is a map, so it goes
// in as an asset.
inline void RegisterFixturePrototypes(sim::AssetRegistry& registry) {
  registry.RegisterComponentPrototype<Unit_Prototype>("Unit");
  registry.RegisterComponentPrototype<Roster_Prototype>("Roster");
  registry.RegisterComponentPrototype<Referee_Prototype>("Referee");
  registry.RegisterAsset<Pitch>("Pitch");
}

}  // namespace fixture
