// Unlockable: the base of every piece of cosmetic content, with its one
// unlock rule. The two run-time flags are never authored nor saved.
#pragma once

#include <cstdint>
#include <string>

namespace ts {

enum class EUnlockableCategory : int32_t { Emote = 0, Character = 1, Trail = 2, Crowd = 3, Ball = 4 };

// Any value not listed counts as Never.
enum class EUnlockCondition : int32_t { Always = 0, QuillfernPlusRegistered = 1, Level = 3, Rank = 4, Never = 5 };

struct Unlockable {
  std::string displayName;   // also the character name analytics sends
  std::string iconDefault;   // sprite paths, opaque here
  std::string iconSelected;
  EUnlockableCategory category = EUnlockableCategory::Emote;
  EUnlockCondition unlockCondition = EUnlockCondition::Always;
  int32_t unlockRequirement = 0;  // the level (Level) or rating points (Rank)

  // Run-time only: unlocked at start-up, or its unlock was presented.
  bool hasBeenShown = false;
  // Run-time only: the player has seen it since it became available.
  bool hasBeenDiscovered = false;

  // The rule with the caller's values: rating points, not the rank index.
  bool IsUnlocked(bool registered, int32_t level, int32_t rating) const {
    switch (unlockCondition) {
      case EUnlockCondition::Always: return true;
      case EUnlockCondition::QuillfernPlusRegistered: return registered;
      case EUnlockCondition::Level: return level >= unlockRequirement;
      case EUnlockCondition::Rank: return rating >= unlockRequirement;
      default: return false;
    }
  }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("displayName", self.displayName);
    v("iconDefault", self.iconDefault);
    v("iconSelected", self.iconSelected);
    v("category", self.category);
    v("unlockCondition", self.unlockCondition);
    v("unlockRequirement", self.unlockRequirement);
  }
};

}  // namespace ts
