/*
 * Looks up entries of a value list by key hash and reports entries whose keys collide, for
 * configuration sets and blackboard initialisers alike.
 */
#include "platform/bots/config_set.h"

#include <string>

namespace bots {

const NamedValue* ConfigSet::Find(AIKey key) const {
  for (const NamedValue& e : values) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

void ConfigSet::Validate(sim::AssetValidation& check) const { ValidateNamedValues(values, "values", check); }

void ValidateNamedValues(const std::vector<NamedValue>& values, std::string_view field, sim::AssetValidation& check) {
  for (size_t i = 0; i < values.size(); ++i) {
    std::string at = std::string(field) + "[" + std::to_string(i) + "]";
    // Each entry is compared with those before it, so the later one is blamed: equal keys at 0 and
    // 2 are reported at values[2].key.
    for (size_t j = 0; j < i; ++j) {
      if (values[j].key != values[i].key) continue;
      if (values[j].name == values[i].name) {
        check.Fail(at + ".key", "\"" + values[i].name + "\" appears twice");
      } else {
        check.Fail(at + ".key", "\"" + values[i].name + "\" has the same hash as \"" + values[j].name + "\"");
      }
    }
  }
}

}  // namespace bots
