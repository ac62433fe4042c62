/*
 * Turns a sprite or a plain colour into quads, choosing a whole, nine-sliced or partial layout by
 * `type`. Partial fills work in a unit square and map each point to both the rectangle and the
 * texture, so the picture is cut off rather than squeezed. SetSprite marks layout dirty because
 * the preferred size comes from the sprite; SetFillAmount only marks drawing dirty.
 */
#include "platform/engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

Rect Whole() { return {0, 0, 1, 1}; }

}  // namespace

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
  sprite_ = std::move(sprite);
  detail::MarkLayoutDirty();
}

void Image::SetFillAmount(float amount) {
  // Clamped before the comparison, so setting 1.5 on a full image changes nothing.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount == fill_amount_) return;
  fill_amount_ = amount;
  detail::MarkDrawDirty();
}

Vector2 Image::PreferredSize() const {
  if (!sprite_) return {0, 0};
  return sprite_->rect.size();
}

void Image::Populate(const Rect& rect, std::vector<UIQuad>& out) const {
  // A sliced image without a sprite or borders falls through to the single quad.
  if (type == ImageType::Sliced && sprite_ && sprite_->hasBorder()) {
    PopulateSliced(rect, out);
  } else if (type == ImageType::Filled) {
    PopulateFilled(rect, out);
  } else {
    out.push_back(Quad(rect, sprite_ ? sprite_->uvRect() : Whole(), sprite_ ? sprite_->texture.id : 0));
  }
}

void Image::PopulateSliced(const Rect& rect, std::vector<UIQuad>& out) const {
  const Sprite& s = *sprite_;
  Rect uv = s.uvRect();
  // Borders shrink together when the rectangle is smaller than they are.
  float left = s.border.x, bottom = s.border.y, right = s.border.z, top = s.border.w;
  // Borders of 16 and 16 in a width of 20 scale by 20 / 32 = 0.625 to 10 each, leaving a centre of
  // no width.
  float kx = left + right > rect.width && left + right > 0 ? rect.width / (left + right) : 1;
  float ky = bottom + top > rect.height && bottom + top > 0 ? rect.height / (bottom + top) : 1;
  float xs[4] = {rect.xMin(), rect.xMin() + left * kx, rect.xMax() - right * kx, rect.xMax()};
  float ys[4] = {rect.yMin(), rect.yMin() + bottom * ky, rect.yMax() - top * ky, rect.yMax()};
  float sw = s.rect.width > 0 ? s.rect.width : 1, sh = s.rect.height > 0 ? s.rect.height : 1;
  // Texture cuts use the unscaled borders: 16 of a 64 wide sprite is a quarter of its uv width,
  // however small the rectangle.
  float us[4] = {uv.xMin(), uv.xMin() + uv.width * left / sw, uv.xMax() - uv.width * right / sw, uv.xMax()};
  float vs[4] = {uv.yMin(), uv.yMin() + uv.height * bottom / sh, uv.yMax() - uv.height * top / sh, uv.yMax()};
  // Quads go out row by row from the bottom left, so the centre is the fifth.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      out.push_back(Quad(Rect::MinMaxRect(xs[col], ys[row], xs[col + 1], ys[row + 1]),
                         Rect::MinMaxRect(us[col], vs[row], us[col + 1], vs[row + 1]), s.texture.id));
}

void Image::PopulateFilled(const Rect& rect, std::vector<UIQuad>& out) const {
  const Rect uv = sprite_ ? sprite_->uvRect() : Whole();
  const TextureId texture = sprite_ ? sprite_->texture.id : 0;
  const float f = fill_amount_;
  if (f <= 0) return;
  // A point of the unit square to the rectangle and to the texture.
  auto at = [&](Vector2 n) { return Vector3{rect.x + rect.width * n.x, rect.y + rect.height * n.y, 0}; };
  auto tex = [&](Vector2 n) { return Vector2{uv.x + uv.width * n.x, uv.y + uv.height * n.y}; };
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect part{0, 0, 1, 1};
    bool horizontal = fillMethod == FillMethod::Horizontal;
    // References into `part`, so one piece of code fills along either axis.
    float& start = horizontal ? part.x : part.y;
    float& size = horizontal ? part.width : part.height;
    size = f;
    // From the far side, an amount of 0.4 covers 0.6 to 1.
    if (fillOrigin == 1) start = 1 - f;
    UIQuad q = Quad(rect, uv, texture);
    Vector2 corners[4] = {{part.xMin(), part.yMin()}, {part.xMin(), part.yMax()}, {part.xMax(), part.yMax()},
                          {part.xMax(), part.yMin()}};
    for (int i = 0; i < 4; ++i) {
      q.corners[i] = at(corners[i]);
      q.uvs[i] = tex(corners[i]);
    }
    out.push_back(q);
    return;
  }
  // Radial: a fan about the centre of the turn, over the square's outline.
  Vector2 centre;
  float start_deg = 0, sweep_deg = 360;
  // Wraps any origin into 0..3, negatives included: -1 becomes 3.
  const int o = ((fillOrigin % 4) + 4) % 4;
  if (fillMethod == FillMethod::Radial90) {
    static const Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Clockwise from the edge leading away from the corner.
    static const float kStart[4] = {90, 0, 270, 180};
    centre = kCorners[o];
    // Angles are in degrees, anticlockwise from the right. A clockwise turn about the bottom-left
    // corner starts at 90, up the left edge, and ends at 0 along the bottom.
    start_deg = kStart[o];
    sweep_deg = 90;
  } else {
    static const Vector2 kEdges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static const float kStart180[4] = {180, 90, 0, 270};
    static const float kStart360[4] = {270, 180, 90, 0};
    bool half = fillMethod == FillMethod::Radial180;
    centre = half ? kEdges[o] : Vector2{0.5f, 0.5f};
    start_deg = half ? kStart180[o] : kStart360[o];
    sweep_deg = half ? 180 : 360;
  }
  const float direction = fillClockwise ? -1.0f : 1.0f;
  // Where a ray from the centre leaves the unit square.
  auto exit = [&](float deg) {
    float a = deg * std::numbers::pi_v<float> / 180;
    Vector2 d{std::cos(a), std::sin(a)};
    // The nearest side the ray heads for sets the length; a component close to zero is skipped, as
    // it would never reach its side. From the middle at 45 degrees both sides give about 0.707,
    // which lands on (1, 1).
    float t = 1e9f;
    if (d.x > 1e-7f) t = std::min(t, (1 - centre.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -centre.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1 - centre.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -centre.y / d.y);
    return Vector2{centre.x + d.x * t, centre.y + d.y * t};
  };
  // The outline's corners split the sweep so every piece is a triangle.
  std::vector<float> cuts{0};
  const Vector2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (const Vector2& c : square) {
    Vector2 d = c - centre;
    // A corner that is itself the centre of the turn has no direction.
    if (d.sqrMagnitude() < 1e-12f) continue;
    float deg = std::atan2(d.y, d.x) * 180 / std::numbers::pi_v<float>;
    // Degrees from the start in the direction of the turn; the 720 keeps fmod's input positive.
    // For Radial360 from the bottom, clockwise, the bottom-left corner lies at -135, giving (-135
    // - 270) * -1 + 720 = 1125, or 45.
    float along = std::fmod((deg - start_deg) * direction + 720.0f, 360.0f);
    // Corners at either end of the sweep are left out, since they would only add empty slivers.
    if (along > 1e-4f && along < sweep_deg * f - 1e-4f) cuts.push_back(along);
  }
  cuts.push_back(sweep_deg * f);
  // Corners were visited in a fixed order, not in sweep order. A quarter fill from the bottom ends
  // up with 0, 45, 90: two triangles.
  std::sort(cuts.begin(), cuts.end());
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    Vector2 a = exit(start_deg + direction * cuts[i]);
    Vector2 b = exit(start_deg + direction * cuts[i + 1]);
    UIQuad q = Quad(rect, uv, texture);
    // The last point is repeated because the output takes quads; the second half collapses to
    // nothing.
    Vector2 pts[4] = {centre, a, b, b};
    for (int k = 0; k < 4; ++k) {
      q.corners[k] = at(pts[k]);
      q.uvs[k] = tex(pts[k]);
    }
    out.push_back(q);
  }
}

}  // namespace engine
