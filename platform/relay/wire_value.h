// The values relay messages carry: none, bool, 32-bit integer or text, alone
// or in tables of short keys (player and room properties).
//
// On the bit stream a value is a 2-bit type (0 none, 1 bool, 2 integer,
// 3 text) and then its bits; a table is its entry count and then each key
// (a text of 1 to kMaxKeyBytes bytes) with its value, keys in ascending
// byte order, each once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "platform/sim/bit_stream.h"

namespace relay {

using Value = std::variant<std::monostate, bool, int32_t, std::string>;
using Table = std::map<std::string, Value>;

inline constexpr std::size_t kMaxKeyBytes = 32;
inline constexpr std::size_t kMaxTextBytes = 4096;
inline constexpr int32_t kMaxTableEntries = 256;

void WriteValue(sim::BitWriter& out, const Value& value);
void WriteTable(sim::BitWriter& out, const Table& table);
// A value or table out of bounds (text too long, a key empty or too long, a
// repeated or unordered key, too many entries) fails the read; the caller
// checks `ok` and the reader's ok() once at the end.
Value ReadValue(sim::BitReader& in, bool& ok);
Table ReadTable(sim::BitReader& in, bool& ok);

// For logs and the probe: null, true, 7, "text" in JSON.
std::string ValueText(const Value& value);

}  // namespace relay
