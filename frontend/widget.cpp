/*
 * Stores visibility nowhere but in the object's active flag, and picks the hook by the requested
 * value.
 */
#include "frontend/widget.h"

#include "platform/engine/object.h"

namespace ts {

bool Widget::IsVisible() const { return object().activeSelf(); }

void Widget::SetVisible(bool visible) {
  if (visible == IsVisible()) return;
  object().SetActive(visible);
  if (visible) {
    OnShow();
  } else {
    OnHide();
  }
}

}  // namespace ts
