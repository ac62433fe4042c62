#include "platform/sim/frame_random.h"

namespace sim {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;

// Maps 32 random bits onto [0, span) by the high half of the 64-bit product.
uint32_t Scale(uint32_t bits, uint64_t span) { return static_cast<uint32_t>((bits * span) >> 32); }

// a + (b - a) * u for a fraction u in [0, 1] (raw, at most 65536), in 128
// bits so that spans wider than the int64 range do not wrap. The result lies
// between a and b, so it fits.
FP Between(FP a, FP b, int64_t u) {
  __int128 span = static_cast<__int128>(b.raw) - a.raw;
  return FP::FromRaw(static_cast<int64_t>(a.raw + ((span * u) >> FP::kFractionBits)));
}

}  // namespace

FrameRandom FrameRandom::FromSeed(uint64_t seed, uint64_t stream) {
  FrameRandom r;
  r.state = 0;
  r.increment = (stream << 1) | 1u;
  r.NextU32();
  r.state += seed;
  r.NextU32();
  return r;
}

uint32_t FrameRandom::NextU32() {
  uint64_t old = state;
  state = old * kMultiplier + increment;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int32_t FrameRandom::Next(int32_t lo, int32_t hi) {
  uint32_t bits = NextU32();
  if (hi <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int32_t>(lo + static_cast<int64_t>(Scale(bits, span)));
}

int32_t FrameRandom::NextInclusive(int32_t lo, int32_t hi) {
  uint32_t bits = NextU32();
  if (hi < lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  return static_cast<int32_t>(lo + static_cast<int64_t>(Scale(bits, span)));
}

FP FrameRandom::NextFP() { return FP::FromRaw(NextU32() >> 16); }

FP FrameRandom::Next(FP a, FP b) {
  FP u = NextFP();
  if (b <= a) return a;
  return Between(a, b, u.raw);
}

FP FrameRandom::NextInclusive(FP a, FP b) {
  uint32_t bits = NextU32();
  if (b < a) return a;
  return Between(a, b, Scale(bits, FP::kOneRaw + 1));  // u in [0, 1] inclusive
}

}  // namespace sim
