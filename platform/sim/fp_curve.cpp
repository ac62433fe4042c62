#include "platform/sim/fp_curve.h"

#include <cstddef>

namespace sim {

bool FPCurve::Add(FPCurveKey key) {
  if (count < 0 || count >= kMaxKeys) return false;
  if (count > 0 && key.time < keys[static_cast<std::size_t>(count - 1)].time) return false;
  keys[static_cast<std::size_t>(count++)] = key;
  return true;
}

FP FPCurve::Evaluate(FP t) const {
  if (count <= 0) return fp::Zero;
  int64_t n = count > kMaxKeys ? kMaxKeys : count;
  const FPCurveKey& first = keys[0];
  const FPCurveKey& last = keys[static_cast<std::size_t>(n - 1)];
  if (t <= first.time) return first.value;
  if (t >= last.time) return last.value;

  // The segment [k0, k1) that holds t; with keys in ascending time it exists
  // and has a positive duration.
  std::size_t i = 1;
  while (keys[i].time <= t) ++i;
  const FPCurveKey& k0 = keys[i - 1];
  const FPCurveKey& k1 = keys[i];
  FP dt = k1.time - k0.time;
  FP s = (t - k0.time) / dt;
  FP s2 = s * s;
  FP s3 = s2 * s;
  // Hermite basis: h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s,
  //                h01 = -2s^3 + 3s^2,    h11 = s^3 - s^2.
  FP h00 = s3 * 2 - s2 * 3 + fp::One;
  FP h10 = s3 - s2 * 2 + s;
  FP h01 = s2 * 3 - s3 * 2;
  FP h11 = s3 - s2;
  return h00 * k0.value + h10 * (dt * k0.outTangent) + h01 * k1.value + h11 * (dt * k1.inTangent);
}

}  // namespace sim
