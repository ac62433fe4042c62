// Built with -ffp-contract=off (CMakeLists.txt): the formula's 32-bit steps
// must round the same way on every compiler, so no multiply-add is fused.
#include "profile/rating_granter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "client/time_tracking_system.h"
#include "frontend/utilities.h"
#include "platform/engine/log.h"
#include "profile/client_asset.h"
#include "profile/rank_system.h"
#include "profile/user_profile_manager.h"
#include "simulation/bots/ai_rank_config.h"
#include "simulation/state/components.h"
#include "simulation/events/events.h"
#include "simulation/wire/runtime_player.h"

namespace ts {

namespace {

// The share of the configured time range that was played, from 0 to 1. With the default 0 and 180
// seconds, 90 gives 0.5 and 200 gives 1. Equal bounds return 0 before the division by their
// difference.
float TimeFactor(const RatingGranter::RatingData& d, const RatingConfig& c) {
  const float a = static_cast<float>(c.minMatchTime);
  const float b = static_cast<float>(c.maxMatchTime);
  if (a == b) return 0;
  const float t = (d.matchTime - a) / (b - a);
  return t < 0 ? 0 : std::min(t, 1.0f);
}

// Weighs the goal difference by how surprising the result was. x maps the local side's share of
// the total rating from 0..1 to -1..1, so a positive x means the favourite. With the defaults, a
// side holding 300 of 1000 has x = -0.4; winning by 3 goals gives m = 1 + 0.4 * (2 - 1) = 1.4 and
// a factor of 1.4 * 3 / 10 = 0.42.
float TeamResultFactor(const RatingGranter::RatingData& d, const RatingConfig& c) {
  if (d.totalScore == 0 && d.totalRating == 0) return 0;
  const float x = 2 * (static_cast<float>(d.LocalTeamRating()) / static_cast<float>(d.totalRating) - 0.5f);
  const int32_t goalDifference = d.LocalTeamGoals() - d.EnemyTeamGoals();
  float m;
  if (goalDifference > 0) {
    m = x > 0 ? c.expectedWinBonusMultiplier
              : c.expectedWinBonusMultiplier +
                    std::min(-x, 1.0f) * (c.unexpectedWinBonusMultiplier - c.expectedWinBonusMultiplier);
  } else {
    // A draw takes this branch too, but its goal difference of 0 makes the whole factor 0. For the
    // same underdog a loss gives m = -1 + 0.4 * (0 + 1) = -0.6.
    m = x > 0 ? c.unexpectedLossPenalityMultiplier
              : c.unexpectedLossPenalityMultiplier +
                    std::min(-x, 1.0f) * (c.expectedLossPenalityMultiplier - c.unexpectedLossPenalityMultiplier);
  }
  const float D = static_cast<float>(c.maxGoalDifference > 1 ? c.maxGoalDifference : 1);
  return m * (c.teamResultWeight * std::fabs(static_cast<float>(goalDifference) / D));
}

// Compares the player's share of the side's score, s, with the share e expected from their rating.
// With the defaults, half of the side's rating gives e = 0.3333 + 0.25 * 0.1667 = 0.375; a score
// share of 0.6875 then gives +0.5, and 0.1875 gives -0.5, both before the weight.
float ContributionFactor(const RatingGranter::RatingData& d, const RatingConfig& c) {
  if (d.LocalTeamScore() == 0 || d.LocalTeamRating() <= 0) return 0;
  const float base = c.expectedContributionBase;
  const float r = static_cast<float>(d.playerRating) / static_cast<float>(d.LocalTeamRating());
  // playerRating comes from the profile but the side's sum from the player records, so r can
  // exceed 1; the clamp keeps e at maxExpectedContribution then.
  const float e = r < base ? r
                           : base + std::clamp((r - base) / (1 - base), 0.0f, 1.0f) * (c.maxExpectedContribution - base);
  const float s = static_cast<float>(d.playerScore) / static_cast<float>(d.LocalTeamScore());
  float contribution;
  if (s < e) {
    const float y = s / e;
    // A negative score makes y negative, which counts as the lowest contribution, -1.
    contribution = y >= 0 ? std::min(y, 1.0f) - 1 : -1;
  } else {
    const float y = (s - e) / (1 - e);
    contribution = y >= 0 ? std::min(y, 1.0f) : 0;
  }
  return contribution * c.contributionWeight;
}

}  // namespace

int32_t RatingGranter::CalculateRatingChange(const RatingData& d, const RatingConfig& c) {
  // Must come before the factors, which index the two-element team arrays with this value.
  if (d.localPlayerTeam < 0 || d.localPlayerTeam > 1) return 0;
  const float T = TimeFactor(d, c);
  const float R = TeamResultFactor(d, c);
  const float C = ContributionFactor(d, c);
  // Time scales the whole change: with a base of 100, T = 0.5, R = 0.5 and C = 0.25 give 50 * 0.75
  // = 37.5, truncated to 37.
  float change = (T * static_cast<float>(c.ratingBase)) * (R + C);
  const bool won = d.LocalTeamGoals() > d.EnemyTeamGoals();
  if (change < 0 && won) change = 0;  // a winner never loses rating
  // Truncated toward zero; a change beyond 32 bits (or not a number) is kept within them.
  const float truncated = std::trunc(change);
  // Casting NaN or an out-of-range float to int32_t is undefined, so both are caught first.
  // 2147483648 is 2^31, one above INT32_MAX, hence >=; -2^31 itself fits, hence the strict <.
  int32_t result = std::isnan(truncated) ? 0
                   : truncated >= 2147483648.0f ? INT32_MAX
                   : truncated < -2147483648.0f ? INT32_MIN
                                                : static_cast<int32_t>(truncated);
  // Replaces only an exact 0. A loss with a strong contribution can still come out positive: R =
  // -0.1 and C = 0.5 give about +40 over a full match.
  if (result == 0) result = won ? 1 : -1;
  return result;
}

int32_t RatingGranter::CalculateRatingChange(const RatingData& data) const {
  return CalculateRatingChange(data, *_RatingConfig);
}

RatingGranter::RatingData RatingGranter::GatherMatchData(const sim::Frame& frame, const sim::Session& session) const {
  // Filters and singletons have no const form; this only reads.
  sim::Frame& f = const_cast<sim::Frame&>(frame);
  RatingData d;
  const UserScore* score = UserProfileManager::Score();
  d.playerRating = score ? score->rating : 0;
  const int32_t local = session.FirstLocalPlayer();
  const MatchSetup* match = MatchGame::Match();
  const int32_t seed = match ? match->config.Seed : 0;
  const AIRankConfig* botRanks =
      match && match->assets ? match->assets->FindAsset<AIRankConfig>(match->config.aiData.RankConfig) : nullptr;
  for (auto [e, character, teamLink, points] : f.Filter<Character, TeamLink, Score>()) {
    (void)character;
    const int32_t team = teamLink->team;
    // The team indexes two-element arrays below, so a character on another team number is left out
    // of the sums.
    if (team != 0 && team != 1) continue;
    const int32_t s = points->score;
    int64_t r;
    if (const PlayerLink* link = f.TryGet<PlayerLink>(e)) {
      auto record = RuntimePlayer::FromByteArray(f.PlayerRecord(link->Player));
      // A record that fails to decode counts as 0, and a claimed 250000 counts as 100000.
      r = record.ok() ? std::clamp(record.value.rankRating, 0, kMaxPeerRating) : 0;
      if (link->Player == local) {
        d.playerScore = s;
        d.localPlayerTeam = team;
      }
    } else {
      const Bot* bot = f.TryGet<Bot>(e);
      r = botRanks ? botRanks->GetBotRating(seed, bot ? bot->NameIndex : 0) : 0;
    }
    d.teamRatings[static_cast<size_t>(team)] += r;
    d.teamScores[static_cast<size_t>(team)] += s;
  }
  const int64_t sum = d.teamRatings[0] + d.teamRatings[1];
  // Kept at 1 or more because TeamResultFactor divides by it.
  d.totalRating = sum < 2 ? 1 : sum;
  d.totalScore = d.teamScores[0] + d.teamScores[1];
  if (const Goals* goals = f.TryGetSingleton<Goals>()) {
    d.teamGoals = {goals->scores[0], goals->scores[1]};
    d.totalGoals = goals->scores[0] + goals->scores[1];
  }
  // Without a time tracker matchTime stays 0.
  if (TimeTrackingSystem* time = TimeTrackingSystem::Instance())
    d.matchTime = time->GetTime(TimeTrackingSystem::ETimes::InMatch);
  return d;
}

void RatingGranter::Awake() {
  if (!_RatingConfig) _RatingConfig = LoadClientAsset<RatingConfig>("Systems/RatingConfig", "[RatingGranter]", this);
}

void RatingGranter::Start() {
  remote_.Start([this](const TurfstormRemoteConfig& remote) { ApplyRemote(remote); });
}

// Overwrites only the values the remote configuration supplies, so the others keep what was
// loaded. It dereferences _RatingConfig, which Awake fills before Start subscribes.
void RatingGranter::ApplyRemote(const TurfstormRemoteConfig& remote) {
  RatingConfig& c = *_RatingConfig;
  int32_t integer = 0;
  float real = 0;
  if (remote.TryGetRemoteVariable("rating_base", integer)) c.ratingBase = integer;
  if (remote.TryGetRemoteVariable("max_goal_difference", integer)) c.maxGoalDifference = integer;
  if (remote.TryGetRemoteVariable("min_time_in_match", integer)) c.minMatchTime = integer;
  if (remote.TryGetRemoteVariable("max_time_in_match", integer)) c.maxMatchTime = integer;
  if (remote.TryGetRemoteVariable("team_result_weight", real)) c.teamResultWeight = real;
  if (remote.TryGetRemoteVariable("contribution_weight", real)) c.contributionWeight = real;
  if (remote.TryGetRemoteVariable("goal_weight", real)) c.goalWeight = real;
}

// The subscription's callback captures this, so it is stopped before the component goes away.
void RatingGranter::OnDestroy() { remote_.Stop(); }

bool RatingGranter::GrantsThisMatch() const { return Utilities::IsPublicMatch(); }

bool RatingGranter::Grant(const sim::Frame& frame, const sim::Session& session, bool) {
  const RatingData data = GatherMatchData(frame, session);
  if (data.localPlayerTeam < 0) return true;
  const int32_t change = CalculateRatingChange(data);
  // Added in 64 bits so the sum cannot overflow, then held at 0 or above: a rating of 5 with a
  // change of -37 becomes 0.
  const auto rating = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(data.playerRating) + change, 0, INT32_MAX));
  // SetRating also raises onRatingChanged; the fallback stores the rating without an event.
  if (RankSystem* ranks = RankSystem::Instance()) {
    ranks->SetRating(rating);
  } else if (UserScore* score = UserProfileManager::Score()) {
    score->rating = rating;
  }
  return true;
}

}  // namespace ts
