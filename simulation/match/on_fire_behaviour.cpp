/*
 * Ties the on-fire tuning to its content fields and answers how much charge a badge is worth.
 * VisitFields pairs each field with its content name and allowed range, so bad tuning is refused
 * at load and ChargeGainOf can return the values without checking them.
 */
#include "simulation/match/on_fire_behaviour.h"

namespace ts {
namespace {

// A gain never empties the meter and a loss never fills it.
constexpr sim::FPRule kGain{.min = sim::FP{}};
constexpr sim::FPRule kLoss{.max = sim::FP{}};

// A timing of 0 would drain every character from the first tick and put a
// fire out the tick after it was lit.
void VisitTiming(sim::FieldVisitor& v, std::string_view name, sim::FP& value) {
  // The smallest step above 0, which makes the inclusive bound mean "above 0". It also catches a
  // timing left out of the content, since the field then keeps its initial 0.
  v.Field(name, value, {.min = sim::FP::FromRaw(1)});
}

}  // namespace

// The strings are the keys used in the content files, so renaming one means changing the content
// too. A charge left out stays 0, which both charge rules allow.
void OnFireBehaviour::VisitFields(sim::FieldVisitor& v) {
  VisitTiming(v, "timerFallOff", timerFallOff);
  VisitTiming(v, "timerFallOffAfterOnFire", timerFallOffAfterOnFire);
  VisitTiming(v, "timerFallOffAmount", timerFallOffAmount);
  v.Field("ChargeGainDodge", ChargeGainDodge, kGain);
  v.Field("ChargeGainSteal", ChargeGainSteal, kGain);
  v.Field("ChargeGainSave", ChargeGainSave, kGain);
  v.Field("ChargeGainKnockback", ChargeGainKnockback, kGain);
  v.Field("ChargeGainStomp", ChargeGainStomp, kGain);
  v.Field("ChargeGainGoal", ChargeGainGoal, kGain);
  v.Field("ChargeGainGoalAerial", ChargeGainGoalAerial, kGain);
  v.Field("ChargeGainGoalLob", ChargeGainGoalLob, kGain);
  v.Field("ChargeGainAssist", ChargeGainAssist, kGain);
  v.Field("ChargeGainTapPass", ChargeGainTapPass, kGain);
  v.Field("ChargeLostStolen", ChargeLostStolen, kLoss);
  v.Field("ChargeLostStomped", ChargeLostStomped, kLoss);
  v.Field("ChargeLostKnockbacked", ChargeLostKnockbacked, kLoss);
  v.Field("ChargeLostGoal", ChargeLostGoal, kLoss);
}

// An empty result differs from a gain of 0: it means the badge has no gain field at all, while an
// authored 0 is still returned as a value. A badge newly added to the enum falls into the default
// until it gets its own case.
std::optional<sim::FP> OnFireBehaviour::ChargeGainOf(EBadges badge) const {
  switch (badge) {
    case EBadges::Dodge:
      return ChargeGainDodge;
    case EBadges::Steal:
      return ChargeGainSteal;
    case EBadges::Save:
      return ChargeGainSave;
    case EBadges::Knockback:
      return ChargeGainKnockback;
    case EBadges::Stomp:
      return ChargeGainStomp;
    case EBadges::Goal:
      return ChargeGainGoal;
    case EBadges::AerialGoal:
      return ChargeGainGoalAerial;
    case EBadges::LobGoal:
      return ChargeGainGoalLob;
    case EBadges::Assist:
      return ChargeGainAssist;
    case EBadges::TapPass:
      return ChargeGainTapPass;
    default:
      return std::nullopt;
  }
}

void RegisterOnFireAssets(sim::AssetRegistry& registry) { registry.RegisterAsset<OnFireBehaviour>("OnFireBehaviour"); }

}  // namespace ts
