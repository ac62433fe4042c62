// LayoutElement: what a node asks of the layout group above it. Negative
// values are unset and fall back to the node's own content.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui/ui_runtime.h"

namespace engine {

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;

  // After changing a field.
  void SetDirty() { detail::MarkLayoutDirty(); }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("ignoreLayout", self.ignoreLayout);
    v("minWidth", self.minWidth);
    v("minHeight", self.minHeight);
    v("preferredWidth", self.preferredWidth);
    v("preferredHeight", self.preferredHeight);
    v("flexibleWidth", self.flexibleWidth);
    v("flexibleHeight", self.flexibleHeight);
  }

 protected:
  void OnEnable() override { detail::MarkLayoutDirty(); }
  void OnDisable() override { detail::MarkLayoutDirty(); }
};

}  // namespace engine
