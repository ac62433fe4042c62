#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

// Each character's personal score (the points of its badges) and its four
// scoreboard counters. Changes go through the ChangeScore and
// ChangeScoreboardStat signals; an entity without a Score reads as 0 and
// takes no change.
class ScoreSystem : public sim::System, public ScoreSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  ScoreSystem() : System("ScoreSystem") {}

  // The counter a badge raises; COUNT for a badge that raises none.
  static EScoreboardStats CounterOf(EBadges badge);

  static int32_t GetScore(const sim::Frame& f, sim::EntityRef entity);
  static void AddScore(sim::Frame& f, sim::EntityRef entity, int32_t amount);
  static void SetScore(sim::Frame& f, sim::EntityRef entity, int32_t amount);
  static void ClearScore(sim::Frame& f, sim::EntityRef entity);
  static int32_t GetScoreboardStat(const sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat);
  static void AddScoreboardStat(sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat, int32_t amount);
  static void SetScoreboardStat(sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat, int32_t amount);
  // Sets the four counters to 0, one change each, also when they are 0.
  static void ClearScoreboardStats(sim::Frame& f, sim::EntityRef entity);
  // The character with the highest score above 0; on a tie the first in
  // entity order; none when nobody scored.
  static sim::EntityRef GetCurrentMVP(const sim::Frame& f);

  // The badge's counter, then its points from the match's BadgesConfig (none
  // when the settings name no BadgesConfig).
  void OnBadgeAwarded(sim::Frame& f, sim::EntityRef receivingEntity, EBadges badge) override;
  void ChangeScore(sim::Frame& f, sim::EntityRef entity, int32_t newScore) override;
  void ChangeScoreboardStat(sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat, int32_t newCount) override;
};

}  // namespace ts
