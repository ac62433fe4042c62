// LowPassFilter: a 2-pole (12 dB per octave) Butterworth low-pass over
// interleaved stereo, a biquad in transposed direct form II whose state
// carries from one block to the next.
#pragma once

#include <span>

namespace engine {

class LowPassFilter {
 public:
  // Cut-offs are held between 10 Hz and just below half the rate.
  void SetCutoff(float hz, int sample_rate);
  float cutoff() const { return cutoff_; }
  // Forgets what the filter has heard (a filter switched back on).
  void Reset();
  void Process(std::span<float> stereo);

 private:
  float cutoff_ = 0;
  int rate_ = 0;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_[2] = {0, 0}, z2_[2] = {0, 0};
};

}  // namespace engine
