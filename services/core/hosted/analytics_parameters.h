// The hosted analytics service takes three kinds of parameter: 64-bit
// integers, 64-bit floats and texts. An event's typed values become them at
// the send: a bool is 1 or 0, an int32_t the same integer, a float is widened
// exactly to a double, a missing text is "", an enumeration is its name as it
// stands, and a text longer than 100 code points is cut to its first 100
// (never inside a UTF-8 sequence) with a warning that quotes the whole value.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/hosted/analytics.h"
#include "services/core/analytics_event.h"

namespace ts::Analytics {

// Longest text parameter value, in code points.
inline constexpr std::size_t kMaxStringParameterLength = 100;

hosted::Analytics::Parameters ToHostedParameters(const Event& event);

// The first `limit` code points of the text (all of it when shorter); a
// byte that is not a UTF-8 continuation byte starts a code point.
std::string_view FirstCodePoints(std::string_view text, std::size_t limit);

}  // namespace ts::Analytics
