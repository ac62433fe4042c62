// ConfigSet: an authored set of typed values by key (a bot's personality, a
// tuning table), read by typed node parameters, by nodes directly, and by game
// code outside any agent. A key that is missing, or that holds another type,
// reads as the caller's default.
//
//   {"type": "ConfigSet", "values": [{"key": "Weight", "type": "Int", "value": 3}, ...]}
#pragma once

#include <string_view>
#include <vector>

#include "platform/bots/value.h"
#include "platform/sim/asset.h"

namespace bots {

class ConfigSet : public sim::Asset {
 public:
  std::vector<NamedValue> values;

  template <class T>
  T Get(AIKey key, T fallback) const {
    const NamedValue* e = Find(key);
    return e ? e->value.Get<T>(fallback) : fallback;
  }
  template <class T>
  T Get(std::string_view name, T fallback) const { return Get<T>(AIKey::FromName(name), fallback); }
  sim::FP GetFP(std::string_view name, sim::FP fallback) const { return Get<sim::FP>(name, fallback); }
  int32_t GetInt(std::string_view name, int32_t fallback) const { return Get<int32_t>(name, fallback); }

  // Sets are a handful of entries: a linear search beats any index.
  const NamedValue* Find(AIKey key) const;

  void VisitFields(sim::FieldVisitor& v) override { v.Field("values", values); }
  void Validate(sim::AssetValidation& check) const override;
};

// A lookup through an optional set: an agent with no configuration set reads
// every key as its default.
template <class T>
T ConfigValue(const ConfigSet* set, AIKey key, T fallback) {
  return set ? set->Get<T>(key, fallback) : fallback;
}

// Validation shared with the blackboard initialiser: no key (or key hash)
// appears twice. (An entry without a type is refused by its field's rule.)
void ValidateNamedValues(const std::vector<NamedValue>& values, std::string_view field, sim::AssetValidation& check);

}  // namespace bots
