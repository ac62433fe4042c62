/*
 * Checks a container's items in order and stops at the first with a foreign category, naming its
 * index, display name and both category numbers.
 */
#include "profile/asset_containers.h"

namespace ts {

engine::Result<void> CheckItemCategories(const std::vector<const Unlockable*>& items, EUnlockableCategory category) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i]->category != category)
      return engine::Error{"item " + std::to_string(i) + " (\"" + items[i]->displayName + "\") has category " +
                           std::to_string(static_cast<int32_t>(items[i]->category)) + ", not " +
                           std::to_string(static_cast<int32_t>(category))};
  }
  // An empty container passes too.
  return {};
}

}  // namespace ts
