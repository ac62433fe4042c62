// HostedRemoteConfig: the hosted remote configuration as the game reads it,
// key by key. Values are texts; the typed reads convert them. The fetch event
// is quillfernPlusSystem::OnRemoteConfigFetch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/result.h"

namespace ts {

class HostedRemoteConfig : public engine::Component {
 public:
  // The default instance; none without hosted services.
  static HostedRemoteConfig* Instance();

  // The key's text; none when the key is absent.
  virtual std::optional<std::string> GetValue(std::string_view key) const = 0;

  // Typed reads. An absent key and an empty text both read as none; a text
  // that is not a number of the kind asked for is an error naming the key.
  std::optional<std::string> GetString(std::string_view key) const;
  // A whole decimal number within 64 bits ("42", "-7").
  engine::Result<std::optional<int64_t>> GetLong(std::string_view key) const;
  // A finite decimal number ("1.5", "3e2", "120").
  engine::Result<std::optional<double>> GetDouble(std::string_view key) const;

 protected:
  void Awake() override;
};

}  // namespace ts
