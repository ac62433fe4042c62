// UserProfile's account copy: the merge of the account's experience and
// rating into the profile, and the writes that mirror them back
// (user_profile.h gives the rules). These are the profile's coroutines; the
// stored document is read and written in user_profile.cpp.
#include "profile/user_profile.h"

#include <string>
#include <utility>

#include "platform/engine/log.h"
#include "services/core/quillfern_plus_system.h"

namespace ts {

namespace {

using engine::Log;

// One account value into the profile: the larger one counts, and an account
// value of 0 never does.
void MergeItem(int32_t& local, int32_t remote, const std::string& item, const std::string& Item) {
  if (remote != 0 && local < remote) {
    Log::Info("[USERPROFILE] Replaced old " + item + " " + std::to_string(local) + " with higher remote " + item + " " +
              std::to_string(remote));
    local = remote;
  } else {
    Log::Warning("[USERPROFILE] remote" + Item + " is " + std::to_string(remote) + " not overwriting it with local one");
  }
}

}  // namespace

void UserProfile::RemoteLoad() {
  if (merged_ || merging_) return;
  merging_ = true;
  RunRemoteLoad(shared_from_this()).BindTo(host);
}

engine::Task<void> UserProfile::RunRemoteLoad(std::shared_ptr<UserProfile> self) {
  // However the routine ends, even dropped with its host, the flag comes down.
  struct Done {
    UserProfile& profile;
    ~Done() { profile.merging_ = false; }
  } done{*self};
  UserProfile& p = *self;
  quillfernPlusSystem* facade = quillfernPlusSystem::Instance();
  if (!facade) co_return;
  const std::string game = facade->GameName();
  const engine::Result<int32_t> experience = co_await facade->GetItemProgress(game, kExperienceItem);
  if (!experience.ok()) {
    Log::Warning("[USERPROFILE] Could not read the account's experience (" + experience.error().message +
                 "); nothing merged");
    co_return;
  }
  facade = quillfernPlusSystem::Instance();
  if (!facade) co_return;
  const engine::Result<int32_t> rating = co_await facade->GetItemProgress(game, kRatingItem);
  if (!rating.ok()) {
    Log::Warning("[USERPROFILE] Could not read the account's rating (" + rating.error().message + "); nothing merged");
    co_return;
  }
  if (!p.userData) co_return;

  UserScore& score = *p.userData->score;
  const int32_t remoteExperience = experience.value();
  const int32_t remoteRating = rating.value();
  MergeItem(score.experience, remoteExperience, "experience", "Experience");
  MergeItem(score.rating, remoteRating, "rating", "Rating");
  p.merged_ = true;
  const bool localAhead = score.experience > remoteExperience || score.rating > remoteRating;
  p.onLoaded.Invoke();
  if (localAhead) p.RequestRemoteWrite(RemoteWrite::Save);
}

void UserProfile::RequestRemoteWrite(RemoteWrite write) {
  pendingWrite_ = write;  // the latest request decides what the next run sends
  if (writing_) return;
  writing_ = true;
  RunRemoteWrites(shared_from_this()).BindTo(host);
}

engine::Task<void> UserProfile::RunRemoteWrites(std::shared_ptr<UserProfile> self) {
  struct Done {
    UserProfile& profile;
    ~Done() { profile.writing_ = false; }
  } done{*self};
  UserProfile& p = *self;
  while (p.pendingWrite_ != RemoteWrite::None) {
    const RemoteWrite write = std::exchange(p.pendingWrite_, RemoteWrite::None);
    const bool clear = write == RemoteWrite::Clear;
    quillfernPlusSystem* facade = quillfernPlusSystem::Instance();
    if (!facade || !p.userData) co_return;
    const std::string game = facade->GameName();
    // Each item sends what the profile holds when its write starts.
    co_await facade->SetItemProgress(game, kExperienceItem, clear ? 0 : p.userData->score->experience);
    facade = quillfernPlusSystem::Instance();
    if (!facade || !p.userData) co_return;
    co_await facade->SetItemProgress(game, kRatingItem, clear ? 0 : p.userData->score->rating);
    Log::Info(clear ? "[USERPROFILE] Cleared experience and rating remotely"
                    : "[USERPROFILE] Saved experience and rating remotely");
  }
}

}  // namespace ts
