// EventSystem: routes pointers to the interface (one per run; it keeps
// itself across scene loads, and a second one disables itself).
//
// Hits: root canvases from the highest sort order down, graphics in reverse
// draw order; a hit needs an active graphic with `raycastTarget`, the point
// inside its rect (rotation included) and inside every mask above it, every
// group above blocking rays, and every ray filter on it and above agreeing.
// The topmost hit takes the event even when nothing there handles it.
//
// Capture: the object that took a pointer's down gets that pointer's moves,
// drags and up wherever it goes, until the up; deactivating or destroying
// it ends the capture silently. Drags start with the first movement; a
// click needs the up over the pressed object after less than
// kClickSlop units of travel (units of the pressed object's canvas). A
// scroll list above the pressed object takes the pointer once it has
// travelled that far along the list's axis, and the pressed object gets a
// cancelled up. Focus loss, pause and a cancel give every pressed target a
// cancelled up (and an end of drag), never a click.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/vector.h"

namespace engine {

class Object;
class Graphic;

class EventSystem : public Component {
 public:
  static constexpr float kClickSlop = 10;
  static EventSystem* current();

  // Whether the pointer, where it last was, is over an interface object.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  Object* currentSelectedGameObject() const;
  // Deselects the current object (IDeselectHandler) and selects this one
  // (ISelectHandler); nullptr selects nothing.
  void SetSelectedGameObject(Object* object);

  // The topmost hit at a screen point, or nullptr.
  static Graphic* RaycastTop(Vector2 screen);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine
