/*
 * Breaks text into lines, places one quad per visible character and hands the quads to the canvas.
 * Setters only mark the text as changed; the work waits until geometry() or PreferredSize() is
 * asked for. Both use Measure, so the height reported and the lines drawn come from the same
 * breaking rules. The glyphs and the preferred size are cached separately, each with its own dirty
 * flag and font metrics version.
 */
#include "platform/engine/ui/text.h"

#include <algorithm>

#include "platform/engine/ui/font_metrics.h"
#include "platform/engine/ui/markup.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/utf8.h"

namespace engine {

namespace {

// Blank characters take up width but get no glyph. Measure breaks only at an ordinary space, not
// at the others listed here.
bool IsBlank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == 0xA0 || cp == 0x3000; }

// A half-open range of indices into Measured::chars; the newline or space that ended the line lies
// outside it.
struct Line {
  std::size_t begin = 0, end = 0;
  float width = 0, height = 0;
};

struct Measured {
  std::vector<StyledChar> chars;
  std::vector<Line> lines;
};

// Breaks the characters into lines: at "\n", and, when `wrap_width` > 0, at
// the last space that keeps a line within it (or inside a word too long for
// a line of its own).
Measured Measure(const std::string& text, int font, const TextStyle& base, bool markup, float wrap_width) {
  const FontMetrics& m = CurrentFontMetrics();
  Measured out;
  out.chars = Markup::Parse(utf8::Decode(text), base, markup);
  const auto& chars = out.chars;
  // Gives empty lines a height: "a\n\nb" has three lines, and the middle one is this tall.
  const float base_height = m.LineHeight(font, base.size);
  auto advance = [&](std::size_t i) {
    const StyledChar& c = chars[i];
    return m.Advance(font, c.codepoint, c.size, c.bold, c.italic);
  };
  Line line;
  std::size_t last_space = std::string::npos;
  auto finish = [&](std::size_t end) {
    line.end = end;
    line.height = std::max(line.height, line.begin == line.end ? base_height : 0.0f);
    out.lines.push_back(line);
  };
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t cp = chars[i].codepoint;
    if (cp == '\n') {
      finish(i);
      line = Line{i + 1, i + 1, 0, 0};
      last_space = std::string::npos;
      continue;
    }
    float a = advance(i);
    // A space never starts a wrap, so it may hang over the edge. Requiring i > line.begin leaves
    // at least one character on a line, even one wider than the limit.
    if (wrap_width > 0 && line.width + a > wrap_width && i > line.begin && cp != ' ') {
      std::size_t next = last_space != std::string::npos ? last_space + 1 : i;
      Line done = line;
      done.end = last_space != std::string::npos ? last_space : i;
      // The running width already includes the space and the start of the next word, so the
      // finished line is measured again. With advances of 10 and a limit of 50, "aaa bbb" breaks
      // at the second b: the first line is "aaa", 30 wide.
      done.width = 0;
      done.height = 0;
      for (std::size_t k = done.begin; k < done.end; ++k) {
        done.width += advance(k);
        done.height = std::max(done.height, m.LineHeight(font, chars[k].size));
      }
      if (done.begin == done.end) done.height = base_height;
      out.lines.push_back(done);
      line = Line{next, next, 0, 0};
      // Carries over the part of the word already passed; in that example one b, 10 wide, before
      // the current character is added.
      for (std::size_t k = next; k < i; ++k) {
        line.width += advance(k);
        line.height = std::max(line.height, m.LineHeight(font, chars[k].size));
      }
      last_space = std::string::npos;
    }
    if (cp == ' ') last_space = i;
    line.width += a;
    line.height = std::max(line.height, m.LineHeight(font, chars[i].size));
  }
  // Runs even for empty text, so there is at least one line, and a trailing newline adds an empty
  // one.
  finish(chars.size());
  return out;
}

}  // namespace

// Two flags are needed because Layout and PreferredSize each clear only their own.
void Text::Changed() {
  dirty_ = true;
  preferred_dirty_ = true;
  detail::MarkLayoutDirty();
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}
void Text::SetFont(int font) {
  if (font == font_) return;
  font_ = font;
  Changed();
}
void Text::SetFontSize(float size) {
  if (size == font_size_) return;
  font_size_ = size;
  Changed();
}
void Text::SetMarkup(bool on) {
  if (on == markup_) return;
  markup_ = on;
  Changed();
}
void Text::SetAlignment(TextAlignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  Changed();
}
void Text::SetHorizontalOverflow(HorizontalOverflow o) {
  if (o == horizontal_) return;
  horizontal_ = o;
  Changed();
}
void Text::SetVerticalOverflow(VerticalOverflow o) {
  if (o == vertical_) return;
  vertical_ = o;
  Changed();
}
void Text::SetRightToLeft(bool on) {
  if (on == right_to_left_) return;
  right_to_left_ = on;
  Changed();
}

// Glyphs hold absolute positions and final colours, so a moved rectangle or a new colour makes
// them stale just as new text does.
bool Text::Stale(const Rect& rect) const {
  return dirty_ || !(rect == laid_rect_) || !(color_ == laid_color_) || laid_metrics_ != FontMetricsVersion();
}

// Layout is brought up to date first, so that the cached rectangle is current. A new layout
// rebuilds the glyphs and discards edits made to them.
TextGeometry& Text::geometry() {
  detail::EnsureLayout();
  Rect r = rectTransform().cachedRect();
  if (Stale(r)) Layout(r);
  return geometry_;
}

void Text::ForceMeshUpdate() {
  detail::EnsureLayout();
  Layout(rectTransform().cachedRect());
  detail::MarkDrawDirty();
}

void Text::UpdateVertexData() { detail::MarkDrawDirty(); }

void Text::Layout(const Rect& rect) {
  ++layout_count_;
  // Records what this layout was made from; Stale compares against these values.
  dirty_ = false;
  laid_rect_ = rect;
  laid_color_ = color_;
  laid_metrics_ = FontMetricsVersion();
  geometry_.glyphs.clear();

  const FontMetrics& m = CurrentFontMetrics();
  TextStyle base{color_, font_size_, false, false};
  // Measure takes 0 as "do not wrap", so a rectangle without width gets unwrapped lines.
  bool wrap = horizontal_ == HorizontalOverflow::Wrap && rect.width > 0;
  Measured measured = Measure(text_, font_, base, markup_, wrap ? rect.width : 0);
  std::vector<Line>& lines = measured.lines;
  // Drops whole lines from the first that does not fit: lines of 14 in a height of 30 keep two.
  // The small tolerance stops float rounding from dropping a line that fits exactly.
  if (vertical_ == VerticalOverflow::Truncate) {
    float used = 0;
    std::size_t keep = 0;
    while (keep < lines.size() && used + lines[keep].height <= rect.height + 1e-3f) used += lines[keep++].height;
    lines.resize(keep);
  }
  float total = 0;
  for (const Line& l : lines) total += l.height;

  // Center is 514 = 512 + 2, so both middle tests match. Left and top are the defaults and need no
  // test.
  const int bits = static_cast<int>(alignment_);
  float top = rect.yMax();
  // In a rectangle from 0 to 100 with 40 of text, the first line's top is 70 for middle and 40 for
  // bottom.
  if (bits & 512) top = rect.center().y + total / 2;
  if (bits & 1024) top = rect.yMin() + total;

  std::vector<std::size_t> order;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    float x = rect.xMin();
    if (bits & 2) x = rect.center().x - line.width / 2;
    if (bits & 4) x = rect.xMax() - line.width;
    const float baseline = top - line.height;
    order.clear();
    for (std::size_t i = line.begin; i < line.end; ++i) order.push_back(i);
    // Only the order of placing is reversed; the line breaks were found in reading order. The
    // glyphs are stored as placed, so each line's last character comes first.
    if (right_to_left_) std::reverse(order.begin(), order.end());
    for (std::size_t i : order) {
      const StyledChar& c = measured.chars[i];
      float a = m.Advance(font_, c.codepoint, c.size, c.bold, c.italic);
      if (!IsBlank(c.codepoint)) {
        TextGlyph g;
        g.codepoint = c.codepoint;
        // The quad rises from the line's bottom edge by the character's size, not by the line
        // height.
        g.positions = {Vector2{x, baseline}, Vector2{x, baseline + c.size}, Vector2{x + a, baseline + c.size},
                       Vector2{x + a, baseline}};
        Color32 col(c.color);
        g.colors = {col, col, col, col};
        g.size = c.size;
        g.bold = c.bold;
        g.italic = c.italic;
        g.line = static_cast<int>(n);
        geometry_.glyphs.push_back(g);
      }
      x += a;
    }
    top = baseline;
  }
  geometry_.lineCount = static_cast<int>(lines.size());
}

void Text::Populate(const Rect&, std::vector<UIQuad>& out) const {
  // Drawing may have to lay out first, which changes the cache; hence the cast. The rectangle
  // passed in is unused, as geometry() reads the cached one.
  const TextGeometry& g = const_cast<Text*>(this)->geometry();
  for (const TextGlyph& glyph : g.glyphs) {
    UIQuad q;
    for (int k = 0; k < 4; ++k) {
      q.corners[k] = {glyph.positions[k].x, glyph.positions[k].y, 0};
      q.colors[k] = glyph.colors[k];
    }
    q.codepoint = glyph.codepoint;
    q.font = font_;
    q.fontSize = glyph.size;
    q.bold = glyph.bold;
    q.italic = glyph.italic;
    q.source = this;
    out.push_back(q);
  }
}

Vector2 Text::PreferredSize() const {
  // The width the text would take on one line; the height it takes wrapped
  // at its current width (so a fitted height follows the wrapping).
  const float width = rectTransform().cachedRect().width;
  const bool wrap = horizontal_ == HorizontalOverflow::Wrap && width > 0;
  // The width is part of the cache key because the wrapped height depends on it.
  if (preferred_dirty_ || preferred_metrics_ != FontMetricsVersion() || preferred_width_ != width) {
    TextStyle base{color_, font_size_, false, false};
    Measured line = Measure(text_, font_, base, markup_, 0);
    preferred_ = {0, 0};
    for (const Line& l : line.lines) {
      preferred_.x = std::max(preferred_.x, l.width);
      preferred_.y += l.height;
    }
    // Replaces only the height. With advances of 10, lines of 14 and a width of 50, "aaa bbb"
    // reports 70 by 28.
    if (wrap) {
      preferred_.y = 0;
      for (const Line& l : Measure(text_, font_, base, markup_, width).lines) preferred_.y += l.height;
    }
    preferred_dirty_ = false;
    preferred_metrics_ = FontMetricsVersion();
    preferred_width_ = width;
  }
  return preferred_;
}

// Working byte by byte is sound for UTF-8: bytes of a multi-byte character are 0x80 or above and
// never match a to z. The locale plays no part.
std::string Text::ToUpperInvariant(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace engine
