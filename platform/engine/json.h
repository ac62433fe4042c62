// JSON values for client code: nlohmann-json behind calls that never throw.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/result.h"

namespace engine {

// Objects keep their members in insertion order, so records write their
// fields in declaration order.
using Json = nlohmann::ordered_json;

// The error names the position of the fault.
Result<Json> ParseJson(std::string_view text);
// Compact text; invalid UTF-8 in strings is written as U+FFFD.
std::string DumpJson(const Json& value);

}  // namespace engine
