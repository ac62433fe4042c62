// CanvasGroup: fades and gates a subtree. Alphas multiply down the tree;
// `interactable` and `blocksRaycasts` are ANDed with the groups above, and
// `ignoreParentGroups` starts the chain afresh at this group.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui/ui_runtime.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  bool interactable() const { return interactable_; }
  bool blocksRaycasts() const { return blocks_raycasts_; }
  bool ignoreParentGroups() const { return ignore_parent_groups_; }
  void SetAlpha(float a) {
    if (a == alpha_) return;
    alpha_ = a;
    detail::MarkDrawDirty();
  }
  void SetInteractable(bool on) {
    interactable_ = on;
    detail::MarkDrawDirty();
  }
  void SetBlocksRaycasts(bool on) {
    blocks_raycasts_ = on;
    detail::MarkDrawDirty();
  }
  void SetIgnoreParentGroups(bool on) {
    ignore_parent_groups_ = on;
    detail::MarkDrawDirty();
  }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("alpha", self.alpha_);
    v("interactable", self.interactable_);
    v("blocksRaycasts", self.blocks_raycasts_);
    v("ignoreParentGroups", self.ignore_parent_groups_);
  }

 protected:
  void OnEnable() override { detail::MarkDrawDirty(); }
  void OnDisable() override { detail::MarkDrawDirty(); }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocks_raycasts_ = true;
  bool ignore_parent_groups_ = false;
};

// What the groups above (and on) an object say.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const Object& object);

}  // namespace engine
