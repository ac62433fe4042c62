// FrameRandom: the simulation's random generator. Its whole state is one plain
// struct that lives in the frame, so it is copied, hashed and rolled back with
// the rest of the state. It is a PCG32 generator (64-bit LCG state, XSH-RR
// output), small and well understood.
//
// Every draw consumes exactly one step of the generator, whatever the range:
// an empty or inverted range gives its lower bound and still consumes one, so
// the sequence stays the same on every device.
#pragma once

#include <cstdint>

#include "platform/sim/fp.h"

namespace sim {

struct FrameRandom {
  uint64_t state = 0;
  uint64_t increment = 1;  // always odd

  static FrameRandom FromSeed(uint64_t seed, uint64_t stream = 0x5851F42D4C957F2DULL);

  // The next raw 32 bits.
  uint32_t NextU32();

  // Integer in [lo, hi).
  int32_t Next(int32_t lo, int32_t hi);
  // Integer in [lo, hi].
  int32_t NextInclusive(int32_t lo, int32_t hi);
  // Number in [0, 1).
  FP NextFP();
  // Number in [a, b).
  FP Next(FP a, FP b);
  // Number in [a, b].
  FP NextInclusive(FP a, FP b);
};

}  // namespace sim
