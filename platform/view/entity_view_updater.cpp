/*
 * Keeps a table of views, indexed like the frame's entities, in step with the predicted frame.
 * Bind stores the bindings and forgets the last name lookup; Place then resolves component names
 * to type ids and walks the entity indices, dropping stale views, creating new ones and moving the
 * rest. A rollback's jump goes into a correction kept per view, which fades over the following
 * frames. Listeners and ApplyTransform overrides are called through CallGuarded.
 */
#include "platform/view/entity_view_updater.h"

#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/resources.h"
#include "platform/view/guarded_call.h"

namespace view {

namespace {
// One limit for both the offset's length and the rotation's angle, below which a correction
// becomes exactly none.
constexpr float kSettled = 0.001f;
}  // namespace

engine::Result<void> EntityViewUpdater::Bind(const std::string& path) {
  auto loaded = engine::Resources::Load<ViewBindings>(path);
  if (!loaded.ok()) {
    error_ = loaded.error().message;
    bindings_.reset();
    return engine::Error{error_};
  }
  Bind(loaded.value(), engine::Resources::root() + "/" + path + ".json");
  return {};
}

void EntityViewUpdater::Bind(std::shared_ptr<const ViewBindings> bindings, std::string file) {
  bindings_ = std::move(bindings);
  file_ = std::move(file);
  // Forces the next Place to resolve the new names even for an unchanged layout. Views already
  // shown stay as they were built until they are dropped.
  resolvedFor_ = nullptr;
  error_.clear();
}

bool EntityViewUpdater::Resolve(const sim::FrameLayout& layout) {
  // Success and failure are both remembered for the layout, so an unknown name is logged once and
  // not on every frame.
  if (resolvedFor_ == &layout) return error_.empty();
  resolvedFor_ = &layout;
  types_.clear();
  error_.clear();
  for (size_t i = 0; i < bindings_->bindings.size(); ++i) {
    const std::string& name = bindings_->bindings[i].component;
    sim::ComponentTypeId found = -1;
    for (int t = 0; t < layout.TypeCount() && found < 0; ++t)
      if (name == layout.Type(static_cast<sim::ComponentTypeId>(t)).name) found = static_cast<sim::ComponentTypeId>(t);
    if (found < 0) {
      error_ = file_ + ": bindings[" + std::to_string(i) + "].component: unknown simulation component \"" + name + "\"";
      engine::Log::Error("[VIEW] " + error_, this);
      return false;
    }
    // types_ runs parallel to the bindings: the same index gives the type here and the template in
    // Create.
    types_.push_back(found);
  }
  return true;
}

EntityView* EntityViewUpdater::GetView(sim::EntityRef entity) const {
  if (entity.index < 0 || static_cast<size_t>(entity.index) >= shown_.size()) return nullptr;
  const Shown& s = shown_[static_cast<size_t>(entity.index)];
  // The full reference is compared, so a stale one whose index now belongs to another entity gives
  // null.
  return s.entity == entity ? s.view.get() : nullptr;
}

void EntityViewUpdater::TeleportAllEntities() { teleportAll_ = true; }

int EntityViewUpdater::ViewCount() const {
  int n = 0;
  for (const Shown& s : shown_) n += s.view ? 1 : 0;
  return n;
}

void EntityViewUpdater::Drop(Shown& shown) {
  if (EntityView* v = shown.view.get()) {
    // Listeners run first, while the view still exists. If the view is already gone, just the
    // entry is cleared.
    CallGuarded(v, "onDestroyed", [&] { v->onDestroyed.Invoke(); });
    engine::Destroy(&v->object());
  }
  shown = {};
}

void EntityViewUpdater::Create(size_t index, sim::EntityRef entity, int binding, const sim::Frame& frame) {
  engine::Object* object = engine::Instantiate(*bindings_->templates[static_cast<size_t>(binding)], &this->object());
  auto* view = object->GetComponent<EntityView>();
  if (view == nullptr) view = object->AddComponent<EntityView>();
  view->entity_ = entity;
  const Pose raw = PoseOf(frame, entity);
  view->correction_ = {};
  view->lastChosen_ = raw;
  view->teleport_ = false;
  CallGuarded(view, "ApplyTransform", [&] { view->ApplyTransform(raw, raw, view->correction_); });
  // Recorded before onInstantiated, so a listener that calls GetView finds the new view.
  shown_[index] = {entity, engine::Weak<EntityView>(view)};
  CallGuarded(view, "onInstantiated", [&] { view->onInstantiated.Invoke(); });
}

void EntityViewUpdater::Place(Game& game, const ViewFrame& vf) {
  if (bindings_ == nullptr || !IsActiveAndEnabled()) return;
  const sim::Frame& frame = game.Predicted();
  const sim::Frame& previous = game.PredictedPrevious();
  if (!Resolve(frame.Layout())) return;
  const int32_t capacity = frame.Layout().Config().entityCapacity;
  if (shown_.size() != static_cast<size_t>(capacity)) shown_.resize(static_cast<size_t>(capacity));
  const bool snapAll = teleportAll_ || vf.teleport;
  // Cleared after the early returns above, so a request survives frames that place nothing.
  teleportAll_ = false;
  // Exponential in time, so the frame rate does not matter: a rate of 10 over 0.1 s keeps about 37
  // percent, in one frame or in two.
  const float decay = std::exp(-bindings_->CorrectionRate() * vf.unscaledDt);
  const float teleportDistance = bindings_->TeleportDistance();
  const bool hasPrevious = &previous != &frame;

  for (int32_t i = 0; i < capacity; ++i) {
    Shown& shown = shown_[static_cast<size_t>(i)];
    const sim::EntityRef e = frame.EntityAt(i);
    // Covers an entity that went, an index reused by another one and a view destroyed from
    // elsewhere. Dropping first lets the same pass create the replacement.
    if (shown.entity.IsValid() && (shown.entity != e || !shown.view)) Drop(shown);
    if (!e.IsValid()) continue;
    if (!shown.view) {
      for (size_t b = 0; b < types_.size(); ++b) {
        if (frame.HasComponent(e, types_[b])) {
          Create(static_cast<size_t>(i), e, static_cast<int>(b), frame);
          break;
        }
      }
      continue;
    }
    EntityView* view = shown.view.get();
    const Pose raw = PoseOf(frame, e);
    if (snapAll || view->teleport_) {
      view->teleport_ = false;
      view->correction_ = {};
      view->lastChosen_ = raw;
      CallGuarded(view, "ApplyTransform", [&] { view->ApplyTransform(raw, raw, view->correction_); });
      continue;
    }
    // An entity new this tick has no earlier pose: it shows its raw one.
    const Pose interpolated =
        hasPrevious && previous.EntityAt(i) == e ? Interpolate(PoseOf(previous, e), raw, vf.fraction) : raw;
    // Must agree with the choice in EntityView::ApplyTransform, as the correction is measured
    // against it.
    const Pose& chosen = view->enableInterpolation ? interpolated : raw;
    Correction& c = view->correction_;
    c.offset = c.offset * decay;
    c.rotation = engine::Quaternion::Slerp(engine::Quaternion::identity(), c.rotation, decay);
    if (vf.rolledBack) {
      // A pose last at 7 and now at 4 adds 3, and 4 + 3 shows 7 again. The older error was faded
      // above, so the fresh jump is hidden in full.
      c.offset = c.offset + (view->lastChosen_.position - chosen.position);
      c.rotation = c.rotation * (view->lastChosen_.rotation * engine::Quaternion::Inverse(chosen.rotation));
    }
    // Too far to hide: offset and rotation are both dropped and the view jumps.
    if (c.offset.magnitude() > teleportDistance) c = {};
    if (c.offset.magnitude() < kSettled) c.offset = {};
    if (engine::Quaternion::Angle(engine::Quaternion::identity(), c.rotation) < kSettled) c.rotation = engine::Quaternion::identity();
    view->lastChosen_ = chosen;
    CallGuarded(view, "ApplyTransform", [&] { view->ApplyTransform(interpolated, raw, c); });
  }
}

// Going through Drop gives onDestroyed listeners their call when the updater itself goes.
void EntityViewUpdater::OnDestroy() {
  for (Shown& s : shown_)
    if (s.view) Drop(s);
}

}  // namespace view
