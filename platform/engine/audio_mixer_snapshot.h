// AudioMixerSnapshot: a named set of parameter values the mixer can move to
// (the menu mix, normal play, ...), authored in the mixer's settings.
#pragma once

#include <map>
#include <string>

namespace engine {

struct AudioMixerSnapshot {
  std::string name;
  std::map<std::string, float> values;  // parameter -> value (dB or Hz)

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("name", self.name);
    v("values", self.values);
  }

  // Moves the running mixer to these values over `seconds` of unscaled time
  // (see AudioMixer::TransitionTo). Nothing without a running mixer.
  void TransitionTo(float seconds) const;
};

}  // namespace engine
