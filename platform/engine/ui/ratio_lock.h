// RatioLock: keeps its node at `aspectRatio` (width / height): one
// side follows the other, or the node fits inside (or covers) its parent.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui/ui_runtime.h"

namespace engine {

enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };

class RatioLock : public Component {
 public:
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1;
  void SetDirty() { detail::MarkLayoutDirty(); }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("aspectMode", self.aspectMode);
    v("aspectRatio", self.aspectRatio);
  }

 protected:
  void OnEnable() override { detail::MarkLayoutDirty(); }
  void OnDisable() override { detail::MarkLayoutDirty(); }
};

}  // namespace engine
