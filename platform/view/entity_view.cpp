/*
 * Puts a view's object at the chosen pose with the correction applied, and registers the view
 * type.
 */
#include "platform/view/entity_view.h"

#include "platform/engine/object.h"

namespace view {

void EntityView::ApplyTransform(const Pose& interpolated, const Pose& raw, const Correction& correction) {
  const Pose& chosen = enableInterpolation ? interpolated : raw;
  // The correction stands on the left to match EntityViewUpdater::Place, which builds it as last *
  // inverse(chosen): multiplied by chosen it gives back last.
  object().SetPositionAndRotation(chosen.position + correction.offset, correction.rotation * chosen.rotation);
}

}  // namespace view

#include "platform/engine/component_types.h"

namespace view {
void RegisterEntityViewTypes() { engine::ComponentTypes::Register<EntityView>("EntityView"); }
}  // namespace view
