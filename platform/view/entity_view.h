// EntityView: the component that shows one simulation entity. The
// EntityViewUpdater creates it from a bound template, names its entity,
// places it every frame through ApplyTransform and destroys it when the
// entity goes from the predicted frame (a mispredicted entity's view goes
// with it).
//
// ApplyTransform receives the pose interpolated between the two newest
// predicted frames, the raw pose of the newest one, and the error correction
// that hides a rollback's jump. A view type with its own smoothing overrides
// it; the default shows
//   position = chosen pose + correction offset,
//   rotation = correction rotation x chosen pose,
// where the chosen pose is the interpolated one while enableInterpolation,
// else the raw one.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/sim/entity.h"
#include "platform/view/pose.h"

namespace view {

class EntityView : public engine::Component {
 public:
  sim::EntityRef entity() const { return entity_; }

  bool enableInterpolation = true;
  // After the view is created and first placed, and before it goes.
  engine::Event<> onInstantiated;
  engine::Event<> onDestroyed;

  // The next apply uses the raw pose, with interpolation off for that frame
  // and the correction zeroed.
  void Teleport() { teleport_ = true; }

  const Correction& correction() const { return correction_; }

  virtual void ApplyTransform(const Pose& interpolated, const Pose& raw, const Correction& correction);

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("enableInterpolation", self.enableInterpolation);
  }

 private:
  friend class EntityViewUpdater;
  sim::EntityRef entity_;
  Correction correction_;
  Pose lastChosen_;  // last frame's pose before correction
  bool teleport_ = false;
};

}  // namespace view

namespace view {
// Makes EntityView nameable in object templates ("EntityView").
void RegisterEntityViewTypes();
}  // namespace view
