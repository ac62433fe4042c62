/*
 * Loads one template per binding, then range-checks the two correction settings, stopping at the
 * first failure. Templates are rebuilt in binding order, so once OnLoaded succeeds templates[i]
 * belongs to bindings[i].
 */
#include "platform/view/view_bindings.h"

#include <string>

#include "platform/engine/resources.h"

namespace view {

engine::Result<void> ViewBindings::OnLoaded() {
  templates.clear();
  for (size_t i = 0; i < bindings.size(); ++i) {
    const std::string member = "bindings[" + std::to_string(i) + "]";
    if (bindings[i].component.empty()) return engine::Error{member + ".component: empty"};
    auto loaded = engine::Resources::Load<engine::ObjectTemplate>(bindings[i].templatePath);
    if (!loaded.ok()) return engine::Error{member + ".template: " + loaded.error().message};
    templates.push_back(loaded.value());
  }
  // An unset value passes, as its default applies.
  if (CorrectionRate() < 0) return engine::Error{"correctionRate: below 0"};
  if (TeleportDistance() <= 0) return engine::Error{"teleportDistance: not above 0"};
  return {};
}

}  // namespace view
