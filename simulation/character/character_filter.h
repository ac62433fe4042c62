// CharacterFilter: one character as every behaviour operation sees it, the
// entity with its components. It points into the frame for the length of one
// operation and is never stored.
#pragma once

#include "platform/sim/entity.h"
#include "platform/sim/frame.h"
#include "platform/sim/transform.h"
#include "simulation/state/components.h"

namespace ts {

struct CharacterFilter {
  sim::EntityRef entity;
  Controller* controller = nullptr;
  Character* character = nullptr;
  sim::Transform2D* transform = nullptr;
  sim::Transform2DVertical* vertical = nullptr;  // vertical position and height
  Velocity* velocity = nullptr;
  // None in a record built for a signal: such a character counts as driven by a human.
  Bot* bot = nullptr;

  // A bot that is still enabled drives the character; a human took over otherwise.
  bool IsBotDriven() const { return bot != nullptr && bot->Enabled; }
  const InputData& Input() const { return controller->Input; }
  bool HasMoveInput() const { return controller->Input.MoveDirection != sim::FPVector2::Zero(); }
  // At ground level: the vertical position exactly 0; airborne above it.
  bool AtGroundLevel() const { return vertical->position == sim::fp::Zero; }
  bool Airborne() const { return vertical->position > sim::fp::Zero; }
  bool HoldsBall(const sim::Frame& f) const { return f.Exists(character->Ball); }

  // The record of `e` without its Bot; false when it lacks one of the other components.
  static bool TryBuild(sim::Frame& f, sim::EntityRef e, CharacterFilter& out);
};

inline bool CharacterFilter::TryBuild(sim::Frame& f, sim::EntityRef e, CharacterFilter& out) {
  out = CharacterFilter{e,
                        f.TryGet<Controller>(e),
                        f.TryGet<Character>(e),
                        f.TryGet<sim::Transform2D>(e),
                        f.TryGet<sim::Transform2DVertical>(e),
                        f.TryGet<Velocity>(e),
                        nullptr};
  return out.controller != nullptr && out.character != nullptr && out.transform != nullptr &&
         out.vertical != nullptr && out.velocity != nullptr;
}

}  // namespace ts
