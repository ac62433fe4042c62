// Widget: the base of the interface kit's screens, panels and pop-ups. A
// widget is visible when its own object is active (its own flag, whatever
// its parents say). Showing or hiding it runs OnShow or OnHide after the
// object's own enable or disable hooks; asking for what already is so runs
// nothing.
#pragma once

#include "platform/engine/component.h"

namespace ts {

class Widget : public engine::Component {
 public:
  bool IsVisible() const;
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  void Toggle() { SetVisible(!IsVisible()); }

 protected:
  virtual void OnShow() {}
  virtual void OnHide() {}
};

}  // namespace ts
