// Component: behaviour attached to an Object and driven by the frame loop.
//
// Hooks, in the order the engine calls them:
//   Awake      when the component's object is first active (at once for an
//              active object: inside AddComponent);
//   OnEnable   each time it becomes active and enabled;
//   Start      once, at the start of the first frame after it became active and enabled;
//   Update, LateUpdate  every frame while active and enabled, after Start;
//   OnDisable  each time it stops being active and enabled (also when destroyed);
//   OnDestroy  when destroyed at the end of the frame, if it had woken;
//   OnApplicationPause, OnApplicationFocus, OnApplicationQuit  when the host
//              loop raises them (Engine::RaisePause, RaiseFocus, RaiseQuit).
// An exception escaping a hook is logged with the object and component names,
// and the frame goes on.
//
// A type that must run before or after others declares
//   static constexpr int kExecutionOrder = -10;
// (default 0): lower orders go first in Start, Update and LateUpdate.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/engine/routine.h"
#include "platform/engine/weak.h"

namespace engine {

class Engine;
class Object;
namespace detail {
class World;
}

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  // The object's name.
  const std::string& name() const;
  // The class name, for logs.
  std::string TypeName() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Starts a routine hosted by this component; its first step runs before this
  // returns. On an inactive or destroyed host nothing starts and the handle is empty.
  Coroutine StartCoroutine(Routine routine);
  // The same for a callable that makes the routine (a lambda): the callable is
  // kept alive as long as the routine, so its captures stay valid.
  template <class F>
    requires std::is_invocable_r_v<Routine, F&>
  Coroutine StartCoroutine(F make) {
    auto keeper = std::make_shared<F>(std::move(make));
    return StartKept([keeper]() { return (*keeper)(); });
  }
  // Stopping an empty, unknown or finished handle does nothing.
  void StopCoroutine(const Coroutine& handle);
  void StopAllCoroutines();

  const std::shared_ptr<Liveness>& liveness() const { return life_; }
  // The type's kExecutionOrder, for layers that call components in the
  // frame's own order.
  int executionOrder() const { return execution_order_; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Object;
  friend class Engine;
  friend class detail::World;
  Coroutine StartKept(std::function<Routine()> make);

  Object* object_ = nullptr;
  std::shared_ptr<Liveness> life_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable was the last of OnEnable/OnDisable called
  bool destroying_ = false;
  int execution_order_ = 0;
};

template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; }) {
    return T::kExecutionOrder;
  } else {
    return 0;
  }
}

}  // namespace engine
