// TextWave: moves each glyph of its object's Text up and down on a sine,
// each a step of phase behind the one before; the glyphs' laid-out places
// are kept, and Stop puts them back. Only vertex positions are pushed: the
// text is not laid out again.
#pragma once

#include <array>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/vector.h"

namespace engine {

class Text;

class TextWave : public Component {
 public:
  float amplitude = 4;      // canvas units
  float frequency = 2;      // cycles per second
  float phaseStep = 0.5f;   // radians between neighbouring glyphs
  bool playOnStart = false;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("amplitude", self.amplitude);
    v("frequency", self.frequency);
    v("phaseStep", self.phaseStep);
    v("playOnStart", self.playOnStart);
  }

 protected:
  void Start() override {
    if (playOnStart) Play();
  }
  void LateUpdate() override;
  void OnDisable() override { Stop(); }

 private:
  void Capture(Text& text);

  bool playing_ = false;
  float time_ = 0;
  int captured_layout_ = -1;
  std::vector<std::array<Vector2, 4>> rest_;
};

}  // namespace engine
