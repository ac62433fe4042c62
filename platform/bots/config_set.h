// ConfigSet: an authored set of typed values by key (a bot's personality, a
// tuning table). Read by typed node parameters, by nodes directly, and by game
// code outside any agent. A key that is missing, or that holds another type,
// reads as the caller's default.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bots/key.h"
#include "platform/bots/value.h"

namespace bots {

struct ConfigEntry {
  std::string name;
  AIKey key;
  AIValue value;
};

class ConfigSet {
 public:
  ConfigSet() = default;
  // Entries in any order; Build sorts them by key. Two entries with the same
  // key (or two names with the same hash) are refused: the text of the error
  // names them, and the set stays empty.
  std::string Build(std::vector<ConfigEntry> entries);

  template <class T>
  T Get(AIKey key, T fallback) const {
    const ConfigEntry* e = Find(key);
    return e ? e->value.Get<T>(fallback) : fallback;
  }
  template <class T>
  T Get(std::string_view name, T fallback) const { return Get<T>(AIKey::FromName(name), fallback); }

  sim::FP GetFP(std::string_view name, sim::FP fallback) const { return Get<sim::FP>(name, fallback); }
  int32_t GetInt(std::string_view name, int32_t fallback) const { return Get<int32_t>(name, fallback); }

  const ConfigEntry* Find(AIKey key) const;
  std::span<const ConfigEntry> Entries() const { return entries_; }

 private:
  std::vector<ConfigEntry> entries_;  // sorted by key
};

// Lookups through an optional set: an agent with no configuration set reads
// every key as its default.
template <class T>
T ConfigValue(const ConfigSet* set, AIKey key, T fallback) {
  return set ? set->Get<T>(key, fallback) : fallback;
}

}  // namespace bots
