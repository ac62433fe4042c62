/*
 * Each frame's glyph positions are computed from a saved copy of the resting corners, not from the
 * last frame's, so offsets never add up. The copy is stored with the layout count it belongs to,
 * and both that count and the glyph count are compared before the copy is indexed.
 */
#include "platform/engine/ui/text_wave.h"

#include <cmath>
#include <numbers>

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/text.h"

namespace engine {

void TextWave::Capture(Text& text) {
  TextGeometry& g = text.geometry();
  rest_.clear();
  for (const TextGlyph& glyph : g.glyphs) rest_.push_back(glyph.positions);
  captured_layout_ = text.layoutCount();
}

void TextWave::Play() {
  Text* text = GetComponent<Text>();
  if (!text) return;
  Capture(*text);
  time_ = 0;
  playing_ = true;
}

void TextWave::Stop() {
  if (!playing_) return;
  playing_ = false;
  Text* text = GetComponent<Text>();
  if (!text) return;
  TextGeometry& g = text->geometry();
  // After a new layout the saved corners belong to the old text, so they are not written back.
  if (text->layoutCount() != captured_layout_ || g.glyphs.size() != rest_.size()) return;
  for (std::size_t i = 0; i < g.glyphs.size(); ++i) g.glyphs[i].positions = rest_[i];
  text->UpdateVertexData();
}

void TextWave::LateUpdate() {
  if (!playing_) return;
  Text* text = GetComponent<Text>();
  if (!text) return;
  TextGeometry& g = text->geometry();
  // A new layout (the text changed) gives new resting places.
  if (text->layoutCount() != captured_layout_ || g.glyphs.size() != rest_.size()) Capture(*text);
  time_ += Time::deltaTime();
  const float w = 2 * std::numbers::pi_v<float> * frequency;
  for (std::size_t i = 0; i < g.glyphs.size(); ++i) {
    // With the defaults, at 0.125 s glyph 0 is at its peak of 4 and glyph 1 at 4 * sin(1.07),
    // about 3.5.
    float dy = amplitude * std::sin(w * time_ - phaseStep * static_cast<float>(i));
    for (int k = 0; k < 4; ++k) g.glyphs[i].positions[k] = rest_[i][k] + Vector2{0, dy};
  }
  text->UpdateVertexData();
}

}  // namespace engine
