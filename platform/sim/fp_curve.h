// FPCurve: an authored curve of up to kMaxKeys keys, evaluated by cubic
// Hermite interpolation in fixed point. A plain value type: it is stored
// inside assets (and may be copied into the frame) with no pointers.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "platform/sim/fp.h"

namespace sim {

struct FPCurveKey {
  FP time;
  FP value;
  FP inTangent;   // slope arriving at the key, value per unit of time
  FP outTangent;  // slope leaving the key
};

struct FPCurve {
  static constexpr int kMaxKeys = 16;

  std::array<FPCurveKey, kMaxKeys> keys{};
  int64_t count = 0;  // keys in use, in ascending time

  // Appends a key; false (and no change) when the curve is full or the key
  // lies before the last one. Keys at equal times make a step.
  bool Add(FPCurveKey key);

  // Before the first key the first value, after the last key the last value,
  // between keys the Hermite curve of their values and tangents; an empty
  // curve gives 0.
  FP Evaluate(FP t) const;
};

static_assert(std::is_trivially_copyable_v<FPCurve>);
static_assert(sizeof(FPCurve) == FPCurve::kMaxKeys * sizeof(FPCurveKey) + sizeof(int64_t), "no padding");

}  // namespace sim
