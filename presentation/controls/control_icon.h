// ControlIcon: names the picture an icon object of the control panel shows,
// a content path under content/client/controls/icons (drawn by
// scripts/control-icons). The path is opaque here: the renderer's side of
// the match scene turns it into the image's sprite.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace ts {

class ControlIcon : public engine::Component {
 public:
  std::string icon;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("icon", self.icon);
  }
};

}  // namespace ts
