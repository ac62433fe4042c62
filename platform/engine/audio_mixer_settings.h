// AudioMixerSettings: the mixer's exposed parameters with their starting
// values, and its snapshots (content/client/audio/mixer/mixer.json).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/audio_mixer_snapshot.h"
#include "platform/engine/result.h"

namespace engine {

struct AudioMixerSettings {
  std::map<std::string, float> parameters;  // name -> starting value
  std::vector<AudioMixerSnapshot> snapshots;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("parameters", self.parameters);
    v("snapshots", self.snapshots);
  }
  // Snapshot names are unique and name only exposed parameters.
  Result<void> OnLoaded();
};

}  // namespace engine
