// ProfileUnlockProgress: the unlock rules' view of the player, read live
// from the profile: the level of the profile's experience, its rating, and
// whether the player is registered. It forwards the level and rating change
// events, and every profile (re)load and account merge as a profile change,
// so the unlocks absorb what a load or merge raised instead of presenting
// it as a reward.
#pragma once

#include <memory>

#include "platform/engine/event.h"
#include "platform/engine/weak.h"
#include "profile/unlock_progress.h"
#include "profile/user_profile_manager.h"

namespace ts {

class LevelSystem;
class RankSystem;
class UserUnlocks;

class ProfileUnlockProgress final : public UnlockProgress, public IUserProfileCallbacks {
 public:
  ProfileUnlockProgress() = default;
  ProfileUnlockProgress(const ProfileUnlockProgress&) = delete;
  ProfileUnlockProgress& operator=(const ProfileUnlockProgress&) = delete;
  ~ProfileUnlockProgress() override;

  int32_t Level() const override;
  int32_t Rating() const override;
  bool IsRegistered() const override;
  void OnUserProfileChanged() override { onProfileChanged.Invoke(); }

  // Follows the keepers that exist now.
  void Connect();
  void Disconnect();

 private:
  engine::Weak<LevelSystem> levels_;
  engine::Weak<RankSystem> ranks_;
  ProfileObserverRegistration observer_;
  engine::ListenerId levelListener_ = 0;
  engine::ListenerId ratingListener_ = 0;
};

// Feeds the unlocks from the profile and its keepers.
void ConnectUnlocks(UserUnlocks& unlocks);

}  // namespace ts
