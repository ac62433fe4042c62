// OnFireBehaviour: the authored tuning of the on-fire meter, named by every
// character's OnFire.Behaviour. Times are seconds, charges are on the meter's
// 0 to 100 scale. Gains and losses are both added as they stand, so the loss
// fields hold values of 0 or below. There are no code defaults: every value
// comes from content (content/onfire/).
#pragma once

#include <optional>

#include "platform/sim/asset.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/fp.h"
#include "simulation/state/enums.h"

namespace ts {

class OnFireBehaviour final : public sim::Asset {
 public:
  sim::FP timerFallOff = {};             // without a resetting badge this long, the meter drains
  sim::FP timerFallOffAfterOnFire = {};  // on the same timer: the fire goes out after this long
  sim::FP timerFallOffAmount = {};       // charge drained per tick
  sim::FP ChargeGainDodge = {};
  sim::FP ChargeGainSteal = {};
  sim::FP ChargeGainSave = {};
  sim::FP ChargeGainKnockback = {};
  sim::FP ChargeGainStomp = {};
  sim::FP ChargeGainGoal = {};
  sim::FP ChargeGainGoalAerial = {};
  sim::FP ChargeGainGoalLob = {};
  sim::FP ChargeGainAssist = {};
  sim::FP ChargeGainTapPass = {};
  sim::FP ChargeLostStolen = {};       // robbed of the ball by a tackle
  sim::FP ChargeLostStomped = {};      // stomped by an opponent
  sim::FP ChargeLostKnockbacked = {};  // knocked back
  sim::FP ChargeLostGoal = {};         // the other team scored

  // Gains at least 0, losses at most 0, the three timings above 0.
  void VisitFields(sim::FieldVisitor& v) override;

  // What the badge adds to the meter; none for the badges that give no
  // charge (HatTrick, MVP, OvertimeGoal, Win, Lose, OnFire).
  std::optional<sim::FP> ChargeGainOf(EBadges badge) const;
};

void RegisterOnFireAssets(sim::AssetRegistry& registry);

}  // namespace ts
