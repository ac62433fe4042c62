/*
 * Owns the objects and components and drives their lifecycle through the frame. Changes to
 * activity, parent or enabled state funnel into Refresh, which compares the wanted state with the
 * current one and calls the matching hooks at once. Destruction has two stages: Destroy marks and
 * queues, then EndOfFrame runs the final hooks, loads pending scenes and frees the memory. Between
 * those points raw pointers to dead objects still point at allocated memory, which the loops here
 * rely on. Hooks may re-enter these methods, so flags are set before a hook is called and lists
 * are copied or walked by index.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"

namespace engine::detail {

World* World::current = nullptr;

namespace {

// An explicit choice in the options wins; the environment variable is read only for Auto. A sink
// that is still null after the choice, by request or because the device failed to open, becomes a
// NullSink, so the mixer gets a sink either way.
std::unique_ptr<AudioMixer> MakeMixer(const EngineOptions& options) {
  AudioOutput output = options.audio;
  if (output == AudioOutput::Auto) {
    const char* env = std::getenv("TURFSTORM_AUDIO");
    std::string forced = env ? env : "";
    if (forced == "sdl") {
      output = AudioOutput::Sdl;
    } else if (forced == "null") {
      output = AudioOutput::Null;
    } else if (forced == "capture") {
      output = AudioOutput::Capture;
    } else {
      if (!forced.empty()) Log::Warning("[Audio] TURFSTORM_AUDIO=" + forced + " is not sdl, null or capture; ignored");
      output = AudioOutput::Sdl;
    }
  }
  std::unique_ptr<AudioSink> sink;
  if (output == AudioOutput::Sdl) {
    std::string why;
    sink = SdlSink::Open(&why);
    if (!sink) {
      // Static, so the warning appears once per process even if several mixers are built.
      static bool logged = false;
      if (!logged) Log::Warning("[Audio] No audio device opened (" + why + "); sound goes to the null sink");
      logged = true;
    }
  } else if (output == AudioOutput::Capture) {
    sink = std::make_unique<CaptureSink>();
  }
  if (!sink) sink = std::make_unique<NullSink>();
  std::unique_ptr<CaptureSink> recorder;
  // A capture sink already records, so a second recorder is made only for other outputs. It is
  // also made when the device failed to open, since output still says Sdl then.
  if (options.record_audio && output != AudioOutput::Capture) recorder = std::make_unique<CaptureSink>();
  return std::make_unique<AudioMixer>(std::move(sink), std::move(recorder));
}

// Reads the same record that Weak handles share. The object itself must not have been freed yet,
// so this is for pointers that Compact has not dropped.
bool Alive(const Object& o) { return o.liveness()->alive; }
bool Alive(const Component& c) { return c.liveness()->alive; }

}  // namespace

World::World(EngineOptions options) {
  // Scene handles start at 1 and count up, so they stay apart from kKeptScene, which is -1.
  active_scene = Scene{"", -1, next_scene_handle_};
  mixer = MakeMixer(options);
}

// Objects go first because their OnDisable and OnDestroy hooks run here and may still use tweens,
// routines, timers and the mixer.
World::~World() {
  DestroyEverything();
  tweens.Clear();
  routines.Clear();
  timers.clear();       // their tasks fail, which may queue more work
  MainThread::Clear();  // dropped work destroys the task frames it held
  mixer.reset();
}

// Throws std::logic_error when current is null.
World& World::Get() {
  if (!current) throw std::logic_error("engine: no Engine is running");
  return *current;
}

void World::LogHookException(Component& c, const char* hook, const char* what) {
  Log::Error(std::string("[Engine] Exception in ") + hook + " of " + c.name() + " (" + c.TypeName() + "): " + what, &c);
}

// Objects and components.

Object* World::CreateObject(std::string name, Object* parent) {
  // A dead parent is ignored and the object becomes a root in the active scene.
  if (parent && !Alive(*parent)) parent = nullptr;
  Object* root = parent;
  while (root && root->parent_) root = root->parent_;
  // A child takes its scene from the topmost ancestor, not from the active scene, so a child of a
  // kept object is kept too.
  auto object = std::unique_ptr<Object>(new Object(std::move(name), root ? root->scene_ : active_scene.handle));
  Object* raw = object.get();
  objects.push_back(std::move(object));
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
    // The parent's Destroy marked its tree before this child existed, so the mark is copied. The
    // child then dies with the parent, and a separate Destroy on it does nothing.
    raw->destroying_ = parent->destroying_;
    raw->life_->destroying = parent->destroying_;
  }
  return raw;
}

// Takes ownership through the object; the world's own list holds only a raw pointer. On an active
// object Awake and OnEnable run before this returns, while Start waits for a RunStarts pass.
void World::Attach(Object& object, std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = &object;
  object.components_.push_back(std::move(component));
  components.push_back(&c);
  ordered_dirty_ = true;
  if (Alive(object)) Refresh(c);
}

// Brings one component in line with its object's activity and its own enabled flag. It can be
// called at any time: with nothing changed, no hook runs. A disabled component on an active object
// gets Awake but not OnEnable.
void World::Refresh(Component& c) {
  if (!Alive(c) || !c.object_) return;
  bool active = c.object_->activeInHierarchy();
  if (active && !c.awoken_) {
    c.awoken_ = true;
    Call(c, "Awake", [&] { c.Awake(); });
    // Awake may have deactivated the object, so the earlier answer can be stale.
    active = c.object_->activeInHierarchy();
  }
  bool want = active && c.enabled_ && Alive(c);
  if (want && !c.live_) {
    // Set before the hook, so an OnEnable that disables its own component re-enters Refresh, finds
    // it live and gets its OnDisable.
    c.live_ = true;
    Call(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!want && c.live_) {
    c.live_ = false;
    Call(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

// Parents come before their children, which is also the order in which RefreshTree calls hooks.
void World::CollectTree(Object& root, std::vector<Object*>& out) {
  out.push_back(&root);
  for (Object* child : root.children_) CollectTree(*child, out);
}

void World::RefreshTree(Object& root) {
  std::vector<Object*> tree;
  CollectTree(root, tree);
  bool active = root.activeInHierarchy();
  for (Object* o : tree) {
    // A copy, because a hook may attach components and reallocate components_.
    std::vector<Component*> list;
    for (auto& c : o->components_) list.push_back(c.get());
    if (!active) {
      for (Component* c : list) routines.StopAll(c);  // routines end with their object's activity
    }
    for (Component* c : list) Refresh(*c);
  }
}

// Under an inactive parent this only stores the flag, since activeInHierarchy stays false and
// Refresh finds nothing to change.
void World::SetActive(Object& object, bool active) {
  if (object.active_self_ == active || !Alive(object)) return;
  object.active_self_ = active;
  RefreshTree(object);
}

void World::SetParent(Object& object, Object* parent, bool world_position_stays) {
  if (parent == object.parent_ || !Alive(object)) return;
  if (parent && !Alive(*parent)) return;
  // Walking up from the new parent finds a cycle, which would make every later walk to the root
  // endless. Parenting an object to itself is caught on the first step.
  for (Object* p = parent; p; p = p->parent_) {
    if (p == &object) {
      Log::Error("[Engine] Cannot put " + object.name() + " under its own descendant " + parent->name(), &object);
      return;
    }
  }
  // The world pose must be read before the links change, because it is computed through the old
  // parent.
  Vector3 world = object.position();
  Quaternion world_rotation = object.rotation();
  Vector3 world_scale = object.lossyScale();
  bool was_active = object.activeInHierarchy();
  Object* root = &object;
  while (root->parent_) root = root->parent_;
  int scene = root->scene_;
  if (object.parent_) std::erase(object.parent_->children_, &object);
  object.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&object);
  } else {
    // Only a root's scene_ counts, and a child's own value can be out of date. A child detached
    // from a kept root therefore takes kKeptScene and survives the next load as well.
    object.scene_ = scene;
  }
  object.world_dirty_ = false;
  object.Invalidate();
  if (world_position_stays) {
    object.SetPosition(world);
    object.SetRotation(world_rotation);
    Vector3 above = parent ? parent->lossyScale() : Vector3::one();
    // Local scale is world scale divided by the new parent's: 6 under a parent of 2 becomes 3. An
    // axis scaled to 0 above can't be divided out, so the world value is used as it is.
    auto part = [](float w, float p) { return p != 0 ? w / p : w; };
    object.SetLocalScale({part(world_scale.x, above.x), part(world_scale.y, above.y), part(world_scale.z, above.z)});
  }
  if (object.activeInHierarchy() != was_active) RefreshTree(object);
}

void World::SetEnabled(Component& component, bool enabled) {
  if (component.enabled_ == enabled) return;
  component.enabled_ = enabled;
  // A component without an object only stores the flag; Attach applies it later.
  if (component.object_) Refresh(component);
}

// Marks the whole tree but queues only its top, since DestroyNow walks down from there. Repeated
// calls, and calls on a child of a marked tree, return early.
void World::Destroy(Object* object) {
  if (!object || !Alive(*object) || object->destroying_) return;
  std::vector<Object*> tree;
  CollectTree(*object, tree);
  for (Object* o : tree) {
    o->destroying_ = true;
    o->life_->destroying = true;
  }
  // It leaves its parent's children now, so a row rebuilt in the same frame
  // sees only the new children; hooks and freeing wait for the frame's end.
  if (object->parent_) std::erase(object->parent_->children_, object);
  destroy_objects_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || !Alive(*component) || component->destroying_) return;
  component->destroying_ = true;
  component->life_->destroying = true;
  destroy_components_.push_back(component);
}

void World::KeepAcrossLoads(Object& object) {
  Object* root = &object;
  while (root->parent_) root = root->parent_;
  // Marking the root is enough, because a scene load looks only at roots when choosing what to
  // destroy.
  root->scene_ = kKeptScene;
}

// Runs the final hooks of one component. OnDestroy is called only if Awake was, and the liveness
// flag drops last so that Weak handles to the component still resolve inside its hooks.
void World::DestroyNow(Component& c) {
  if (!Alive(c)) return;
  c.destroying_ = true;
  routines.StopAll(&c);
  if (c.live_) {
    c.live_ = false;
    Call(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
  routines.StopAll(&c);  // any the hooks started
  c.life_->alive = false;
}

void World::DestroyNow(Object& object) {
  if (!Alive(object)) return;
  object.destroying_ = true;
  // A copy, because each child erases itself from children_ as it goes.
  std::vector<Object*> children = object.children_;
  for (Object* child : children) DestroyNow(*child);  // children first
  std::vector<Component*> list;
  for (auto& c : object.components_) list.push_back(c.get());
  for (Component* c : list) DestroyNow(*c);
  object.life_->alive = false;
  if (object.parent_) std::erase(object.parent_->children_, &object);
  object.parent_ = nullptr;
}

void World::ProcessDestroys() {
  while (!destroy_objects_.empty() || !destroy_components_.empty()) {
    // The queues are moved out first, so a hook that calls Destroy adds to an empty queue, which
    // the next turn of the loop handles in the same frame.
    std::vector<Component*> components_due = std::move(destroy_components_);
    std::vector<Object*> objects_due = std::move(destroy_objects_);
    destroy_components_.clear();
    destroy_objects_.clear();
    for (Component* c : components_due) DestroyNow(*c);
    for (Object* o : objects_due) DestroyNow(*o);
  }
}

// This is where memory is freed. The raw pointer list is filtered first, because Alive must read
// components that their objects still own. Marking the order dirty makes Ordered rebuild before
// the next pass and drop the freed pointers.
void World::Compact() {
  if (std::erase_if(components, [](Component* c) { return !Alive(*c); }) > 0) ordered_dirty_ = true;
  for (auto& o : objects) {
    if (Alive(*o)) std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !Alive(*c); });
  }
  std::erase_if(objects, [](const std::unique_ptr<Object>& o) { return !Alive(*o); });
}

void World::DestroyEverything() {
  // Hooks may create objects while everything goes; a few rounds settle it.
  for (int round = 0; round < 8 && !objects.empty(); ++round) {
    for (auto& o : objects)
      if (Alive(*o) && !o->parent_) Destroy(o.get());
    ProcessDestroys();
    Compact();
  }
  // Whatever outlasted the rounds dies without hooks, but its flag still drops so that remaining
  // Weak handles read empty.
  for (auto& o : objects) o->life_->alive = false;
  for (auto& o : objects)
    for (auto& c : o->components_) c->life_->alive = false;
  components.clear();
  ordered_.clear();
  objects.clear();
}

// Frame phases.

void World::TickTimers(double unscaled_dt) {
  if (timers.empty()) return;
  std::vector<Timer> due;
  for (auto& t : timers) t.remaining -= unscaled_dt;
  std::vector<Timer> cancelled;
  for (auto it = timers.begin(); it != timers.end();) {
    // Tested first, so a timer that is both cancelled and due reports cancellation.
    if (it->token.IsCancellationRequested()) {
      cancelled.push_back(std::move(*it));
      it = timers.erase(it);
    } else if (it->remaining <= 0) {
      due.push_back(std::move(*it));
      it = timers.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& t : cancelled) t.fire(true);
  for (auto& t : due) t.fire(false);
}

const std::vector<Component*>& World::Ordered() {
  if (ordered_dirty_) {
    ordered_ = components;
    // Stable, so components with equal execution order keep their creation order.
    std::stable_sort(ordered_.begin(), ordered_.end(),
                     [](const Component* a, const Component* b) { return a->execution_order_ < b->execution_order_; });
    ordered_dirty_ = false;
  }
  return ordered_;
}

int World::AddPhaseHook(FramePhase phase, std::function<void()> hook, int order) {
  auto& hooks = phase_hooks_[static_cast<int>(phase)];
  PhaseHook entry{order, next_hook_id_++, std::make_shared<std::function<void()>>(std::move(hook))};
  // The new hook goes after those of equal order: adding 0 to -1, 0, 5 places it just before the
  // 5.
  auto at = std::upper_bound(hooks.begin(), hooks.end(), order, [](int o, const PhaseHook& h) { return o < h.order; });
  hooks.insert(at, std::move(entry));
  return next_hook_id_ - 1;
}

void World::RemovePhaseHook(int id) {
  for (auto& hooks : phase_hooks_)
    for (auto& hook : hooks)
      if (hook.id == id && hook.run) {
        *hook.run = nullptr;
        // The entry stays in the list as a null marker until PruneHooks erases it.
        hook.run = nullptr;
        hooks_removed_ = true;
      }
}

void World::RunHook(const PhaseHook& hook) {
  auto run = hook.run;  // the hook may remove itself
  if (!run || !*run) return;
  try {
    (*run)();
  } catch (const std::exception& e) {
    Log::Error(std::string("[Engine] Exception in a frame hook: ") + e.what());
  } catch (...) {
    Log::Error("[Engine] Exception in a frame hook: unknown exception");
  }
}

void World::PruneHooks() {
  for (auto& hooks : phase_hooks_) std::erase_if(hooks, [](const PhaseHook& h) { return !h.run; });
  hooks_removed_ = false;
}

void World::RunStarts() {
  // Components attached by a Start only mark the order dirty, so this list keeps its size during
  // the loop and they wait for a later pass.
  const std::vector<Component*>& list = Ordered();  // rebuilt only between phases
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    if (c->live_ && !c->started_ && Alive(*c)) {
      c->started_ = true;
      Call(*c, "Start", [&] { c->Start(); });
    }
  }
}

void World::RunUpdates() {
  const std::vector<Component*>& list = Ordered();  // rebuilt only between phases
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    // The flags are read at the moment of the call, so a component that an earlier Update disabled
    // is skipped in this same pass.
    if (c->live_ && c->started_) Call(*c, "Update", [&] { c->Update(); });
  }
}

void World::RunLateUpdates() {
  const std::vector<Component*>& list = Ordered();  // rebuilt only between phases
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    if (c->live_ && c->started_) Call(*c, "LateUpdate", [&] { c->LateUpdate(); });
  }
}

void World::ForEachLive(const std::function<void(Component&)>& f) {
  // The count is fixed up front and access is by index, so f may attach components; they are not
  // visited this time.
  for (std::size_t i = 0, n = components.size(); i < n; ++i) {
    Component* c = components[i];
    if (c->live_) f(*c);
  }
}

void World::EndOfFrame() {
  // Objects already queued get their hooks before a scene load clears the rest, and Compact comes
  // last because both steps leave dead objects behind.
  ProcessDestroys();
  LoadPendingScenes();
  Compact();
}

void World::LoadPendingScenes() {
  // Loads requested by a hook or by the scene being built go to the emptied list and wait for the
  // next frame's end.
  std::vector<PendingLoad> loads = std::move(pending_loads);
  pending_loads.clear();
  for (PendingLoad& load : loads) {
    Scene old = active_scene;
    for (auto& o : objects)
      if (Alive(*o) && !o->parent_ && o->scene_ != kKeptScene) Destroy(o.get());
    ProcessDestroys();
    // Set before build runs, so the roots it creates carry the new handle.
    active_scene = Scene{load.entry.name, load.entry.buildIndex, ++next_scene_handle_};
    if (load.entry.build) {
      try {
        load.entry.build();
      } catch (const std::exception& e) {
        Log::Error("[Engine] Exception while building scene " + load.entry.name + ": " + e.what());
      }
    }
    // Marked done before either event, so listeners see a finished operation. A std::exception
    // from build is logged above and the load still completes.
    if (load.operation) {
      load.operation->isDone = true;
      load.operation->progress = 1;
    }
    try {
      active_scene_changed.Invoke(old, active_scene);
    } catch (const std::exception& e) {
      Log::Error(std::string("[Engine] Exception in activeSceneChanged: ") + e.what());
    }
    if (load.operation) {
      try {
        load.operation->completed.Invoke();
      } catch (const std::exception& e) {
        Log::Error(std::string("[Engine] Exception in a scene load's completion: ") + e.what());
      }
    }
  }
}

}  // namespace engine::detail
