/*
 * Gives throws their arithmetic and their effect on the world: the fraction flown, a place between
 * two points, an overlap test at a place, and the stun with its ball drop. It keeps no state, so
 * timers and hit lists stay with the caller.
 */
#include "simulation/extras/item_flight.h"

#include "platform/sim/physics_shapes.h"
#include "simulation/state/components.h"
#include "platform/sim/layer_table.h"
#include "simulation/events/signals.h"

namespace ts::items {

sim::FP FlightFraction(sim::FP timer, sim::FP duration) {
  return duration > sim::fp::Zero ? timer / duration : sim::fp::One;
}

sim::FPVector2 Lerp(sim::FPVector2 a, sim::FPVector2 b, sim::FP t) {
  const sim::FP k = sim::fp::Clamp01(t);
  return a + sim::FPVector2{(b.x - a.x) * k, (b.y - a.y) * k};
}

bool CircleMeets(const sim::Frame& f, const sim::AssetDB& assets, const sim::PhysicsCollider2D& collider,
                 sim::FPVector2 position, const char* layer, sim::EntityRef self, sim::TriggerFilter triggers,
                 sim::Hits2D& hits) {
  sim::QueryOptions query;
  const sim::LayerTable* layers = assets.Layers();
  const int index = layers != nullptr ? layers->LayerIndex(layer) : -1;
  // An unknown name or a missing table gives -1, which must not reach Of; the default mask is used
  // instead.
  query.layers = index >= 0 ? sim::LayerMask::Of(index) : sim::LayerMask{};
  query.ignore = self;
  query.triggers = triggers;
  hits.Clear();
  sim::Physics2D::Of(f).OverlapShape(sim::Shape2D::Circle(sim::BoundingRadius(collider)), position, sim::fp::Zero,
                                     query, hits);
  return hits.Count() > 0;
}

void Trip(sim::Frame& f, sim::EntityRef character, sim::FP stun, bool dropBall) {
  Character* c = f.TryGet<Character>(character);
  if (c == nullptr) return;
  // Overwrites, so a shorter stun replaces a longer one still running.
  c->TackledTimer = stun;
  if (dropBall) signals::OnBallChangeOwner(f, c->Ball, character, sim::EntityRef::None());
}

}  // namespace ts::items
