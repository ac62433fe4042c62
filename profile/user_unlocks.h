// UserUnlocks: decides from level, rating and registration whether an item
// of cosmetic content is unlocked, notices items that become unlocked during
// the run (fresh unlocks, presented as rewards), and tells per category
// whether an unlocked item exists that the player has not looked at yet.
//
// Nothing is saved: each run starts from what InitAllUnlocks computes. An
// item unlocked at start-up, or when a profile load or the account merge
// raises the player's values, counts as presented and seen; only grants
// during play make rewards.
//
// Kept across scene loads; Instance reads empty once it is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "profile/asset_containers.h"
#include "profile/unlock_progress.h"

namespace ts {

class UserUnlocks : public engine::Component {
 public:
  static UserUnlocks* Instance();

  std::shared_ptr<AssetContainerEmotes> assetContainerEmotes;
  std::shared_ptr<AssetContainerCrowds> assetContainerCrowds;
  std::shared_ptr<AssetContainerCharacters> assetContainerCharacters;
  std::shared_ptr<AssetContainerTrails> assetContainerTrails;
  std::shared_ptr<AssetContainerBalls> assetContainerBalls;

  std::vector<Unlockable*> allUnlockables;
  std::vector<Unlockable*> freshUnlocks;

  // Where the player's values come from; its events drive the re-checks.
  void SetProgress(std::shared_ptr<UnlockProgress> progress);

  // The current level and rating points; 0 without progress.
  static int32_t level();
  static int32_t rank();

  // Once per run, from the start-up splash: whatever is unlocked now counts
  // as shown and discovered.
  void InitAllUnlocks();
  // After a level or rating change: items not yet shown whose rule holds now
  // become fresh.
  void CheckAllUnlocks();
  // After a profile (re)load or the account merge: every item unlocked now
  // is shown and discovered, and leaves freshUnlocks.
  void OnUserProfileChanged();

  static bool CheckSingleUnlock(const Unlockable& unlockable);
  // False, with a warning, for an index outside the container.
  static bool CheckEmoteUnlocked(int index);
  static bool CheckCharacterUnlocked(int index);
  static bool CheckTrailUnlocked(int index);
  static bool CheckCrowdUnlocked(int index);
  static bool CheckBallUnlocked(int index);
  // False for a category not listed.
  static bool CheckUnlocked(EUnlockableCategory category, int index);

  static bool CheckAllEmotesDiscovered();
  static bool CheckAllCharactersDiscovered();
  static bool CheckAllTrailsDiscovered();
  static bool CheckAllCrowdsDiscovered();
  static bool CheckAllBallsDiscovered();
  static bool CheckAllDiscovered(EUnlockableCategory category);
  static bool CheckAllUnlocksDiscovered();

  // The fresh items of that condition, last fresh first, now marked shown
  // and taken out of freshUnlocks; no list at all when nothing is fresh.
  std::optional<std::vector<Unlockable*>> GetPendingRewardsForCondition(EUnlockCondition condition);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Every item of the five containers in InitAllUnlocks' order.
  std::vector<Unlockable*> AllItems() const;
  void Unsubscribe();

  std::shared_ptr<UnlockProgress> progress_;
  std::vector<engine::ListenerId> listeners_;  // level, rating, profile
};

}  // namespace ts
