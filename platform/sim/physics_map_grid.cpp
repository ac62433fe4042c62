/*
 * Sorts the map's colliders into square cells once, in the constructor, and answers box queries
 * from those cells. Two passes build a flat index: the first counts entries per cell, running sums
 * turn the counts into offsets, and the second writes the collider indices. Colliders that get no
 * cells go to everywhere_, which Collect hands out before it looks at the grid. CellX and CellY
 * depend on the origin, cell size and cell counts, so the constructor sets these before the
 * passes.
 */
#include "platform/sim/physics_map_grid.h"

#include <algorithm>

#include "platform/sim/fp_math.h"
#include "platform/sim/physics_geometry.h"
#include "platform/sim/stable_sort.h"

namespace sim {
namespace {

// A collider covering more cells than this is cheaper to hand to every query.
constexpr int64_t kMaxCellsPerCollider = 64;
constexpr int64_t kMaxRaw = kMaxPhysicsCoordinate.raw;

struct Square {
  int64_t x0, y0, x1, y1;
};

// The square around a collider's bounding circle, with the reach the walks
// use; false for a collider no square holds (unbounded, or off the plane
// that BoundsMeet accepts).
bool SquareOf(const StaticCollider2D& s, Square& out) {
  const FP reach = s.reach.raw > 0 ? s.reach : BoundingRadius(s.shape);
  const int64_t r = reach.raw, x = s.position.x.raw, y = s.position.y.raw;
  if (r < 0 || r > kMaxRaw || x <= -kMaxRaw || x >= kMaxRaw || y <= -kMaxRaw || y >= kMaxRaw) return false;
  out = {x - r, y - r, x + r, y + r};
  return true;
}

}  // namespace

MapGrid2D::MapGrid2D(std::span<const StaticCollider2D> colliders) : count_(static_cast<int32_t>(colliders.size())) {
  // cellStart_ stays empty, so Built() is false and ForEachNear walks all count_ colliders.
  if (colliders.size() < kMinColliders) return;
  std::vector<Square> squares(colliders.size());
  std::vector<bool> placed(colliders.size(), false);
  // Starts inside out: accepted squares lie within twice kMaxRaw, so the first one replaces all
  // four sides.
  Square bounds{kMaxRaw * 2, kMaxRaw * 2, -kMaxRaw * 2, -kMaxRaw * 2};
  int64_t n = 0;
  for (size_t i = 0; i < colliders.size(); ++i) {
    if (!SquareOf(colliders[i], squares[i])) continue;
    placed[i] = true;
    bounds = {std::min(bounds.x0, squares[i].x0), std::min(bounds.y0, squares[i].y0),
              std::max(bounds.x1, squares[i].x1), std::max(bounds.y1, squares[i].y1)};
    ++n;
  }
  if (n == 0) {
    // The single cellStart_ entry makes Built() true, while columns_ stays 0 so that Collect skips
    // the cells.
    for (size_t i = 0; i < colliders.size(); ++i) everywhere_.push_back(static_cast<int32_t>(i));
    cellStart_.assign(1, 0);
    return;
  }
  // About one cell per collider over the colliders' bounds.
  const int64_t width = bounds.x1 - bounds.x0 + 1, height = bounds.y1 - bounds.y0 + 1;
  const auto area = static_cast<unsigned __int128>(width) * static_cast<unsigned __int128>(height);
  // The loop below caps the cell count for long, thin bounds. With n = 100, width 10000 and height
  // 1, the side starts at 10 and gives 1001 cells, over the cap of 464; doubling to 20 gives 501,
  // and 40 gives 251.
  cellRaw_ = std::max<int64_t>(1, static_cast<int64_t>(detail::Isqrt(area / static_cast<unsigned>(n))));
  const auto columnsFor = [&](int64_t cell) { return width / cell + 1; };
  const auto rowsFor = [&](int64_t cell) { return height / cell + 1; };
  while (columnsFor(cellRaw_) * rowsFor(cellRaw_) > 4 * n + 64) cellRaw_ *= 2;
  columns_ = static_cast<int32_t>(columnsFor(cellRaw_));
  rows_ = static_cast<int32_t>(rowsFor(cellRaw_));
  originX_ = bounds.x0;
  originY_ = bounds.y0;
  endX_ = originX_ + columns_ * cellRaw_;
  endY_ = originY_ + rows_ * cellRaw_;

  // Counted, then filled in index order, so each cell's list ascends.
  firstColumn_.assign(colliders.size(), 0);
  firstRow_.assign(colliders.size(), 0);
  std::vector<int32_t> counts(static_cast<size_t>(columns_) * static_cast<size_t>(rows_) + 1, 0);
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < colliders.size(); ++i) {
      if (!placed[i]) {
        if (pass == 0) everywhere_.push_back(static_cast<int32_t>(i));
        continue;
      }
      const Square& q = squares[i];
      const int32_t cx0 = CellX(q.x0), cx1 = CellX(q.x1), cy0 = CellY(q.y0), cy1 = CellY(q.y1);
      if (static_cast<int64_t>(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxCellsPerCollider) {
        everywhere_.push_back(static_cast<int32_t>(i));  // only in the first pass: then it is no longer placed
        placed[i] = false;
        continue;
      }
      firstColumn_[i] = cx0;
      firstRow_[i] = cy0;
      for (int32_t cy = cy0; cy <= cy1; ++cy) {
        for (int32_t cx = cx0; cx <= cx1; ++cx) {
          const auto cell = static_cast<size_t>(cy) * static_cast<size_t>(columns_) + static_cast<size_t>(cx);
          if (pass == 0) {
            ++counts[cell + 1];
          } else {
            entries_[static_cast<size_t>(counts[cell]++)] = static_cast<int32_t>(i);
          }
        }
      }
    }
    if (pass == 0) {
      // Counts were stored one slot up, so the sums give each cell's start: cells holding 2, 0 and
      // 3 entries become 0, 2, 2, 5. cellStart_ takes its copy now because the second pass
      // advances counts as it fills.
      for (size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
      cellStart_ = counts;
      entries_.assign(static_cast<size_t>(counts.back()), 0);
    }
  }
}

int32_t MapGrid2D::CellX(int64_t raw) const {
  // Clamping lets a query box that sticks out of the grid start or end at an edge cell.
  return static_cast<int32_t>(std::clamp<int64_t>((raw - originX_) / cellRaw_, 0, columns_ - 1));
}
int32_t MapGrid2D::CellY(int64_t raw) const {
  return static_cast<int32_t>(std::clamp<int64_t>((raw - originY_) / cellRaw_, 0, rows_ - 1));
}

bool MapGrid2D::Collect(FPVector2 lo, FPVector2 hi, Candidates& out) const {
  out.count = 0;
  const auto add = [&](int32_t index) {
    if (out.count == kMaxCandidates) return false;
    out.indices[out.count++] = index;
    return true;
  };
  for (int32_t index : everywhere_) {
    if (!add(index)) return false;
  }
  // Tested on the unclamped box, since CellX and CellY would map one wholly outside to edge cells.
  if (columns_ > 0 && hi.x.raw >= originX_ && lo.x.raw < endX_ && hi.y.raw >= originY_ && lo.y.raw < endY_) {
    const int32_t cx0 = CellX(lo.x.raw), cx1 = CellX(hi.x.raw), cy0 = CellY(lo.y.raw), cy1 = CellY(hi.y.raw);
    for (int32_t cy = cy0; cy <= cy1; ++cy) {
      for (int32_t cx = cx0; cx <= cx1; ++cx) {
        const auto cell = static_cast<size_t>(cy) * static_cast<size_t>(columns_) + static_cast<size_t>(cx);
        for (int32_t e = cellStart_[cell]; e < cellStart_[cell + 1]; ++e) {
          const int32_t index = entries_[static_cast<size_t>(e)];
          const auto i = static_cast<size_t>(index);
          // Reports a collider once without marking it: if its columns start at 2 and the query's
          // at 3, only column 3 passes, and likewise for rows.
          if (std::max(firstColumn_[i], cx0) != cx || std::max(firstRow_[i], cy0) != cy) continue;
          if (!add(index)) return false;
        }
      }
    }
  }
  // Cells are visited row by row after everywhere_, so the indices are not yet ascending overall.
  StableSort(out.indices, out.indices + out.count, [](int32_t a, int32_t b) { return a < b; });
  return true;
}

}  // namespace sim
