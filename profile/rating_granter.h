// RatingGranter: moves the player's rating once per public match
// (match_granter.h), from the result, the strength of the two sides, the
// player's share of their side's score and the time played, all read from
// the game's verified frame. Private rooms and the tutorial never grant.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/sim/frame.h"
#include "profile/match_granter.h"
#include "profile/rating_config.h"
#include "profile/remote_tuning_subscription.h"

namespace ts {

class RatingGranter : public MatchGranter {
 public:
  // A player record claims its own rating: what a peer sends is kept within this.
  static constexpr int32_t kMaxPeerRating = 100000;

  struct RatingData {
    int32_t playerRating = 0;
    int32_t playerScore = 0;
    std::array<int64_t, 2> teamRatings{};
    int64_t totalRating = 0;  // at least 1
    std::array<int64_t, 2> teamScores{};
    int64_t totalScore = 0;
    std::array<int32_t, 2> teamGoals{};
    int32_t totalGoals = 0;
    int32_t localPlayerTeam = -1;  // -1: the local player's character was not found
    float matchTime = 0;           // seconds in the match

    int64_t LocalTeamRating() const { return teamRatings[static_cast<size_t>(localPlayerTeam)]; }
    int64_t LocalTeamScore() const { return teamScores[static_cast<size_t>(localPlayerTeam)]; }
    int32_t LocalTeamGoals() const { return teamGoals[static_cast<size_t>(localPlayerTeam)]; }
    int32_t EnemyTeamGoals() const { return teamGoals[static_cast<size_t>(1 - localPlayerTeam)]; }
  };

  std::shared_ptr<RatingConfig> _RatingConfig;

  // The change for the data, in 32-bit floating point; never 0 (a win gives
  // at least +1, a draw or loss at most -1), and 0 only when the local
  // player's team is unknown.
  int32_t CalculateRatingChange(const RatingData& data) const;
  static int32_t CalculateRatingChange(const RatingData& data, const RatingConfig& config);
  // The match data of a verified frame, for the device's first local player.
  // A bot is rated from the AIRankConfig that the match's bot settings name
  // (0 when they name none).
  RatingData GatherMatchData(const sim::Frame& frame, const sim::Session& session) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool GrantsThisMatch() const override;
  // A player without a character keeps the rating; the match counts as granted.
  bool Grant(const sim::Frame& frame, const sim::Session& session, bool matchEnded) override;

 private:
  void ApplyRemote(const TurfstormRemoteConfig& remote);

  RemoteTuningSubscription remote_;
};

}  // namespace ts
