// JSON values for client code: nlohmann-json behind calls that never throw.
//
// Text from outside (hosted tuning, stored profiles, peers' data) is parsed
// under limits: at most kMaxJsonDepth levels of arrays and objects, and at
// most the bytes its kind of document may hold, each caller naming its own.
// Beyond either the text is refused with one line and nothing is built, so
// no later walk (the writer, the record mapper) recurses deeper than that.
// Objects parse in time linear in their members (a duplicate key keeps its
// first place and takes the last value) and keep their members' order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/result.h"

namespace engine {

// Objects keep their members in insertion order, so records write their
// fields in declaration order.
using Json = nlohmann::ordered_json;

// The content loader's depth limit too.
inline constexpr int kMaxJsonDepth = 64;

struct JsonLimits {
  std::size_t maxBytes = std::size_t{16} << 20;
  int maxDepth = kMaxJsonDepth;
};

// The error names the position of the fault, or the limit passed.
Result<Json> ParseJson(std::string_view text, const JsonLimits& limits = {});
// Compact text; invalid UTF-8 in strings is written as U+FFFD.
std::string DumpJson(const Json& value);

}  // namespace engine
