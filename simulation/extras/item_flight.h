// What the brick and banana systems share: the fraction of a throw flown,
// the circle query on a layer, and the trip of a character hit.
#pragma once

#include "platform/sim/asset_db.h"
#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/physics_queries.h"

namespace ts::items {

// timer / duration; a duration of 0 or less counts as a finished flight (1).
sim::FP FlightFraction(sim::FP timer, sim::FP duration);

// a + (b - a) x t, with t clamped to [0, 1].
sim::FPVector2 Lerp(sim::FPVector2 a, sim::FPVector2 b, sim::FP t);

// Whether a circle of the collider's bounding radius at `position` meets
// anything on the named layer (of the content's layer table), leaving out `self`.
bool CircleMeets(const sim::Frame& f, const sim::AssetDB& assets, const sim::PhysicsCollider2D& collider,
                 sim::FPVector2 position, const char* layer, sim::EntityRef self, sim::TriggerFilter triggers,
                 sim::Hits2D& hits);

// The character's tackle stun becomes `stun`; a holder drops the ball (a
// character without one raises the drop with no ball, which is ignored).
void Trip(sim::Frame& f, sim::EntityRef character, sim::FP stun, bool dropBall);

}  // namespace ts::items
