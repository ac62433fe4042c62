// The character and ball assets a test builds by hand start from these: the
// code defaults with the few values the content checks ask for (a character's
// radius above 0, a ball that falls) and the divisors the systems read set to
// round numbers. A test tunes what it looks at on top.
#pragma once

#include <memory>

#include "platform/sim/fp.h"
#include "simulation/ball/ball_asset.h"
#include "simulation/character/character_asset.h"

namespace ts::test {

// As the authored character: radius 0.5, standing 2 high.
inline std::unique_ptr<ASCharacter> ValidCharacterAsset() {
  auto a = std::make_unique<ASCharacter>();
  a->Radius = sim::fp::Half;
  a->PlayerHeightStanding = sim::FP::FromInt(2);  // a divisor
  return a;
}

// As the authored ball's gravity, -20; the catch-up speed is a divisor.
inline std::unique_ptr<ASBall> ValidBallAsset() {
  auto b = std::make_unique<ASBall>();
  b->Gravity = sim::FP::FromInt(-20);
  b->BallInterpolationSpeedCatchup = sim::fp::One;
  return b;
}

}  // namespace ts::test
