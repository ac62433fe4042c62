/*
 * Reads and writes the badge totals directly in the current profile's score, with Slot as the one
 * way in. Adding goes through the getter and the setter, so it raises the change event as well.
 */
#include "profile/badge_count_system.h"

#include <algorithm>
#include <climits>

#include "platform/engine/object.h"
#include "profile/user_profile_manager.h"
#include "services/core/instance.h"

namespace ts {

namespace {

engine::Weak<BadgeCountSystem> instance;

// Points into the live profile, so it is fetched anew for each call and not kept.
int32_t* Slot(EBadges badge) {
  UserScore* score = UserProfileManager::Score();
  const auto index = static_cast<size_t>(badge);
  if (!score || static_cast<int32_t>(badge) < 0 || index >= score->badgesEarned.size()) return nullptr;
  return &score->badgesEarned[index];
}

}  // namespace

BadgeCountSystem* BadgeCountSystem::Instance() { return FindInstance(instance); }

void BadgeCountSystem::Awake() {
  instance = engine::Weak<BadgeCountSystem>(this);
  engine::DontDestroyOnLoad(&object());
}

int32_t BadgeCountSystem::GetBadgeCount(EBadges badge) const {
  const int32_t* slot = Slot(badge);
  return slot ? *slot : 0;
}

void BadgeCountSystem::SetBadgeCount(EBadges badge, int32_t count) {
  int32_t* slot = Slot(badge);
  if (!slot) return;
  const int32_t old = *slot;
  *slot = count;
  onBadgeCountChanged.Invoke(badge, old, count);
}

void BadgeCountSystem::AddBadgeCount(EBadges badge, int32_t value) {
  // Summed in 64 bits so that INT32_MAX plus 1 is clamped to INT32_MAX instead of overflowing.
  // Without a profile the setter drops the result and raises nothing.
  const int64_t total = static_cast<int64_t>(GetBadgeCount(badge)) + value;
  SetBadgeCount(badge, static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX)));
}

}  // namespace ts
