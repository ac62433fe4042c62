// BadgeCountSystem: the profile's lifetime badge totals (score.badgesEarned,
// indexed by EBadges; nothing is kept here) with their change event. Kept
// across scene loads.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/sim/asset_ref.h"
#include "simulation/state/enums.h"

namespace ts {

class BadgeCountSystem : public engine::Component {
 public:
  static BadgeCountSystem* Instance();

  // (badge, old total, new total) after every set, also when they are equal.
  engine::Event<EBadges, int32_t, int32_t> onBadgeCountChanged;
  // The badge configuration the totals are worth experience by, in the
  // simulation's assets.
  sim::AssetRef _BadgesConfig = sim::AssetRefFromPath("badges/badges");

  // 0 for a badge outside Assist to OnFire, or without a profile.
  int32_t GetBadgeCount(EBadges badge) const;
  // Stores the total and raises onBadgeCountChanged; not saved here.
  void SetBadgeCount(EBadges badge, int32_t count);
  // Adds to the total, staying within 32 bits.
  void AddBadgeCount(EBadges badge, int32_t value);

 protected:
  void Awake() override;
};

}  // namespace ts
