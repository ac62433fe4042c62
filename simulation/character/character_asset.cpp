/*
 * Supplies the out-of-line parts of the character asset: how a query's result list grows, how the
 * tuning fields are exposed by name, and how the asset type is made known to a registry. The
 * result list starts in a fixed array inside the object and moves to a vector once it outgrows
 * that. The tuning values have one listing, which hands each field by reference to whatever
 * visitor is passed, so the visitor decides whether it reads or writes. The names in that listing
 * are also the keys in the content files.
 */
#include "simulation/character/character_asset.h"

namespace ts {

// Appends without looking for duplicates. The list has two stores and Items() picks one by the
// count alone, so this method must keep the chosen store complete: up to six elements the array
// holds them, from the seventh on the vector holds every one. Take a new span or iterator after an
// Add, because an earlier one keeps its old length and may point into storage the vector has since
// given up.
void CharacterList::Add(sim::EntityRef e) {
  if (count_ < kInlineCapacity) {
    inline_[static_cast<size_t>(count_)] = e;
  } else {
    // True just once, at the seventh Add, because the count is raised only afterwards. Without
    // this copy Items() would switch to a vector that lacks the first six elements.
    if (count_ == kInlineCapacity) more_.assign(inline_.begin(), inline_.end());
    more_.push_back(e);
  }
  // Raised last, since the old count is the index of the free slot: with two elements stored, the
  // new one goes to index 2 and the count becomes 3.
  ++count_;
}

// A member without a line here is unknown to every visitor, and the tests walk the visited fields,
// not the members, so they would not miss it. Each name must appear once and match its content key
// exactly, including case.
void ASCharacter::VisitFields(sim::FieldVisitor& v) {
  v.Field("SpeedWalk", SpeedWalk);
  v.Field("SpeedRush", SpeedRush);
  v.Field("SpeedDribbling", SpeedDribbling);
  v.Field("SpeedGetBallBoost", SpeedGetBallBoost);
  v.Field("SpeedTackle", SpeedTackle);
  v.Field("SpeedKicking", SpeedKicking);
  // A curve is authored as a list of keys, each either time and value or time, value, in tangent
  // and out tangent; the short form means zero tangents.
  v.Field("SpeedKickRecoveryCurve", SpeedKickRecoveryCurve);
  v.Field("SpeedKnockbacked", SpeedKnockbacked);
  v.Field("SpeedDodging", SpeedDodging);
  v.Field("GrabBallSlowDown", GrabBallSlowDown);
  v.Field("KickBallSlowDown", KickBallSlowDown);
  v.Field("RushToWalkSlowDown", RushToWalkSlowDown);
  v.Field("Friction", Friction);
  v.Field("TackledFriction", TackledFriction);
  v.Field("KnockbackedFriction", KnockbackedFriction);
  v.Field("AirDrag", AirDrag);
  v.Field("RushCurve", RushCurve);
  v.Field("RushTimeIncrease", RushTimeIncrease);
  v.Field("TurnRateRush", TurnRateRush);
  v.Field("TurnRateTackle", TurnRateTackle);
  v.Field("RushStaminaUseMultiplier", RushStaminaUseMultiplier);
  v.Field("RushStaminaCostCurve", RushStaminaCostCurve);
  v.Field("RushReleaseTackleTime", RushReleaseTackleTime);
  v.Field("StaminaRefillDelay", StaminaRefillDelay);
  v.Field("StaminaRefillDelayExhausted", StaminaRefillDelayExhausted);
  v.Field("StaminaRefillRate", StaminaRefillRate);
  v.Field("StaminaRefillCurve", StaminaRefillCurve);
  v.Field("StaminaRefillRateExhausted", StaminaRefillRateExhausted);
  v.Field("StaminaRefillCurveExhausted", StaminaRefillCurveExhausted);
  v.Field("StaminaRefillRateHoldBall", StaminaRefillRateHoldBall);
  // The character's collider and every contact test measure from it.
  v.Field("Radius", Radius, {.min = sim::FP::FromRaw(1)});
  v.Field("RadiusTackling", RadiusTackling);
  v.Field("RadiusGoombaStomp", RadiusGoombaStomp);
  v.Field("RadiusInGoalArea", RadiusInGoalArea);
  v.Field("RadiusAirInGoalArea", RadiusAirInGoalArea);
  v.Field("RadiusGoaliePushBack", RadiusGoaliePushBack);
  v.Field("GrabBallRadius", GrabBallRadius);
  v.Field("GrabBallRadiusInAir", GrabBallRadiusInAir);
  v.Field("GrabBallRadiusTackling", GrabBallRadiusTackling);
  v.Field("playerSeparateForce", playerSeparateForce);
  v.Field("GoaliePushForce", GoaliePushForce);
  v.Field("WallSeparateForce", WallSeparateForce);
  v.Field("AverageVelocityAdjustmentSpeed", AverageVelocityAdjustmentSpeed);
  v.Field("RadiusBallAutoJumpDetection", RadiusBallAutoJumpDetection);
  v.Field("RadiusBallAutoJumpDetectionTackle", RadiusBallAutoJumpDetectionTackle);
  v.Field("AutoJumpBallHeightMin", AutoJumpBallHeightMin);
  v.Field("AutoJumpBallHeightMax", AutoJumpBallHeightMax);
  // Zero is refused while loading because the height serves as a divisor; the error names this
  // field.
  v.Field("PlayerHeightStanding", PlayerHeightStanding, {.nonZero = true});
  v.Field("PlayerHeightTackling", PlayerHeightTackling);
  // Masks are authored as lists of layer names, whose bits come from the layer table loaded with
  // the content.
  v.Field("ArenaCollisionMask", ArenaCollisionMask);
  v.Field("PlayerLayerMask", PlayerLayerMask);
  v.Field("GoalLayerMask", GoalLayerMask);
  v.Field("TackleSpeedCurve", TackleSpeedCurve);
  v.Field("TackleAirSpeedCurve", TackleAirSpeedCurve);
  v.Field("TackleTime", TackleTime);
  v.Field("TackleEndLagTime", TackleEndLagTime);
  v.Field("TackleEndLagTimeGotBall", TackleEndLagTimeGotBall);
  v.Field("TackleEndLagTimeAerial", TackleEndLagTimeAerial);
  v.Field("TackleEndLagTimeGoalie", TackleEndLagTimeGoalie);
  v.Field("TackleStunTime", TackleStunTime);
  v.Field("TackleStunTimeMultiplierNoBall", TackleStunTimeMultiplierNoBall);
  v.Field("AirTackleMinHeight", AirTackleMinHeight);
  v.Field("AirTackleVelocityFallingCurve", AirTackleVelocityFallingCurve);
  v.Field("MinRadiusAdjustTackleDirection", MinRadiusAdjustTackleDirection);
  v.Field("OffsetTackling", OffsetTackling);
  v.Field("MaxTackleAngleDiff", MaxTackleAngleDiff);
  v.Field("BallInteractionCooldownTime", BallInteractionCooldownTime);
  v.Field("AimAssistMaxAngle", AimAssistMaxAngle);
  v.Field("PredictionVelocityWeight", PredictionVelocityWeight);
  v.Field("PredictionTargetVelocityMax", PredictionTargetVelocityMax);
  v.Field("PredictionOppositeDirAdjust", PredictionOppositeDirAdjust);
  v.Field("TapToPassHoldThreshold", TapToPassHoldThreshold);
  v.Field("TapToPassMaxDistance", TapToPassMaxDistance);
  v.Field("TapToPassKickStrength", TapToPassKickStrength);
  v.Field("TapToPassMaxAngle", TapToPassMaxAngle);
  v.Field("TapToPassAngleDistModifier", TapToPassAngleDistModifier);
  v.Field("AimAssistDistanceToGoal", AimAssistDistanceToGoal);
  v.Field("GoalAssistTraceRadius", GoalAssistTraceRadius);
  v.Field("offsetShape", offsetShape);
  v.Field("KnockbackedTime", KnockbackedTime);
  v.Field("KnockbackedVelocityThreshold", KnockbackedVelocityThreshold);
  v.Field("knockbackBallEnnemy", knockbackBallEnnemy);
  v.Field("knockbackPlayer", knockbackPlayer);
  v.Field("knockbackPlayerAirMultiplier", knockbackPlayerAirMultiplier);
  v.Field("PlayerBallBounceBackFactor", PlayerBallBounceBackFactor);
  v.Field("MinKickStrengthKnockbackTimeMultiplier", MinKickStrengthKnockbackTimeMultiplier);
  v.Field("MaxKickStrengthKnockbackTimeMultiplier", MaxKickStrengthKnockbackTimeMultiplier);
  v.Field("JumpInitialVelocity", JumpInitialVelocity);
  v.Field("JumpStompVelocity", JumpStompVelocity);
  v.Field("JumpHeight", JumpHeight);
  v.Field("GravityFalling", GravityFalling);
  v.Field("GravityKicking", GravityKicking);
  v.Field("GravityAirTackle", GravityAirTackle);
  v.Field("JumpApexTime", JumpApexTime);
  v.Field("VelocityStopJumpingThreshold", VelocityStopJumpingThreshold);
  v.Field("GoombaStompMinHeight", GoombaStompMinHeight);
  v.Field("JumpKickHoverTime", JumpKickHoverTime);
  v.Field("JumpLandEndlag", JumpLandEndlag);
  v.Field("JumpStaminaCost", JumpStaminaCost);
  v.Field("DodgeTime", DodgeTime);
  v.Field("DodgeSpeedCurve", DodgeSpeedCurve);
  v.Field("DodgeSpeedCurveAir", DodgeSpeedCurveAir);
  // From here to the end the fields have initialisers in the header. Changing one of those also
  // means changing the table of raw defaults in the test.
  v.Field("HoldBallBufferTime", HoldBallBufferTime);
  v.Field("DodgeBufferTime", DodgeBufferTime);
  v.Field("KickBufferTimeDodge", KickBufferTimeDodge);
  v.Field("KickBufferTimeTackle", KickBufferTimeTackle);
  v.Field("AutoLobDistanceThresholdMultiplier", AutoLobDistanceThresholdMultiplier);
  v.Field("AutoLobRaycastRadiusAim", AutoLobRaycastRadiusAim);
  v.Field("AutoLobRaycastRadiusTap", AutoLobRaycastRadiusTap);
  v.Field("AutoLobAllyThreshold", AutoLobAllyThreshold);
  v.Field("respawnTime", respawnTime);
  v.Field("maxGoalAreaDribbleDistance", maxGoalAreaDribbleDistance);
  v.Field("goalX", goalX);
  v.Field("goalPostsY", goalPostsY);
}

// The string is the "$type" that a content file gives to be read as this class, so it has to
// change together with the content.
void RegisterCharacterAssets(sim::AssetRegistry& registry) { registry.RegisterAsset<ASCharacter>("ASCharacter"); }

}  // namespace ts
