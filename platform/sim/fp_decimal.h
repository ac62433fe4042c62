// Exact conversion between decimal text and FP, in integers only.
//
// Authored content writes numbers as decimal text ("0.2", "-12.5", "3e2").
// ParseDecimal turns such a text into the raw value by truncating toward zero,
// the same rule as the `_fp` literals: "0.2" is raw 13107, "-0.2" is -13107.
// Every digit takes part, so "1.0000152587890624" is raw 65536 while
// "1.0000152587890625" (1 + 1/65536) is raw 65537.
//
// FormatDecimal gives the shortest text that parses back to the same raw
// value: raw 13107 prints as "0.2", raw 65537 as "1.00002".
#pragma once

#include <string>
#include <string_view>

#include "platform/sim/fp.h"

namespace sim {

enum class DecimalError {
  kNone,
  kMalformed,   // not a number in JSON's grammar
  kOutOfRange,  // magnitude does not fit the raw range
};

struct DecimalResult {
  FP value;
  DecimalError error = DecimalError::kNone;
  bool ok() const { return error == DecimalError::kNone; }
};

// Accepts JSON's number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
DecimalResult ParseDecimal(std::string_view text);

std::string FormatDecimal(FP value);

}  // namespace sim
