// LayerMask: a set of physics layers, one bit per layer. Which bit a layer
// name stands for comes from the content's LayerTable; authored masks are
// written as lists of layer names.
#pragma once

#include <cstdint>

namespace sim {

struct LayerMask {
  uint32_t bits = 0;

  static constexpr int kMaxLayers = 32;
  static constexpr LayerMask Of(int layer) { return LayerMask{uint32_t{1} << layer}; }

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < kMaxLayers && (bits >> layer & 1) != 0; }
  constexpr bool Intersects(LayerMask other) const { return (bits & other.bits) != 0; }
  friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return LayerMask{a.bits | b.bits}; }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace sim
