// ContentSizeFitter: sizes its node to what the node's content asks (its
// layout group, text or image), along each axis it is told to.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui/ui_runtime.h"

namespace engine {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void SetDirty() { detail::MarkLayoutDirty(); }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("horizontalFit", self.horizontalFit);
    v("verticalFit", self.verticalFit);
  }

 protected:
  void OnEnable() override { detail::MarkLayoutDirty(); }
  void OnDisable() override { detail::MarkLayoutDirty(); }
};

}  // namespace engine
