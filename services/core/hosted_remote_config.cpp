/*
 * Converts remote configuration texts to typed values on top of GetValue, which a subclass
 * supplies. Both number reads go through GetString, so absent and empty texts become none in one
 * place, and any other text must convert as a whole or it gives an error.
 */
#include "services/core/hosted_remote_config.h"

#include <charconv>
#include <cmath>

#include "services/core/instance.h"

namespace ts {

namespace {

engine::Weak<HostedRemoteConfig> instance;

engine::Error NotANumber(std::string_view key, const std::string& text, const char* kind) {
  return engine::Error{"remote value of \"" + std::string(key) + "\" is not " + kind + ": \"" + text + "\""};
}

}  // namespace

HostedRemoteConfig* HostedRemoteConfig::Instance() { return FindInstance(instance); }

// There is no check for an earlier instance: the last one to wake holds the slot.
void HostedRemoteConfig::Awake() { instance = engine::Weak<HostedRemoteConfig>(this); }

std::optional<std::string> HostedRemoteConfig::GetString(std::string_view key) const {
  std::optional<std::string> text = GetValue(key);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

engine::Result<std::optional<int64_t>> HostedRemoteConfig::GetLong(std::string_view key) const {
  std::optional<std::string> text = GetString(key);
  if (!text) return std::optional<int64_t>();
  int64_t value = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // "4.5" stops at the point and " 5" fails at the space, so both are errors, as is a number
  // beyond 64 bits.
  if (ec != std::errc() || ptr != end) return NotANumber(key, *text, "an integer");
  return std::optional<int64_t>(value);
}

engine::Result<std::optional<double>> HostedRemoteConfig::GetDouble(std::string_view key) const {
  std::optional<std::string> text = GetString(key);
  if (!text) return std::optional<double>();
  double value = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value, std::chars_format::general);
  // from_chars accepts "nan" and "inf", so finiteness needs its own test.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return NotANumber(key, *text, "a number");
  return std::optional<double>(value);
}

}  // namespace ts
