// AudioMixerGroup: a named gain that sources are routed through. Groups are
// authored as records (content/client/<path>.json: {"name": ..., "volume": ...}).
#pragma once

#include <string>

namespace engine {

struct AudioMixerGroup {
  std::string name;
  float volume = 1;  // linear gain

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("name", self.name);
    v("volume", self.volume);
  }
};

}  // namespace engine
