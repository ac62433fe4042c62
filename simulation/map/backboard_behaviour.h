// Named by the Backboard component: how a board returns the ball. Every
// value is authored.
#pragma once

#include "platform/sim/asset.h"
#include "platform/sim/fp.h"

namespace ts {

class BackboardBehaviour final : public sim::Asset {
 public:
  sim::FP BackboardBouncinessX;  // factor on the ball's speed along the board's normal
  sim::FP BackboardBouncinessY;  // added to the ball's vertical velocity

  void VisitFields(sim::FieldVisitor& v) override;
};

}  // namespace ts
