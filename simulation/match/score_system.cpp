// ScoreSystem: each character's personal score and its four scoreboard
// counters. Every change goes through ChangeScore or ChangeScoreboardStat,
// so the change and its event happen in one place.
#include "simulation/match/score_system.h"

#include <string>

#include "platform/sim/sim_error.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/match/badges_config.h"
#include "simulation/match/game_system.h"

namespace ts {
namespace {

// Guards the index into scoreboardStats. COUNT is rejected along with negative values, so
// CounterOf's answer for "no counter" can never reach the array.
bool IsStat(EScoreboardStats stat) {
  return static_cast<int32_t>(stat) >= 0 && stat < EScoreboardStats::COUNT;
}

// The points of a badge, from the BadgesConfig the match settings name; a
// match whose settings name none (one without content of its own) gives no
// points. Content is checked when it loads, so a table without the badge is
// a broken match.
int32_t BadgePoints(const sim::Frame& f, EBadges badge) {
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  if (match == nullptr || match->config.badgesConfig.IsEmpty()) return 0;
  const BadgesConfig* table = match->assets->FindAsset<BadgesConfig>(match->config.badgesConfig);
  if (table == nullptr) throw sim::SimError("ScoreSystem: RuntimeConfig.badgesConfig names no BadgesConfig");
  // Two lookups: the table gives the reference for this badge, and the asset database turns it
  // into the config that holds the points.
  const BadgeConfig* config = match->assets->FindAsset<BadgeConfig>(table->GetBadgeConfig(badge));
  if (config == nullptr)
    throw sim::SimError("ScoreSystem: '" + table->Path() + "' has no BadgeConfig for the badge '" +
                        std::string(sim::EnumNameOf(EnumNames(badge), static_cast<int32_t>(badge))) + "'");
  return config->score;
}

}  // namespace

// Several badges share a counter: Steal, Stomp, Dodge and Knockback all raise Steals. COUNT means
// that the badge has no counter and brings points alone, as OnFire and AerialGoal do.
EScoreboardStats ScoreSystem::CounterOf(EBadges badge) {
  switch (badge) {
    case EBadges::Goal:
      return EScoreboardStats::Goals;
    case EBadges::Save:
      return EScoreboardStats::Saves;
    case EBadges::Assist:
    case EBadges::TapPass:
      return EScoreboardStats::Assists;
    case EBadges::Steal:
    case EBadges::Stomp:
    case EBadges::Dodge:
    case EBadges::Knockback:
      return EScoreboardStats::Steals;
    default:
      return EScoreboardStats::COUNT;
  }
}

// The counter moves before the points, so its event comes first; the order of the logged events
// depends on this.
void ScoreSystem::OnBadgeAwarded(sim::Frame& f, sim::EntityRef receivingEntity, EBadges badge) {
  if (const EScoreboardStats stat = CounterOf(badge); stat != EScoreboardStats::COUNT)
    AddScoreboardStat(f, receivingEntity, stat, 1);
  AddScore(f, receivingEntity, BadgePoints(f, badge));
}

// Takes the new total, not a difference. The event is sent even when the total stays the same, so
// a badge worth 0 points still reports a change, for instance from 10 to 10. An entity without a
// Score is skipped silently.
void ScoreSystem::ChangeScore(sim::Frame& f, sim::EntityRef entity, int32_t newScore) {
  Score* score = f.TryGet<Score>(entity);
  if (score == nullptr) return;
  const int32_t oldScore = score->score;
  score->score = newScore;
  events::OnScoreChanged(f, entity, oldScore, newScore);
}

void ScoreSystem::ChangeScoreboardStat(sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat, int32_t newCount) {
  Score* score = f.TryGet<Score>(entity);
  if (score == nullptr || !IsStat(stat)) return;
  int32_t& counter = score->scoreboardStats[static_cast<int32_t>(stat)];
  // Copied before the write, because `counter` refers to the stored value itself.
  const int32_t oldCount = counter;
  counter = newCount;
  events::OnScoreboardStatChanged(f, entity, stat, oldCount, newCount);
}

int32_t ScoreSystem::GetScore(const sim::Frame& f, sim::EntityRef entity) {
  const Score* score = f.TryGet<Score>(entity);
  // An entity without a Score reads as 0, just like one that has not scored.
  return score != nullptr ? score->score : 0;
}

// Works out the total first, then raises the signal: 100 points and an amount of 10 send 110. For
// an entity without a Score the sum starts at 0 and the handler drops it.
void ScoreSystem::AddScore(sim::Frame& f, sim::EntityRef entity, int32_t amount) {
  signals::ChangeScore(f, entity, GetScore(f, entity) + amount);
}

void ScoreSystem::SetScore(sim::Frame& f, sim::EntityRef entity, int32_t amount) { signals::ChangeScore(f, entity, amount); }

void ScoreSystem::ClearScore(sim::Frame& f, sim::EntityRef entity) { signals::ChangeScore(f, entity, 0); }

int32_t ScoreSystem::GetScoreboardStat(const sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat) {
  const Score* score = f.TryGet<Score>(entity);
  return score != nullptr && IsStat(stat) ? score->scoreboardStats[static_cast<int32_t>(stat)] : 0;
}

// An invalid stat reads as 0 here, and ChangeScoreboardStat then discards the change.
void ScoreSystem::AddScoreboardStat(sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat, int32_t amount) {
  signals::ChangeScoreboardStat(f, entity, stat, GetScoreboardStat(f, entity, stat) + amount);
}

void ScoreSystem::SetScoreboardStat(sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat, int32_t amount) {
  signals::ChangeScoreboardStat(f, entity, stat, amount);
}

void ScoreSystem::ClearScoreboardStats(sim::Frame& f, sim::EntityRef entity) {
  // The counters are listed by name, so a new one must be added here to be cleared. Each sends its
  // event even if it was already 0.
  for (EScoreboardStats stat :
       {EScoreboardStats::Goals, EScoreboardStats::Saves, EScoreboardStats::Assists, EScoreboardStats::Steals})
    signals::ChangeScoreboardStat(f, entity, stat, 0);
}

sim::EntityRef ScoreSystem::GetCurrentMVP(const sim::Frame& f) {
  sim::EntityRef best = sim::EntityRef::None();
  // Starting from 0 with a <= test means that a character needs more than 0 points; if nobody has
  // any, the result is None. With scores of 0, 120 and 120 the second character wins.
  int32_t bestScore = 0;
  for (auto [e, score, character] : Reading(f).Filter<Score, Character>()) {
    if (score->score <= bestScore) continue;  // a tie keeps the first one visited
    best = e;
    bestScore = score->score;
  }
  return best;
}

}  // namespace ts
