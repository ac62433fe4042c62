// Rect: an axis-aligned rectangle by its corner (x, y) and size; y grows up
// in world and interface space alike.
#pragma once

#include <algorithm>

#include "platform/engine/vector.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }

  float xMin() const { return std::min(x, x + width); }
  float xMax() const { return std::max(x, x + width); }
  float yMin() const { return std::min(y, y + height); }
  float yMax() const { return std::max(y, y + height); }
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  Vector2 min() const { return {xMin(), yMin()}; }
  Vector2 max() const { return {xMax(), yMax()}; }

  // The lower edges are inside, the upper ones are not.
  bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  // Where p lies in the rectangle, (0, 0) at its minimum corner and (1, 1) at
  // its maximum, clamped.
  Vector2 NormalizedPosition(Vector2 p) const;
  Vector2 PointFromNormalized(Vector2 n) const { return {x + width * n.x, y + height * n.y}; }

  friend bool operator==(const Rect&, const Rect&) = default;
};

inline Vector2 Rect::NormalizedPosition(Vector2 p) const {
  auto unit = [](float lo, float size, float v) {
    if (size == 0) return 0.0f;
    return std::clamp((v - lo) / size, 0.0f, 1.0f);
  };
  return {unit(x, width, p.x), unit(y, height, p.y)};
}

}  // namespace engine
