// The engine's state (internal): objects, components, scenes, routines,
// timers and the mixer, with the frame phases that drive them.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/cancellation.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_phase.h"
#include "platform/engine/mixer.h"
#include "platform/engine/object.h"
#include "platform/engine/routines.h"
#include "platform/engine/scene.h"
#include "platform/engine/tween_core.h"

namespace engine {
class Animator;
}

namespace engine::detail {

class World {
 public:
  explicit World(EngineOptions options);
  ~World();

  static World* current;
  static World& Get();  // aborts without an engine

  // Objects and components.
  Object* CreateObject(std::string name, Object* parent);
  void Attach(Object& object, std::unique_ptr<Component> component);
  void SetActive(Object& object, bool active);
  void SetParent(Object& object, Object* parent, bool world_position_stays);
  void SetEnabled(Component& component, bool enabled);
  void Destroy(Object* object);
  void Destroy(Component* component);
  void KeepAcrossLoads(Object& object);

  // Calls a hook, logging an exception with the object and component names.
  template <class F>
  void Call(Component& c, const char* hook, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      LogHookException(c, hook, e.what());
    } catch (...) {
      LogHookException(c, hook, "unknown exception");
    }
  }
  void LogHookException(Component& c, const char* hook, const char* what);

  // Frame phases. RunPhase runs the hooks below order 0, then `own`, then the rest.
  template <class F>
  void RunPhase(FramePhase phase, F&& own) {
    const auto& live = phase_hooks_[static_cast<int>(phase)];
    if (live.empty()) {
      own();
      return;
    }
    const std::vector<PhaseHook> hooks = live;  // hooks added meanwhile wait for the next frame
    std::size_t i = 0;
    for (; i < hooks.size() && hooks[i].order < 0; ++i) RunHook(hooks[i]);
    own();
    for (; i < hooks.size(); ++i) RunHook(hooks[i]);
    if (hooks_removed_) PruneHooks();
  }
  int AddPhaseHook(FramePhase phase, std::function<void()> hook, int order);
  void RemovePhaseHook(int id);
  void TickTimers(double unscaled_dt);
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void EndOfFrame();
  void ForEachLive(const std::function<void(Component&)>& f);

  // Scenes.
  std::vector<SceneEntry> build_list;
  Scene active_scene;
  Event<Scene, Scene> active_scene_changed;
  struct PendingLoad {
    SceneEntry entry;
    std::shared_ptr<AsyncOperation> operation;
  };
  std::vector<PendingLoad> pending_loads;
  static constexpr int kKeptScene = -1;  // the handle of the objects kept across loads

  std::vector<std::unique_ptr<Object>> objects;  // creation order
  std::vector<Component*> components;            // creation order, live ones
  Routines routines;
  struct Timer {
    double remaining;
    std::function<void(bool cancelled)> fire;
    CancellationToken token;
  };
  std::vector<Timer> timers;
  TweenRunner tweens;
  std::vector<Animator*> animators;  // enabled ones, in the order they were enabled
  std::unique_ptr<AudioMixer> mixer;
  std::atomic<bool> quit_requested{false};

 private:
  void Refresh(Component& c);
  void RefreshTree(Object& root);
  void CollectTree(Object& root, std::vector<Object*>& out);
  void DestroyNow(Object& object);
  void DestroyNow(Component& component);
  void ProcessDestroys();
  void LoadPendingScenes();
  void Compact();
  void DestroyEverything();
  struct PhaseHook {
    int order;
    int id;
    std::shared_ptr<std::function<void()>> run;  // null once removed
  };
  void RunHook(const PhaseHook& hook);
  void PruneHooks();
  // The components in Start/Update/LateUpdate order, rebuilt when it changes.
  const std::vector<Component*>& Ordered();

  std::vector<PhaseHook> phase_hooks_[kFramePhaseCount];
  int next_hook_id_ = 1;
  bool hooks_removed_ = false;
  std::vector<Component*> ordered_;
  bool ordered_dirty_ = true;

  std::vector<Object*> destroy_objects_;
  std::vector<Component*> destroy_components_;
  int next_scene_handle_ = 1;
};

}  // namespace engine::detail
