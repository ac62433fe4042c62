// ExtrasOptions: an authored developer set-up of a match with extra
// gameplay: which features it enables, the room it adds to the frame, the
// prototypes its characters come from (a variant that carries the features'
// components), the map it is played on and the entities placed beside the
// map's on the first tick (the match-event holder, which no map carries).
// Every device of such a match starts with the same options asset.
#pragma once

#include <vector>

#include "platform/sim/asset.h"
#include "platform/sim/asset_ref.h"
#include "simulation/state/component_setup.h"

namespace ts {

class ExtrasOptions : public sim::Asset {
 public:
  MatchFrameOptions features;
  sim::AssetRef prototypeConfig;  // PrototypeConfig; empty: the match's own
  sim::AssetRef map;              // Map; empty: the match's own (the ordinary pitch)
  std::vector<sim::EntityPrototypeRef> placedEntities;

  void VisitFields(sim::FieldVisitor& v) override;
  // Refuses options whose match could not run them:
  //  - abilities without the hook or items: any slot may hold any kind (the
  //    hook, brick, banana and deployable kinds make items), and an item
  //    without its system is never moved or destroyed;
  //  - a character prototype, a map entity or a placed entity carrying a
  //    feature's component (Abilities, Modifiers, Health, Combo, FieldColor,
  //    MatchEvents) with that feature off: the frame has no slots for it;
  //  - field colour or match events on without exactly one FieldColor or
  //    MatchEvents among the map's and the placed entities: with none the
  //    feature never acts, and the frame has a slot for one. The ordinary
  //    pitch carries neither.
  void Validate(sim::AssetValidation& v) const override;
};

}  // namespace ts
