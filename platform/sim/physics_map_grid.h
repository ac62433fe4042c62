// MapGrid2D: the broad phase of the map's colliders. The map never moves, so
// its colliders are put once into a uniform grid by the square around each
// one's bounding circle; a query then looks only at the colliders of the
// cells its own square covers instead of walking the whole map.
//
// The grid only ever leaves out colliders that BoundsMeet would refuse, and
// hands the rest over in ascending map index, so the queries and the physics
// system find exactly what a walk over every map collider finds, in the same
// order. A small map (the pitch's few walls) gets no grid: walking it is
// cheaper than looking it up.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/physics_shapes.h"

namespace sim {

class MapGrid2D {
 public:
  // Maps with fewer colliders than this are walked whole.
  static constexpr size_t kMinColliders = 64;

  MapGrid2D() = default;
  explicit MapGrid2D(std::span<const StaticCollider2D> colliders);

  bool Built() const { return !cellStart_.empty(); }

  // Calls fn(index) in ascending index for every map collider whose bounding
  // square can meet the box [lo, hi] (raw coordinates, lo <= hi); without a
  // grid, or when a query would meet too many to sort, for every collider.
  template <class Fn>
  void ForEachNear(FPVector2 lo, FPVector2 hi, Fn&& fn) const {
    Candidates c;
    if (!Built() || !Collect(lo, hi, c)) {
      for (int32_t i = 0; i < count_; ++i) fn(static_cast<size_t>(i));
      return;
    }
    for (int32_t k = 0; k < c.count; ++k) fn(static_cast<size_t>(c.indices[k]));
  }

 private:
  static constexpr int32_t kMaxCandidates = 256;
  struct Candidates {
    int32_t count = 0;
    int32_t indices[kMaxCandidates];
  };
  // False when the candidates do not fit; they come out sorted.
  bool Collect(FPVector2 lo, FPVector2 hi, Candidates& out) const;
  int32_t CellX(int64_t raw) const;
  int32_t CellY(int64_t raw) const;

  int32_t count_ = 0;                  // map colliders
  int64_t originX_ = 0, originY_ = 0;  // raw corner of cell (0, 0)
  int64_t endX_ = 0, endY_ = 0;        // raw far corner of the last cell
  int64_t cellRaw_ = 1;                // side of a cell
  int32_t columns_ = 0, rows_ = 0;
  std::vector<int32_t> cellStart_;    // per cell (row-major), and one past the end
  std::vector<int32_t> entries_;      // collider indices, ascending in each cell
  // Per collider in the grid: its lowest column and row. A query reports a
  // collider from one cell only, the first of its cells that the query covers.
  std::vector<int32_t> firstColumn_, firstRow_;
  std::vector<int32_t> everywhere_;   // colliders every query gets: huge, unbounded or off the plane
};

}  // namespace sim
