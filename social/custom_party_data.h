// CustomPartyData: a string-keyed map of JSON values with a change event,
// exchanged between party members as JSON.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/event.h"
#include "platform/engine/json.h"
#include "platform/engine/result.h"

namespace ts {

class CustomPartyData {
 public:
  // Stores the value and raises onChanged with the key.
  void Set(const std::string& key, engine::Json value);
  // Null when the key holds nothing.
  const engine::Json* Get(std::string_view key) const;

  // The whole map as a JSON object, keys in the order first set.
  const engine::Json& AsJson() const { return values_; }
  // Replaces the map from a member's JSON object; on error nothing changes.
  // Raises onChanged once per key of the new map.
  engine::Result<void> Replace(std::string_view json);

  engine::Event<const std::string&> onChanged;

 private:
  engine::Json values_ = engine::Json::object();
};

}  // namespace ts
