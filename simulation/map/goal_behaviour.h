// Named by the Goal component. Authored and kept; the match reads none of it.
#pragma once

#include "platform/sim/asset.h"
#include "platform/sim/fp.h"

namespace ts {

class GoalBehaviour final : public sim::Asset {
 public:
  sim::FP Height;
  sim::FP BackboardBouncinessX;
  sim::FP BackboardBouncinessY;

  void VisitFields(sim::FieldVisitor& v) override;
};

}  // namespace ts
