// Task<T>: an asynchronous call whose result is a Result<T>.
//
// A task is a coroutine that starts at once and runs until its first wait:
//
//   Task<int> FetchLevel() {
//     Result<std::string> reply = co_await CallService("level");
//     if (!reply.ok()) co_return reply.error();
//     co_await Delay(0.5f);
//     co_return ParseLevel(reply.value());
//   }
//
// Awaiting a task gives its Result<T>. A task that is not finished when it is
// awaited continues on the main thread, in the frame after it completes (the
// completion may come from any thread, through TaskSource). Then() runs a
// callback the same way. A task bound to a component (BindTo) ends with it:
// its frame is dropped instead of resumed, and its own awaiters receive an
// error of kind Cancelled. An exception escaping a task becomes its error and is logged.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/cancellation.h"
#include "platform/engine/component.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/result.h"
#include "platform/engine/weak.h"

namespace engine {

template <class T>
class Task;
template <class T>
class TaskSource;

namespace detail {

struct TaskBinding {
  Weak<Component> owner;
  bool bound = false;
  // Main thread only.
  bool Cancelled() const { return bound && !owner; }
};

template <class T>
class TaskState : public TaskBinding {
 public:
  // The first completion wins. Callbacks run on the completing thread and
  // only ever post to the main thread.
  void Complete(Result<T> result) {
    std::vector<std::function<void()>> callbacks;
    {
      std::lock_guard lock(mutex_);
      if (result_) return;
      result_.emplace(std::move(result));
      callbacks.swap(on_done_);
    }
    for (auto& callback : callbacks) callback();
  }

  // False when already complete (the callback is not kept).
  bool AddOnDone(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    if (result_) return false;
    on_done_.push_back(std::move(callback));
    return true;
  }

  bool done() const {
    std::lock_guard lock(mutex_);
    return result_.has_value();
  }

  Result<T> result() const {
    std::lock_guard lock(mutex_);
    return *result_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<Result<T>> result_;
  std::vector<std::function<void()>> on_done_;
};

// A suspended coroutine waiting for the main thread. Dropping the last
// reference without resuming destroys the frame, so nothing leaks.
class SuspendedFrame {
 public:
  SuspendedFrame(std::coroutine_handle<> handle, std::shared_ptr<TaskBinding> binding)
      : handle_(handle), binding_(std::move(binding)) {}
  SuspendedFrame(const SuspendedFrame&) = delete;
  ~SuspendedFrame() {
    if (handle_) handle_.destroy();
  }
  void Release() { handle_ = {}; }
  void Resume() {
    auto handle = std::exchange(handle_, {});
    if (!handle) return;
    if (binding_ && binding_->Cancelled()) {
      handle.destroy();
      return;
    }
    handle.resume();
  }

 private:
  std::coroutine_handle<> handle_;
  std::shared_ptr<TaskBinding> binding_;
};

void LogTaskException(const std::string& what);
// Calls fire(false) on the main thread once `seconds` of unscaled time have
// passed, or fire(true) in the first frame that finds the token cancelled
// (checked once per frame, before the main-thread queue). False without an engine.
bool StartTimer(double seconds, std::function<void(bool cancelled)> fire, CancellationToken token = {});

template <class T>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

  Task<T> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() {
    std::string what = "unknown exception";
    try {
      throw;
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    LogTaskException(what);
    state->Complete(Error{"exception: " + what});
  }
  ~TaskPromiseBase() {
    // A frame dropped before it finished (its owner went away).
    state->Complete(Error{"task ended before it finished", ErrorKind::Cancelled});
  }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
  void return_value(Result<T> result) { this->state->Complete(std::move(result)); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
  void return_void() { this->state->Complete(Result<void>()); }
};

template <class T>
struct TaskAwaiter {
  std::shared_ptr<TaskState<T>> state;

  bool await_ready() const { return state->done(); }

  template <class P>
  bool await_suspend(std::coroutine_handle<P> handle) {
    std::shared_ptr<TaskBinding> binding;
    if constexpr (requires { handle.promise().state; }) binding = handle.promise().state;
    auto frame = std::make_shared<SuspendedFrame>(handle, std::move(binding));
    bool waiting = state->AddOnDone([frame] { MainThread::Post([frame] { frame->Resume(); }); });
    if (!waiting) frame->Release();  // finished meanwhile: go on at once
    return waiting;
  }

  Result<T> await_resume() const { return state->result(); }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;

  static Task FromResult(Result<T> result) {
    Task task(std::make_shared<detail::TaskState<T>>());
    task.state_->Complete(std::move(result));
    return task;
  }

  bool IsCompleted() const { return state_->done(); }
  // Only once IsCompleted().
  Result<T> result() const { return state_->result(); }

  // Ends the task with the component: when it is gone the task's frame is
  // dropped at its next resumption. Main thread only.
  Task& BindTo(Component* owner) {
    state_->owner = Weak<Component>(owner);
    state_->bound = true;
    return *this;
  }

  // Runs callback(result) on the main thread after completion (in a later
  // frame). With an owner, it is skipped once the owner is gone.
  void Then(std::function<void(const Result<T>&)> callback) const { ThenImpl(nullptr, false, std::move(callback)); }
  void Then(Component* owner, std::function<void(const Result<T>&)> callback) const {
    ThenImpl(owner, true, std::move(callback));
  }

  detail::TaskAwaiter<T> operator co_await() const { return {state_}; }

 private:
  friend struct detail::TaskPromiseBase<T>;
  friend class TaskSource<T>;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  void ThenImpl(Component* owner, bool bound, std::function<void(const Result<T>&)> callback) const {
    Weak<Component> weak(owner);
    auto run = [state = state_, weak, bound, callback = std::move(callback)] {
      if (bound && !weak) return;
      callback(state->result());
    };
    auto post = [run] { MainThread::Post(run); };
    if (!state_->AddOnDone(post)) post();
  }

  std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::TaskPromiseBase<T>::get_return_object() {
  return Task<T>(state);
}

// Completes a Task from any thread. If every copy of the source is dropped
// without a result, the task fails with "task was abandoned".
template <class T>
class TaskSource {
 public:
  TaskSource() : hold_(std::make_shared<Hold>()) {}

  Task<T> task() const { return Task<T>(hold_->state); }
  void SetResult(Result<T> result) const { hold_->state->Complete(std::move(result)); }

 private:
  struct Hold {
    std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
    ~Hold() { state->Complete(Error{"task was abandoned"}); }
  };
  std::shared_ptr<Hold> hold_;
};

// Completes after `seconds` of unscaled frame time (at the earliest in the
// next frame), so it runs on under a time scale of 0. Without an engine it
// fails at once. When the token is cancelled first, it fails with "cancelled"
// (kind Cancelled) in the next frame.
Task<void> Delay(float seconds, CancellationToken token = {});
Task<void> DelayMs(int milliseconds, CancellationToken token = {});

}  // namespace engine
