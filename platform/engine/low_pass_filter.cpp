/*
 * Computes biquad coefficients for a cut-off and runs both stereo channels through them in place.
 * SetCutoff changes only the coefficients, so the state in z1_ and z2_ carries on until Reset
 * clears it.
 */
#include "platform/engine/low_pass_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void LowPassFilter::SetCutoff(float hz, int sample_rate) {
  // At 48000 Hz the upper bound is 23520 Hz. Holding the value first lets the next line compare it
  // with the stored, held one.
  hz = std::clamp(hz, 10.f, 0.49f * static_cast<float>(sample_rate));
  if (hz == cutoff_ && sample_rate == rate_) return;
  cutoff_ = hz;
  rate_ = sample_rate;
  const double w = 2 * std::numbers::pi * hz / sample_rate;
  const double alpha = std::sin(w) / std::numbers::sqrt2;  // sin(w) / 2Q with Q = 1/sqrt(2)
  const double c = std::cos(w);
  const double a0 = 1 + alpha;
  // Dividing by a0 here spares Process that division on each sample.
  b0_ = (1 - c) / 2 / a0;
  b1_ = (1 - c) / a0;
  b2_ = b0_;
  a1_ = -2 * c / a0;
  a2_ = (1 - alpha) / a0;
}

void LowPassFilter::Reset() { z1_[0] = z1_[1] = z2_[0] = z2_[1] = 0; }

void LowPassFilter::Process(std::span<float> stereo) {
  // A trailing odd sample belongs to no frame and stays as it is.
  const std::size_t frames = stereo.size() / 2;
  for (int ch = 0; ch < 2; ++ch) {
    double z1 = z1_[ch], z2 = z2_[ch];
    for (std::size_t i = 0; i < frames; ++i) {
      const double x = stereo[2 * i + ch];
      const double y = b0_ * x + z1;
      // Uses the old z2, so z1 must be updated before z2.
      z1 = b1_ * x - a1_ * y + z2;
      z2 = b2_ * x - a2_ * y;
      stereo[2 * i + ch] = static_cast<float>(y);
    }
    z1_[ch] = z1;
    z2_[ch] = z2;
  }
}

}  // namespace engine
