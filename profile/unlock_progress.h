// UnlockProgress: what the unlock rules read of the player, and when it
// changes. The profile side implements it and raises the events: after a
// level change, after a rating change, and after every profile (re)load and
// account merge.
#pragma once

#include <cstdint>

#include "platform/engine/event.h"

namespace ts {

class UnlockProgress {
 public:
  virtual ~UnlockProgress() = default;

  // Current values at the time of the call, never a cached start-up value.
  virtual int32_t Level() const = 0;
  virtual int32_t Rating() const = 0;  // rating points
  virtual bool IsRegistered() const = 0;

  engine::Event<> onLevelChanged;
  engine::Event<> onRatingChanged;
  engine::Event<> onProfileChanged;
};

}  // namespace ts
