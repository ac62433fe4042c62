// Text: UTF-8 text in one font and size, wrapped in its rectangle.
//
// A text shows literally (every "<" as typed) unless `markup` is on; see
// markup.h for the tags. Right-to-left reverses the code-point order of each
// line after wrapping; shaping and mixed directions are not handled.
// Invalid UTF-8 shows as U+FFFD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/text_geometry.h"

namespace engine {

// Horizontal bits 1 left, 2 centre, 4 right; vertical 256 top, 512 middle,
// 1024 bottom.
enum class TextAlignment : int {
  TopLeft = 257,
  Top = 258,
  TopRight = 260,
  Left = 513,
  Center = 514,
  Right = 516,
  BottomLeft = 1025,
  Bottom = 1026,
  BottomRight = 1028,
};

enum class HorizontalOverflow { Wrap = 0, Overflow = 1 };
enum class VerticalOverflow { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  int font() const { return font_; }
  void SetFont(int font);
  float fontSize() const { return font_size_; }
  void SetFontSize(float size);
  bool markup() const { return markup_; }
  void SetMarkup(bool on);
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment a);
  HorizontalOverflow horizontalOverflow() const { return horizontal_; }
  void SetHorizontalOverflow(HorizontalOverflow o);
  VerticalOverflow verticalOverflow() const { return vertical_; }
  void SetVerticalOverflow(VerticalOverflow o);
  bool isRightToLeft() const { return right_to_left_; }
  void SetRightToLeft(bool on);

  // The glyphs as last laid out (laid out first when stale). Changes to them
  // show after UpdateVertexData.
  TextGeometry& geometry();
  // Lays the text out now, whatever changed.
  void ForceMeshUpdate();
  // Draws the glyphs as they stand, without a new layout.
  void UpdateVertexData();
  // How many times this text was laid out (effects check they did not cause one).
  int layoutCount() const { return layout_count_; }

  void Populate(const Rect& rect, std::vector<UIQuad>& out) const override;
  // The width of the unwrapped text, and the height of the text wrapped at
  // its current width.
  Vector2 PreferredSize() const override;

  // ASCII letters to upper case; every other code point as it is, the same
  // on every machine.
  static std::string ToUpperInvariant(std::string_view text);

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("color", self.color_);
    v("raycastTarget", self.raycastTarget);
    v("text", self.text_);
    v("font", self.font_);
    v("fontSize", self.font_size_);
    v("markup", self.markup_);
    v("alignment", self.alignment_);
    v("horizontalOverflow", self.horizontal_);
    v("verticalOverflow", self.vertical_);
    v("rightToLeft", self.right_to_left_);
  }

 private:
  void Changed();
  void Layout(const Rect& rect);
  bool Stale(const Rect& rect) const;

  std::string text_;
  int font_ = 0;
  float font_size_ = 14;
  bool markup_ = false;
  TextAlignment alignment_ = TextAlignment::TopLeft;
  HorizontalOverflow horizontal_ = HorizontalOverflow::Wrap;
  VerticalOverflow vertical_ = VerticalOverflow::Overflow;
  bool right_to_left_ = false;

  TextGeometry geometry_;
  bool dirty_ = true;
  Rect laid_rect_;
  Color laid_color_;
  int laid_metrics_ = -1;
  int layout_count_ = 0;
  mutable bool preferred_dirty_ = true;
  mutable int preferred_metrics_ = -1;
  mutable float preferred_width_ = -1;
  mutable Vector2 preferred_;
};

}  // namespace engine
