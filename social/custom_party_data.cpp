/*
 * Keeps the map as one JSON object and raises onChanged after each write, so a listener that calls
 * Get sees the new value.
 */
#include "social/custom_party_data.h"

#include <vector>

namespace ts {

void CustomPartyData::Set(const std::string& key, engine::Json value) {
  values_[key] = std::move(value);
  onChanged.Invoke(key);
}

const engine::Json* CustomPartyData::Get(std::string_view key) const {
  auto it = values_.find(key);
  // A stored JSON null reads the same as a missing key.
  if (it == values_.end() || it->is_null()) return nullptr;
  return &*it;
}

engine::Result<void> CustomPartyData::Replace(std::string_view json) {
  // A member's data from a peer: a few names and values.
  constexpr engine::JsonLimits kPartyDataLimits{64 << 10};
  engine::Result<engine::Json> parsed = engine::ParseJson(json, kPartyDataLimits);
  if (!parsed.ok()) return parsed.error();
  if (!parsed->is_object()) return engine::Error{"party data must be a JSON object"};
  values_ = std::move(parsed).value();
  // The keys are copied first so that a listener calling Set cannot disturb the iteration.
  std::vector<std::string> keys;
  for (auto it = values_.begin(); it != values_.end(); ++it) keys.push_back(it.key());
  for (const std::string& key : keys) onChanged.Invoke(key);
  return {};
}

}  // namespace ts
