/*
 * Turns an event into hosted parameters, one for one and in the event's order: ToHostedParameters
 * visits each value with ToHosted, whose overload for plain text goes through CutText and so
 * through FirstCodePoints.
 */
#include "services/core/hosted/analytics_parameters.h"

#include <string>

#include "platform/engine/log.h"

namespace ts::Analytics {

namespace {

bool StartsCodePoint(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

std::string CutText(const std::string& text) {
  std::string_view kept = FirstCodePoints(text, kMaxStringParameterLength);
  // Equal byte sizes mean nothing was cut, whatever the byte count: 100 four-byte characters are
  // 400 bytes and pass unchanged.
  if (kept.size() == text.size()) return text;
  engine::Log::Warning("Attempted to log a string parameter over length " + std::to_string(kMaxStringParameterLength) +
                       ", the parameter will be limited to " + std::to_string(kMaxStringParameterLength) +
                       " characters. Parameter value was " + text);
  return std::string(kept);
}

struct ToHosted {
  hosted::Analytics::Parameter operator()(int32_t value) const { return std::int64_t{value}; }
  hosted::Analytics::Parameter operator()(bool value) const { return std::int64_t{value ? 1 : 0}; }
  hosted::Analytics::Parameter operator()(float value) const { return static_cast<double>(value); }
  hosted::Analytics::Parameter operator()(double value) const { return value; }
  hosted::Analytics::Parameter operator()(const std::string& value) const { return CutText(value); }
  hosted::Analytics::Parameter operator()(const NoText&) const { return std::string(); }
  // Bypasses CutText, so a name of 120 characters is sent whole and without a warning.
  hosted::Analytics::Parameter operator()(const EnumName& value) const { return value.name; }
};

}  // namespace

std::string_view FirstCodePoints(std::string_view text, std::size_t limit) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!StartsCodePoint(text[i])) continue;
    // Cutting at the start byte after the last kept code point keeps that one's continuation
    // bytes: with limit 2, "a", a two-byte and a three-byte character cut at index 3.
    if (seen == limit) return text.substr(0, i);
    ++seen;
  }
  return text;
}

hosted::Analytics::Parameters ToHostedParameters(const Event& event) {
  hosted::Analytics::Parameters parameters;
  parameters.reserve(event.parameters.size());
  for (const Parameter& parameter : event.parameters)
    parameters.emplace_back(parameter.name, std::visit(ToHosted{}, parameter.value));
  return parameters;
}

}  // namespace ts::Analytics
