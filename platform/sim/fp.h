// FP: the simulation's number. A 64-bit raw value with 16 fraction bits
// (1.0 is raw 65536). Every simulated quantity is one of these, so that every
// device computes bit-identical results.
//
// Rounding rules, shared by every device and pinned by tests:
//  - addition, subtraction and negation wrap in two's complement (never UB);
//  - multiplication takes the full 128-bit product and shifts right by 16,
//    which rounds toward minus infinity;
//  - division computes (a << 16) / b in 128 bits and truncates toward zero;
//  - division or remainder by zero gives 0 and never traps;
//  - decimal literals (`0.2_fp`) convert exactly at compile time by
//    truncation: 0.2 is raw 13107, 0.01 is raw 655, 1.01 is raw 66191;
//  - Abs of the most negative raw value saturates to the largest one.
#pragma once

#include <cstdint>
#include <compare>
#include <limits>

namespace sim {

struct FP {
  int64_t raw = 0;

  static constexpr int kFractionBits = 16;
  static constexpr int64_t kOneRaw = int64_t{1} << kFractionBits;

  static constexpr FP FromRaw(int64_t r) { return FP{r}; }
  static constexpr FP FromInt(int64_t i) {
    return FP{static_cast<int64_t>(static_cast<uint64_t>(i) << kFractionBits)};
  }
  // a / b as a number, truncated toward zero: FromRatio(1, 3) is raw 21845.
  static constexpr FP FromRatio(int64_t a, int64_t b) {
    if (b == 0) return FP{0};
    return FP{static_cast<int64_t>((static_cast<__int128>(a) << kFractionBits) / b)};
  }

  // The integer part, rounded toward minus infinity (raw >> 16).
  constexpr int64_t AsInt() const { return raw >> kFractionBits; }

  constexpr FP operator-() const { return FP{static_cast<int64_t>(0 - static_cast<uint64_t>(raw))}; }
  constexpr FP operator+() const { return *this; }

  friend constexpr FP operator+(FP a, FP b) {
    return FP{static_cast<int64_t>(static_cast<uint64_t>(a.raw) + static_cast<uint64_t>(b.raw))};
  }
  friend constexpr FP operator-(FP a, FP b) {
    return FP{static_cast<int64_t>(static_cast<uint64_t>(a.raw) - static_cast<uint64_t>(b.raw))};
  }
  // Floors: (-1 raw) * 0.5 is -1 raw, not 0. When the raw product fits 64
  // bits (nearly always) the 128-bit multiply is skipped; the result is the same.
  friend constexpr FP operator*(FP a, FP b) {
    int64_t product = 0;
    if (!__builtin_mul_overflow(a.raw, b.raw, &product)) [[likely]] return FP{product >> kFractionBits};
    return FP{static_cast<int64_t>((static_cast<__int128>(a.raw) * b.raw) >> kFractionBits)};
  }
  // Truncates toward zero; a zero divisor gives 0. A dividend below 2^47 in
  // magnitude shifts within 64 bits, where the division is the same but cheaper.
  friend constexpr FP operator/(FP a, FP b) {
    if (b.raw == 0) return FP{0};
    constexpr int64_t kShiftFits = int64_t{1} << (63 - kFractionBits);
    if (a.raw > -kShiftFits && a.raw < kShiftFits) [[likely]] return FP{(a.raw * kOneRaw) / b.raw};
    return FP{static_cast<int64_t>((static_cast<__int128>(a.raw) << kFractionBits) / b.raw)};
  }
  // Remainder of the raw values, with the sign of the dividend; a zero divisor gives 0.
  friend constexpr FP operator%(FP a, FP b) {
    if (b.raw == 0 || b.raw == -1) return FP{0};
    return FP{a.raw % b.raw};
  }

  // Scaling by a plain integer, wrapping like addition.
  friend constexpr FP operator*(FP a, int64_t k) {
    return FP{static_cast<int64_t>(static_cast<uint64_t>(a.raw) * static_cast<uint64_t>(k))};
  }
  friend constexpr FP operator*(int64_t k, FP a) { return a * k; }
  // Division by a plain integer truncates toward zero; zero gives 0.
  friend constexpr FP operator/(FP a, int64_t k) {
    if (k == 0) return FP{0};
    return FP{static_cast<int64_t>(static_cast<__int128>(a.raw) / k)};
  }

  constexpr FP& operator+=(FP b) { return *this = *this + b; }
  constexpr FP& operator-=(FP b) { return *this = *this - b; }
  constexpr FP& operator*=(FP b) { return *this = *this * b; }
  constexpr FP& operator/=(FP b) { return *this = *this / b; }
  constexpr FP& operator%=(FP b) { return *this = *this % b; }

  friend constexpr bool operator==(FP a, FP b) { return a.raw == b.raw; }
  friend constexpr std::strong_ordering operator<=>(FP a, FP b) { return a.raw <=> b.raw; }
};

namespace detail {

// Parses a decimal literal such as "12.375" or "0.2" into a raw value,
// truncating the fraction toward zero. Digit separators (') are allowed.
consteval int64_t ParseDecimalLiteral(const char* text) {
  int64_t whole = 0;
  int i = 0;
  for (; text[i] != '\0' && text[i] != '.'; ++i) {
    if (text[i] == '\'') continue;
    if (text[i] < '0' || text[i] > '9') throw "FP literal: only decimal digits and one point";
    whole = whole * 10 + (text[i] - '0');
    if (whole > (std::numeric_limits<int64_t>::max() >> FP::kFractionBits)) throw "FP literal: too large";
  }
  // The fraction as an exact ratio num / den; 19 digits keep den within 128 bits.
  __int128 num = 0;
  __int128 den = 1;
  if (text[i] == '.') {
    for (++i; text[i] != '\0'; ++i) {
      if (text[i] == '\'') continue;
      if (text[i] < '0' || text[i] > '9') throw "FP literal: only decimal digits and one point";
      if (den < static_cast<__int128>(1000000000000000000LL)) {
        num = num * 10 + (text[i] - '0');
        den *= 10;
      }
    }
  }
  return (whole << FP::kFractionBits) + static_cast<int64_t>((num << FP::kFractionBits) / den);
}

}  // namespace detail

inline namespace literals {
// 0.2_fp, 1_fp, 180_fp. Negative values are written -0.2_fp (negation is exact).
consteval FP operator""_fp(const char* text) { return FP::FromRaw(detail::ParseDecimalLiteral(text)); }
}  // namespace literals

namespace fp {

inline constexpr FP Zero = FP::FromRaw(0);
inline constexpr FP One = FP::FromRaw(65536);
inline constexpr FP Half = FP::FromRaw(32768);
inline constexpr FP Pi = FP::FromRaw(205887);
inline constexpr FP PiHalf = FP::FromRaw(102943);
inline constexpr FP PiQuarter = FP::FromRaw(51471);
inline constexpr FP Pi2 = FP::FromRaw(411774);
inline constexpr FP Rad2Deg = FP::FromRaw(3754936);
inline constexpr FP Deg2Rad = FP::FromRaw(1143);
// The largest value safe to use in arithmetic; returned where a distance has no target.
inline constexpr FP UseableMax = FP::FromRaw(2147483647);
inline constexpr FP MaxValue = FP::FromRaw(std::numeric_limits<int64_t>::max());
inline constexpr FP MinValue = FP::FromRaw(std::numeric_limits<int64_t>::min());

// Saturates at the most negative value instead of overflowing.
constexpr FP Abs(FP a) {
  if (a.raw == std::numeric_limits<int64_t>::min()) return MaxValue;
  return a.raw < 0 ? FP::FromRaw(-a.raw) : a;
}
constexpr FP Sign(FP a) { return a.raw > 0 ? One : (a.raw < 0 ? -One : Zero); }
constexpr FP Min(FP a, FP b) { return a < b ? a : b; }
constexpr FP Max(FP a, FP b) { return a < b ? b : a; }
constexpr FP Clamp(FP v, FP lo, FP hi) { return v < lo ? lo : (hi < v ? hi : v); }
constexpr FP Clamp01(FP v) { return Clamp(v, Zero, One); }
constexpr FP Floor(FP a) { return FP::FromRaw(a.raw & ~(FP::kOneRaw - 1)); }
constexpr FP Ceil(FP a) { return -Floor(-a); }
// a + (b - a) * t, with t clamped to [0, 1].
constexpr FP Lerp(FP a, FP b, FP t) { return a + (b - a) * Clamp01(t); }
constexpr FP LerpUnclamped(FP a, FP b, FP t) { return a + (b - a) * t; }
// Where v lies between a and b as a fraction clamped to [0, 1]; 0 for equal bounds.
constexpr FP InverseLerp(FP a, FP b, FP v) {
  if (a == b) return Zero;
  return Clamp01((v - a) / (b - a));
}
// Steps current towards target by at most maxDelta, never past it.
constexpr FP MoveTowards(FP current, FP target, FP maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

}  // namespace fp
}  // namespace sim
