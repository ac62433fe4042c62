#include "platform/bots/config_set.h"

#include <algorithm>

namespace bots {

std::string ConfigSet::Build(std::vector<ConfigEntry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const ConfigEntry& x, const ConfigEntry& y) { return x.key < y.key; });
  for (size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].key == entries[i - 1].key) {
      entries_.clear();
      if (entries[i].name == entries[i - 1].name) return "key \"" + entries[i].name + "\" appears twice";
      return "keys \"" + entries[i - 1].name + "\" and \"" + entries[i].name + "\" have the same hash";
    }
  }
  entries_ = std::move(entries);
  return {};
}

const ConfigEntry* ConfigSet::Find(AIKey key) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const ConfigEntry& e, AIKey k) { return e.key < k; });
  return it != entries_.end() && it->key == key ? &*it : nullptr;
}

}  // namespace bots
