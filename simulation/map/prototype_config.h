// PrototypeConfig: the authored asset that the match settings name
// (RuntimeConfig.prototypeConfig): the entity prototypes from which the
// characters (and bots), the ball and the tutorial's waypoints are created.
// The descriptive fields are for tools; the simulation reads only the three
// prototypes, and the game mode comes from the match settings instead.
#pragma once

#include <string>

#include "platform/sim/asset.h"
#include "platform/sim/asset_ref.h"
#include "platform/sim/color.h"

namespace ts {

class PrototypeConfig final : public sim::Asset {
 public:
  std::string displayName;
  std::string description;
  sim::Color backgroundColor{127, 127, 127, 255};
  sim::Color textColor{255, 255, 255, 255};
  sim::EntityPrototypeRef characterPrototype;
  sim::EntityPrototypeRef ballPrototype;
  sim::EntityPrototypeRef waypointPrototype;  // a tutorial's; may be none otherwise
  sim::AssetRef gameMode;                     // descriptive: not read by the simulation

  void VisitFields(sim::FieldVisitor& v) override;
  // The character and ball prototypes must be named and carry what the
  // match's systems read of them (see the .cpp): the ball an ASBall and a
  // circle collider, the character its default kick, its three kicks and a
  // height other than 0; a waypoint prototype, when named, a Waypoint and its
  // place.
  void Validate(sim::AssetValidation& v) const override;
};

}  // namespace ts
