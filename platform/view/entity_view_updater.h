// EntityViewUpdater: the component in the match scene that keeps one view
// per shown entity of the predicted frame. After the frame's ticks the
// runner calls Place: every entity with a bound component (view_bindings.h)
// that has no view gets one, instantiated under the updater from the bound
// template, placed without interpolation and then told onInstantiated; a
// view whose entity is gone from the predicted frame is told onDestroyed and
// goes; every other view is placed (entity_view.h).
//
// Views are kept by entity index and version, so a reused index never
// inherits a view. After a frame whose ticks rolled back, each view's
// correction grows by the pose it showed last frame minus its new pose, so
// the view does not jump; corrections decay by exp(-rate x dt) in unscaled
// time, reach zero below 0.001, and one longer than teleportDistance snaps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/weak.h"
#include "platform/sim/component.h"
#include "platform/sim/entity.h"
#include "platform/view/entity_view.h"
#include "platform/view/game.h"
#include "platform/view/view_bindings.h"

namespace view {

// What the runner tells the updaters about the frame.
struct ViewFrame {
  float fraction = 0;       // between the two newest predicted frames
  bool rolledBack = false;  // this frame's ticks re-simulated predicted ones
  bool teleport = false;    // every view snaps (a resync)
  float unscaledDt = 0;
};

class EntityViewUpdater : public engine::Component {
 public:
  // Loads the bindings ("views/match" for content/client/views/match.json).
  // An error names the file and the member; the updater then shows nothing.
  engine::Result<void> Bind(const std::string& path);
  void Bind(std::shared_ptr<const ViewBindings> bindings, std::string file);

  // The view of a live entity, or nullptr.
  EntityView* GetView(sim::EntityRef entity) const;
  // Every view's next apply takes the raw pose, with no correction.
  void TeleportAllEntities();
  int ViewCount() const;
  // Why the bindings do not fit the running game; empty when they do.
  const std::string& error() const { return error_; }

  // The runner's.
  void Place(Game& game, const ViewFrame& frame);

 protected:
  void OnDestroy() override;

 private:
  struct Shown {
    sim::EntityRef entity;
    engine::Weak<EntityView> view;
  };

  bool Resolve(const sim::FrameLayout& layout);
  void Create(size_t index, sim::EntityRef entity, int binding, const sim::Frame& frame);
  void Drop(Shown& shown);

  std::shared_ptr<const ViewBindings> bindings_;
  std::string file_;
  std::vector<sim::ComponentTypeId> types_;  // per binding, for resolvedFor_
  const sim::FrameLayout* resolvedFor_ = nullptr;
  std::string error_;
  std::vector<Shown> shown_;  // by entity index
  bool teleportAll_ = false;
};

}  // namespace view
