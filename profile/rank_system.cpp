/*
 * Reads and writes the rating directly in the profile's score and turns it into a rank by integer
 * division. A profile change is replayed through SetRating, so its listeners hear loads and merges
 * as well as match results.
 */
#include "profile/rank_system.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "profile/client_asset.h"
#include "services/core/instance.h"

namespace ts {

namespace {
engine::Weak<RankSystem> instance;
// GetRank returns a reference, so the fallback for an empty rank list needs static lifetime.
const RankConfig kNoRank;
}  // namespace

RankSystem* RankSystem::Instance() { return FindInstance(instance); }

void RankSystem::Awake() {
  instance = engine::Weak<RankSystem>(this);
  engine::DontDestroyOnLoad(&object());
  if (!_RanksConfig) _RanksConfig = LoadClientAsset<RanksConfig>("Systems/RanksConfig", "[RankSystem]", this);
}

void RankSystem::Start() {
  observer_.Register(this);
  remote_.Start([this](const TurfstormRemoteConfig& remote) {
    int32_t interval = 0;
    if (remote.TryGetRemoteVariable("points_to_rank_up", interval)) _RanksConfig->ratingIntervalPerRank = interval;
  });
}

void RankSystem::OnDestroy() {
  remote_.Stop();
  observer_.Unregister();
}

int32_t RankSystem::Rating() const {
  const UserScore* score = UserProfileManager::Score();
  return score ? score->rating : 0;
}

void RankSystem::SetRating(int32_t value) {
  UserScore* score = UserProfileManager::Score();
  if (!score) return;
  const int32_t old = score->rating;
  score->rating = value;
  // The difference is taken in 64 bits, since two 32-bit ratings can lie further apart than 32
  // bits hold.
  engine::Log::Info("[RankSystem] Rating changed: old => " + std::to_string(old) + ", new => " + std::to_string(value) +
                        ", change " + std::to_string(static_cast<int64_t>(value) - old),
                    this);
  onRatingChanged.Invoke(old, value);
}

int32_t RankSystem::GetRankIndex(int32_t rating) const {
  const int32_t interval = _RanksConfig->ratingIntervalPerRank;
  if (interval <= 0) return 0;
  // With an interval of 500 and three ranks, 1200 gives 2, and 5000 gives 10, cut to 2. The inner
  // max keeps the upper bound at 0 for an empty list, as clamp needs low <= high.
  return std::clamp(rating / interval, 0, std::max(GetRankCount() - 1, 0));
}

const RankConfig& RankSystem::GetRank(int32_t rating) const {
  const int32_t index = GetRankIndex(rating);
  return index < GetRankCount() ? _RanksConfig->ranks[static_cast<size_t>(index)] : kNoRank;
}

void RankSystem::OnUserProfileChanged() { SetRating(Rating()); }

}  // namespace ts
