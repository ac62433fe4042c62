/*
 * Answers the questions unlock conditions ask, reading level, rating and registration from the
 * profile at each call. Connect passes the level and rank systems' changes on as events of its
 * own, without the old and new values, so listeners ask again for the current one.
 */
#include "profile/profile_unlock_progress.h"

#include "profile/level_system.h"
#include "profile/rank_system.h"
#include "profile/user_unlocks.h"

namespace ts {

ProfileUnlockProgress::~ProfileUnlockProgress() { Disconnect(); }

int32_t ProfileUnlockProgress::Level() const {
  const UserScore* score = UserProfileManager::Score();
  LevelSystem* levels = LevelSystem::Instance();
  // Without a score the level system's own level is used; without a level system the result is 0.
  if (!score || !levels) return levels ? levels->Level() : 0;
  return levels->GetLevelFromExperience(score->experience);
}

int32_t ProfileUnlockProgress::Rating() const {
  const UserScore* score = UserProfileManager::Score();
  return score ? score->rating : 0;
}

bool ProfileUnlockProgress::IsRegistered() const { return UserProfileManager::IsRegisteredUser(); }

void ProfileUnlockProgress::Connect() {
  // Makes a second Connect harmless: the old listeners go first, so no change is passed on twice.
  Disconnect();
  if (LevelSystem* levels = LevelSystem::Instance()) {
    levels_ = engine::Weak<LevelSystem>(levels);
    levelListener_ = levels->onLevelChanged.Add([this](int32_t, int32_t) { onLevelChanged.Invoke(); });
  }
  if (RankSystem* ranks = RankSystem::Instance()) {
    ranks_ = engine::Weak<RankSystem>(ranks);
    ratingListener_ = ranks->onRatingChanged.Add([this](int32_t, int32_t) { onRatingChanged.Invoke(); });
  }
  observer_.Register(this);
}

void ProfileUnlockProgress::Disconnect() {
  // A system that is already gone, or was never found, is skipped. The resets below let Disconnect
  // run again, as it does in the destructor.
  if (levels_) levels_->onLevelChanged.Remove(levelListener_);
  if (ranks_) ranks_->onRatingChanged.Remove(ratingListener_);
  observer_.Unregister();
  levels_.reset();
  ranks_.reset();
}

void ConnectUnlocks(UserUnlocks& unlocks) {
  auto progress = std::make_shared<ProfileUnlockProgress>();
  unlocks.SetProgress(progress);
  progress->Connect();
}

}  // namespace ts
