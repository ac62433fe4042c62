#include "platform/sim/fp_decimal.h"

#include <cstdint>
#include <limits>

namespace sim {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Values at or above 10^15 cannot fit: the largest whole part is 2^47 - 1.
constexpr int64_t kMaxPointShift = 15;
// A value below 10^-5 truncates to raw 0 (one raw unit is about 1.5 * 10^-5).
constexpr int64_t kMinPointShift = -4;

}  // namespace

DecimalResult ParseDecimal(std::string_view text) {
  const DecimalResult malformed{FP{}, DecimalError::kMalformed};
  size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;

  // The significant digits, and where the point sits among them.
  std::string_view whole;
  std::string_view fraction;
  size_t start = i;
  if (i < text.size() && text[i] == '0') {
    ++i;
  } else {
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  whole = text.substr(start, i - start);
  if (whole.empty()) return malformed;
  if (i < text.size() && text[i] == '.') {
    start = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fraction = text.substr(start, i - start);
    if (fraction.empty()) return malformed;
  }
  int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == text.size()) return malformed;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      // Saturate: any exponent this large already decides the outcome.
      if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return malformed;

  // digits = whole followed by fraction; the value is 0.digits * 10^point
  // once leading zeros are dropped.
  std::string digits;
  digits.reserve(whole.size() + fraction.size());
  digits.append(whole).append(fraction);
  int64_t point = static_cast<int64_t>(whole.size()) + exponent;
  size_t firstNonZero = digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) return {FP{}, DecimalError::kNone};
  point -= static_cast<int64_t>(firstNonZero);
  std::string_view significant = std::string_view(digits).substr(firstNonZero);

  if (point > kMaxPointShift) return {FP{}, DecimalError::kOutOfRange};
  if (point < kMinPointShift) return {FP{}, DecimalError::kNone};

  // Whole part: the first `point` digits (padded with zeros when short).
  uint64_t wholeValue = 0;
  for (int64_t k = 0; k < point; ++k) {
    const size_t idx = static_cast<size_t>(k);
    wholeValue = wholeValue * 10 + (idx < significant.size() ? static_cast<uint64_t>(significant[idx] - '0') : 0);
  }
  // Fraction part: floor(0.f * 65536), exact, by multiplying the digit string
  // by 65536 from its last digit up; the carry out of the top digit is the result.
  uint64_t carry = 0;
  const size_t fractionStart = point > 0 ? static_cast<size_t>(point) : 0;
  for (size_t k = significant.size(); k > fractionStart; --k) {
    carry = (static_cast<uint64_t>(significant[k - 1] - '0') * FP::kOneRaw + carry) / 10;
  }
  // Zeros between the point and the first significant digit (point < 0).
  for (int64_t k = point; k < 0; ++k) carry /= 10;

  constexpr uint64_t kMaxWhole = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) >> FP::kFractionBits;
  if (wholeValue > kMaxWhole) return {FP{}, DecimalError::kOutOfRange};
  const uint64_t magnitude = (wholeValue << FP::kFractionBits) + carry;
  if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return {FP{}, DecimalError::kOutOfRange};
  const int64_t raw = static_cast<int64_t>(magnitude);
  return {FP::FromRaw(negative ? -raw : raw), DecimalError::kNone};
}

std::string FormatDecimal(FP value) {
  const bool negative = value.raw < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value.raw) : static_cast<uint64_t>(value.raw);
  const uint64_t whole = magnitude >> FP::kFractionBits;
  const uint64_t fraction = magnitude & (FP::kOneRaw - 1);
  std::string text = negative ? "-" : "";
  text += std::to_string(whole);
  if (fraction == 0) return text;
  // The fewest digits k with a k-digit fraction f such that floor(f * 65536 / 10^k)
  // is `fraction`: f = ceil(fraction * 10^k / 65536) when it stays below the next raw.
  unsigned __int128 scale = 1;
  for (int k = 1; k <= 16; ++k) {
    scale *= 10;
    const unsigned __int128 low = static_cast<unsigned __int128>(fraction) * scale;
    const unsigned __int128 f = (low + FP::kOneRaw - 1) / FP::kOneRaw;
    if (f * FP::kOneRaw < (static_cast<unsigned __int128>(fraction) + 1) * scale) {
      std::string digits = std::to_string(static_cast<uint64_t>(f));
      text += '.';
      text.append(static_cast<size_t>(k) - digits.size(), '0');
      text += digits;
      break;
    }
  }
  return text;
}

}  // namespace sim
