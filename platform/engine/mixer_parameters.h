// MixerParameters: the values of the mixer's exposed parameters.
//
// Each value comes from one of two owners. Snapshots move it: TransitionTo
// takes every value the snapshot holds linearly from where it is to the
// snapshot's over the given seconds of unscaled time (Advance), and a new
// transition starts from the values of that moment. Code sets it: a value
// given with Set belongs to code, and transitions leave what it reads alone,
// until Clear hands it back to the snapshots (at their value of that moment).
// Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/audio_mixer_settings.h"

namespace engine {

class MixerParameters {
 public:
  // Forgets every value and transition and takes the settings' parameters.
  void Reset(const AudioMixerSettings& settings);

  bool Has(std::string_view name) const;
  // The value now (code's, else the snapshots'); nullopt when not exposed.
  std::optional<float> Get(std::string_view name) const;
  // False when not exposed.
  bool Set(std::string_view name, float value);
  bool Clear(std::string_view name);

  // Values the snapshot holds that are not exposed are skipped. seconds <= 0
  // applies at the next Advance.
  void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
  // The running transition moves on by unscaled seconds.
  void Advance(double seconds);

  // Bumped whenever any value may have changed.
  unsigned version() const { return version_; }

 private:
  struct Value {
    float snapshot = 0;             // the snapshots' value now
    std::optional<float> code;      // set by code until cleared
    float from = 0, to = 0;         // the running transition, when moving
    bool moving = false;
  };
  std::map<std::string, Value, std::less<>> values_;
  double duration_ = 0, elapsed_ = 0;
  bool transition_ = false;
  unsigned version_ = 0;
};

}  // namespace engine
