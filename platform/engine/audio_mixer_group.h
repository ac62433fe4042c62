// AudioMixerGroup: a named gain that sources are routed through. Groups are
// authored as records (content/client/<path>.json):
//
//   {"name": "Music", "volume": 1.0, "parent": "audio/mixer/master",
//    "stages": [{"kind": "attenuation", "parameter": "MusicVolume"}]}
//
// A group's gain is its linear volume x 10^(dB/20) of each attenuation stage
// (the mixer's value of the stage's parameter; -80 dB and below is silence)
// x its parent's gain. A "lowpass" stage filters everything routed through
// the group (its sources and child groups) with a 2-pole low-pass at the
// parameter's value in Hz; 22000 Hz and above bypasses it. A stage whose
// parameter the mixer does not expose does nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/result.h"

namespace engine {

struct AudioMixerStage {
  std::string kind;       // "attenuation" or "lowpass"
  std::string parameter;  // the exposed parameter it follows

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("kind", self.kind);
    v("parameter", self.parameter);
  }
};

struct AudioMixerGroup {
  std::string name;
  float volume = 1;  // linear gain
  std::string parent = "";  // the parent group's content path; "" for a root
  std::vector<AudioMixerStage> stages = {};

  // Resolved from `parent` when loaded (or set by code).
  std::shared_ptr<AudioMixerGroup> parentGroup = nullptr;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("name", self.name);
    v("volume", self.volume);
    v("parent", self.parent);
    v("stages", self.stages);
  }
  // Checks the stages and loads the parent (a chain that loops fails).
  Result<void> OnLoaded();
};

}  // namespace engine
