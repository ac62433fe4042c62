#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

// A loose or flying ball near a character that may take it is taken; an
// opponent's kicked ball knocks the character away instead
// (grab_ball_system.cpp). Runs in every game state.
class GrabBallSystem : public sim::System {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  GrabBallSystem() : System("GrabBallSystem") {}

  // One character or ball as the grab sees it; points into the frame for
  // one call and is never stored.
  struct CharacterRecord {
    sim::EntityRef entity;
    Character* character = nullptr;
    sim::Transform2D* transform = nullptr;
    sim::Transform2DVertical* vertical = nullptr;
    Velocity* velocity = nullptr;
  };
  struct BallRecord {
    sim::EntityRef entity;
    Ball* ball = nullptr;
    sim::Transform2D* transform = nullptr;
    sim::Transform2DVertical* vertical = nullptr;
    sim::PhysicsCollider2D* collider = nullptr;
    Velocity* velocity = nullptr;
  };

  // For each ball, the characters in entity order until one takes it.
  void Update(sim::Frame& f) override;
  // True when the character took the ball. Tuning from its own ASCharacter.
  static bool TryGrabBall(sim::Frame& f, const CharacterRecord& c, const BallRecord& b);
  // The Save badge for a shot on goal, the possession change, and at ground
  // level the dodge buffer.
  static void GrabBall(sim::Frame& f, const CharacterRecord& c, const BallRecord& b);
};

}  // namespace ts
