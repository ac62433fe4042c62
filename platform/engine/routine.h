// Routines: C++20 coroutines that run over several frames on a component.
//
//   Routine Blink(Object* lamp) {
//     for (;;) { lamp->SetActive(!lamp->activeSelf()); co_await WaitForSeconds{0.5f}; }
//   }
//   Coroutine handle = component->StartCoroutine(Blink(lamp));
//
// Rules the audio code relies on:
//  - the first step runs inside StartCoroutine;
//  - every wait, even one of 0 s or less, resumes on the next frame at the
//    earliest; a timed wait resumes on the first frame where the time
//    accumulated since the wait began reaches its length;
//  - routines resume in start order (so a routine waiting for one it started
//    goes on in the frame after that one ends); stopping an unknown handle
//    does nothing;
//  - a stop requested while the routine runs takes effect at its next
//    suspension, so it runs no further step;
//  - a routine ends, never to resume, when its host component is destroyed or
//    its object deactivated.
// Pass arguments by value: a routine's frame outlives the caller's locals.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/weak.h"

namespace engine {

class Component;
class Coroutine;
class Routine;
class Routines;

// Waits a routine can co_await.
struct NextFrame {};
struct WaitForSeconds {  // scaled time
  float seconds;
};
struct WaitForSecondsRealtime {  // unscaled time
  float seconds;
};
struct WaitUntil {
  std::function<bool()> predicate;
};

namespace detail {

enum class WaitKind { NextFrame, Scaled, Realtime, Until, Routine };

struct RoutineState {
  std::coroutine_handle<> handle;
  Component* host = nullptr;
  Weak<Component> host_alive;
  std::function<Routine()> keeper;  // owns a lambda's captures for the frame's life

  WaitKind wait = WaitKind::NextFrame;
  double wait_seconds = 0;
  double waited = 0;
  std::function<bool()> until;
  std::weak_ptr<RoutineState> other;
  std::uint64_t wait_frame = 0;  // the frame in which the wait began

  bool running = false;
  bool stop_requested = false;
  bool done = false;
  std::exception_ptr exception;
};

struct RoutinePromise {
  RoutineState* state = nullptr;

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  std::suspend_always await_transform(NextFrame);
  std::suspend_always await_transform(WaitForSeconds wait);
  std::suspend_always await_transform(WaitForSecondsRealtime wait);
  std::suspend_always await_transform(WaitUntil wait);
  std::suspend_always await_transform(const Coroutine& other);
  // Starts the routine on the same host, then waits for it to finish.
  std::suspend_always await_transform(Routine routine);
};

}  // namespace detail

// The coroutine type of a routine. Not started until handed to StartCoroutine.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

 private:
  friend struct detail::RoutinePromise;
  friend class Component;
  friend class Routines;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

  std::coroutine_handle<promise_type> handle_;
};

// The handle of a started routine. Empty when the start failed.
class Coroutine {
 public:
  Coroutine() = default;

  // True for a handle that was started, whether or not it still runs.
  explicit operator bool() const { return started_; }
  // Finished, stopped, or never started.
  bool IsDone() const {
    auto s = state_.lock();
    return !s || s->done;
  }

 private:
  friend class Component;
  friend struct detail::RoutinePromise;
  friend class Routines;
  explicit Coroutine(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)), started_(true) {}

  std::weak_ptr<detail::RoutineState> state_;
  bool started_ = false;
};

}  // namespace engine
