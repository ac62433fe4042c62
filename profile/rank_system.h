// RankSystem: the rank rating over the profile (score.rating; nothing is
// kept here) and the rating-to-rank lookup. Kept across scene loads.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "profile/ranks_config.h"
#include "profile/remote_tuning_subscription.h"
#include "profile/user_profile_manager.h"

namespace ts {

class RankSystem : public engine::Component, public IUserProfileCallbacks {
 public:
  static RankSystem* Instance();

  std::shared_ptr<RanksConfig> _RanksConfig;
  // (old, new) after every set, also when they are equal.
  engine::Event<int32_t, int32_t> onRatingChanged;

  // The profile's rating; 0 without a profile.
  int32_t Rating() const;
  // Stores the value as given, logs the change and raises onRatingChanged.
  // Not saved here.
  void SetRating(int32_t value);

  // rating / interval, truncated, within 0 to the rank count - 1; 0 for an
  // interval of 0 or less.
  int32_t GetRankIndex(int32_t rating) const;
  const RankConfig& GetRank(int32_t rating) const;
  int32_t GetLocalRankIndex() const { return GetRankIndex(Rating()); }
  const RankConfig& GetLocalRank() const { return GetRank(Rating()); }
  int32_t GetRatingIntervalPerRank() const { return _RanksConfig->ratingIntervalPerRank; }
  int32_t GetRankCount() const { return static_cast<int32_t>(_RanksConfig->ranks.size()); }
  const RanksConfig& GetRanksConfig() const { return *_RanksConfig; }

  // Sets Rating to the profile's own: at registration and after the merge.
  void OnUserProfileChanged() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  RemoteTuningSubscription remote_;
  ProfileObserverRegistration observer_;
};

}  // namespace ts
