// LayoutRebuilder: lays the interface out now, for code that reads sizes in
// the frame it changed them. Reading a rect does the same when the tree is
// stale, so this is rarely needed.
#pragma once

namespace engine {

class RectTransform;

struct LayoutRebuilder {
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // How many layout passes ran (tests and benchmarks).
  static int passCount();
};

}  // namespace engine
