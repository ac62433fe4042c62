/*
 * Loads five item containers and tests their items against the player's live values. SetProgress
 * ties the rating and level events to CheckAllUnlocks and the profile event to
 * OnUserProfileChanged. InitAllUnlocks must run before rewards can appear, because it fills the
 * list CheckAllUnlocks walks and sets the starting flags. GetPendingRewardsForCondition then
 * claims from freshUnlocks. The lists hold raw pointers into the containers' items, so those
 * vectors must not be resized or replaced while the lists are in use.
 */
#include "profile/user_unlocks.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "profile/client_asset.h"
#include "platform/engine/scene.h"
#include "services/core/instance.h"

namespace ts {

namespace {

engine::Weak<UserUnlocks> instance;

template <class Container>
void Append(std::vector<Unlockable*>& out, const std::shared_ptr<Container>& container) {
  // A container that is not there adds nothing, so the other categories still get listed.
  if (!container) return;
  for (auto& item : container->items) out.push_back(&item);
}

// The pointer to member picks the container, so one body serves the five categories; check is the
// caller's name for the warning.
template <class Container>
bool CheckIndex(const std::shared_ptr<Container> UserUnlocks::*member, int index, std::string_view check) {
  UserUnlocks* unlocks = UserUnlocks::Instance();
  if (!unlocks) return false;
  const auto& container = unlocks->*member;
  const auto* item = container ? container->At(index) : nullptr;
  if (!item) {
    // A missing container is reported as having 0 items, the same way as an index past the end.
    const size_t size = container ? container->items.size() : 0;
    engine::Log::Warning("[UserUnlocks] " + std::string(check) + ": index " + std::to_string(index) +
                         " is outside the " + std::to_string(size) + " items");
    return false;
  }
  return UserUnlocks::CheckSingleUnlock(*item);
}

// An item blocks the result while it is unlocked but not discovered; locked items are ignored. A
// missing instance or container gives true, so an absent category cannot hold
// CheckAllUnlocksDiscovered at false.
template <class Container>
bool AllDiscovered(const std::shared_ptr<Container> UserUnlocks::*member) {
  UserUnlocks* unlocks = UserUnlocks::Instance();
  if (!unlocks || !(unlocks->*member)) return true;
  for (const auto& item : (unlocks->*member)->items)
    if (!item.hasBeenDiscovered && UserUnlocks::CheckSingleUnlock(item)) return false;
  return true;
}

}  // namespace

UserUnlocks* UserUnlocks::Instance() { return FindInstance(instance); }

void UserUnlocks::Awake() {
  instance = engine::Weak<UserUnlocks>(this);
  engine::DontDestroyOnLoad(&object());
  assetContainerEmotes = LoadClientAsset<AssetContainerEmotes>("Containers/Emotes", "[UserUnlocks]", this);
  assetContainerCrowds = LoadClientAsset<AssetContainerCrowds>("Containers/Crowds", "[UserUnlocks]", this);
  assetContainerCharacters = LoadClientAsset<AssetContainerCharacters>("Containers/Characters", "[UserUnlocks]", this);
  assetContainerTrails = LoadClientAsset<AssetContainerTrails>("Containers/Trails", "[UserUnlocks]", this);
  assetContainerBalls = LoadClientAsset<AssetContainerBalls>("Containers/Balls", "[UserUnlocks]", this);
}

// The listeners capture this, so they must be removed before the component goes away; the progress
// object is shared and may outlive it.
void UserUnlocks::OnDestroy() { Unsubscribe(); }

void UserUnlocks::Unsubscribe() {
  // The ids are matched by position: 0 level, 1 rating, 2 profile, the order in which SetProgress
  // stores them. Before the first SetProgress the list is empty and nothing is removed.
  if (progress_ && listeners_.size() == 3) {
    progress_->onLevelChanged.Remove(listeners_[0]);
    progress_->onRatingChanged.Remove(listeners_[1]);
    progress_->onProfileChanged.Remove(listeners_[2]);
  }
  listeners_.clear();
}

void UserUnlocks::SetProgress(std::shared_ptr<UnlockProgress> progress) {
  // Runs while progress_ still holds the old object, since the stored ids belong to that object's
  // events.
  Unsubscribe();
  progress_ = std::move(progress);
  if (!progress_) return;
  listeners_ = {progress_->onLevelChanged.Add([this] { CheckAllUnlocks(); }),
                progress_->onRatingChanged.Add([this] { CheckAllUnlocks(); }),
                progress_->onProfileChanged.Add([this] { OnUserProfileChanged(); })};
}

int32_t UserUnlocks::level() {
  UserUnlocks* unlocks = Instance();
  return unlocks && unlocks->progress_ ? unlocks->progress_->Level() : 0;
}

int32_t UserUnlocks::rank() {
  UserUnlocks* unlocks = Instance();
  return unlocks && unlocks->progress_ ? unlocks->progress_->Rating() : 0;
}

bool UserUnlocks::CheckSingleUnlock(const Unlockable& unlockable) {
  UserUnlocks* unlocks = Instance();
  const UnlockProgress* progress = unlocks ? unlocks->progress_.get() : nullptr;
  // Without progress the rule is tested as for an unregistered player with level 0 and rating 0.
  if (!progress) return unlockable.IsUnlocked(false, 0, 0);
  return unlockable.IsUnlocked(progress->IsRegistered(), progress->Level(), progress->Rating());
}

std::vector<Unlockable*> UserUnlocks::AllItems() const {
  std::vector<Unlockable*> items;
  Append(items, assetContainerEmotes);
  Append(items, assetContainerCrowds);
  Append(items, assetContainerCharacters);
  Append(items, assetContainerTrails);
  Append(items, assetContainerBalls);
  return items;
}

void UserUnlocks::InitAllUnlocks() {
  freshUnlocks.clear();
  // A second call starts over instead of listing every item twice.
  allUnlockables = AllItems();
  for (Unlockable* item : allUnlockables) {
    const bool unlocked = CheckSingleUnlock(*item);
    // Locked items have both flags reset to false, so calling this again sets a new baseline from
    // the current values.
    item->hasBeenShown = unlocked;
    item->hasBeenDiscovered = unlocked;
  }
}

void UserUnlocks::CheckAllUnlocks() {
  // Rebuilding loses no unclaimed reward: its hasBeenShown is still false, so it is found again as
  // long as its rule holds, and it is not listed twice.
  freshUnlocks.clear();
  for (Unlockable* item : allUnlockables)
    if (!item->hasBeenShown && CheckSingleUnlock(*item)) freshUnlocks.push_back(item);
}

void UserUnlocks::OnUserProfileChanged() {
  // Walks the containers directly, so this also works before InitAllUnlocks has filled
  // allUnlockables.
  for (Unlockable* item : AllItems()) {
    if (!CheckSingleUnlock(*item)) continue;
    item->hasBeenShown = true;
    item->hasBeenDiscovered = true;
  }
  // Drops what the loop has just marked, so values raised by a profile load leave no reward even
  // if the level event came first.
  std::erase_if(freshUnlocks, [](const Unlockable* item) { return item->hasBeenShown; });
}

bool UserUnlocks::CheckEmoteUnlocked(int index) {
  return CheckIndex(&UserUnlocks::assetContainerEmotes, index, "CheckEmoteUnlocked");
}
bool UserUnlocks::CheckCharacterUnlocked(int index) {
  return CheckIndex(&UserUnlocks::assetContainerCharacters, index, "CheckCharacterUnlocked");
}
bool UserUnlocks::CheckTrailUnlocked(int index) {
  return CheckIndex(&UserUnlocks::assetContainerTrails, index, "CheckTrailUnlocked");
}
bool UserUnlocks::CheckCrowdUnlocked(int index) {
  return CheckIndex(&UserUnlocks::assetContainerCrowds, index, "CheckCrowdUnlocked");
}
bool UserUnlocks::CheckBallUnlocked(int index) {
  return CheckIndex(&UserUnlocks::assetContainerBalls, index, "CheckBallUnlocked");
}

bool UserUnlocks::CheckUnlocked(EUnlockableCategory category, int index) {
  switch (category) {
    case EUnlockableCategory::Emote: return CheckEmoteUnlocked(index);
    case EUnlockableCategory::Character: return CheckCharacterUnlocked(index);
    case EUnlockableCategory::Trail: return CheckTrailUnlocked(index);
    case EUnlockableCategory::Crowd: return CheckCrowdUnlocked(index);
    case EUnlockableCategory::Ball: return CheckBallUnlocked(index);
  }
  // Reached by a value that matches no case, such as one cast from an integer.
  return false;
}

bool UserUnlocks::CheckAllEmotesDiscovered() { return AllDiscovered(&UserUnlocks::assetContainerEmotes); }
bool UserUnlocks::CheckAllCharactersDiscovered() { return AllDiscovered(&UserUnlocks::assetContainerCharacters); }
bool UserUnlocks::CheckAllTrailsDiscovered() { return AllDiscovered(&UserUnlocks::assetContainerTrails); }
bool UserUnlocks::CheckAllCrowdsDiscovered() { return AllDiscovered(&UserUnlocks::assetContainerCrowds); }
bool UserUnlocks::CheckAllBallsDiscovered() { return AllDiscovered(&UserUnlocks::assetContainerBalls); }

bool UserUnlocks::CheckAllDiscovered(EUnlockableCategory category) {
  switch (category) {
    case EUnlockableCategory::Emote: return CheckAllEmotesDiscovered();
    case EUnlockableCategory::Character: return CheckAllCharactersDiscovered();
    case EUnlockableCategory::Trail: return CheckAllTrailsDiscovered();
    case EUnlockableCategory::Crowd: return CheckAllCrowdsDiscovered();
    case EUnlockableCategory::Ball: return CheckAllBallsDiscovered();
  }
  return false;
}

bool UserUnlocks::CheckAllUnlocksDiscovered() {
  return CheckAllCharactersDiscovered() && CheckAllEmotesDiscovered() && CheckAllCrowdsDiscovered() &&
         CheckAllTrailsDiscovered() && CheckAllBallsDiscovered();
}

std::optional<std::vector<Unlockable*>> UserUnlocks::GetPendingRewardsForCondition(EUnlockCondition condition) {
  // No value means nothing is fresh at all; an empty list means there are fresh items, but none
  // with this condition.
  if (freshUnlocks.empty()) return std::nullopt;
  std::vector<Unlockable*> rewards;
  // Going backwards lets the erase below leave the indexes still to visit unchanged. With {emote,
  // character} fresh for the same condition, the result is {character, emote}.
  for (size_t i = freshUnlocks.size(); i-- > 0;) {
    Unlockable* item = freshUnlocks[i];
    if (item->unlockCondition != condition) continue;
    item->hasBeenShown = true;
    rewards.push_back(item);
    freshUnlocks.erase(freshUnlocks.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return rewards;
}

}  // namespace ts
