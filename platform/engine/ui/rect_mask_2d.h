// RectMask2D: clips the drawing and the hits of its node's descendants to
// the node's rectangle (its world bounds; nested masks intersect).
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui/ui_runtime.h"

namespace engine {

class RectMask2D : public Component {
 protected:
  void OnEnable() override { detail::MarkDrawDirty(); }
  void OnDisable() override { detail::MarkDrawDirty(); }
};

}  // namespace engine
