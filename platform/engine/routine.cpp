/*
 * Runs coroutines across frames by keeping one shared RoutineState for each. A co_await goes
 * through await_transform, which records the wait in that state and suspends; Tick later checks
 * the record and calls Resume when the wait is over. Launch moves the coroutine frame from the
 * Routine into the state, and Finish destroys it. The list holds strong references while Coroutine
 * handles are weak, so a handle whose state has been dropped counts as done.
 */
#include "platform/engine/routine.h"

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/routines.h"
#include "platform/engine/time.h"

namespace engine {

namespace {

// Frame times are floats: a wait of 0.5 s at dt 0.1 must not miss its frame by
// the rounding of five additions.
constexpr double kTimeSlack = 1e-6;

std::uint64_t ThisFrame() { return static_cast<std::uint64_t>(Time::frameCount()); }

std::string Describe(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

// The routine type and its promise.

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace detail {

Routine RoutinePromise::get_return_object() {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

void RoutinePromise::unhandled_exception() { state->exception = std::current_exception(); }

namespace {

// Stamps the current frame so that Tick passes over the routine until a later one, and zeroes the
// time added up by an earlier wait.
std::suspend_always BeginWait(RoutineState& state, WaitKind kind, double seconds = 0) {
  state.wait = kind;
  state.wait_seconds = seconds;
  state.waited = 0;
  state.wait_frame = ThisFrame();
  return {};
}

}  // namespace

std::suspend_always RoutinePromise::await_transform(NextFrame) { return BeginWait(*state, WaitKind::NextFrame); }

std::suspend_always RoutinePromise::await_transform(WaitForSeconds wait) {
  return BeginWait(*state, WaitKind::Scaled, wait.seconds);
}

std::suspend_always RoutinePromise::await_transform(WaitForSecondsRealtime wait) {
  return BeginWait(*state, WaitKind::Realtime, wait.seconds);
}

std::suspend_always RoutinePromise::await_transform(WaitUntil wait) {
  state->until = std::move(wait.predicate);
  return BeginWait(*state, WaitKind::Until);
}

std::suspend_always RoutinePromise::await_transform(const Coroutine& other) {
  state->other = other.state_;
  return BeginWait(*state, WaitKind::Routine);
}

// The inner routine's first step runs right here, and it is listed after the outer one. If the
// start yields an empty handle, the outer routine goes on in the next frame.
std::suspend_always RoutinePromise::await_transform(Routine routine) {
  Coroutine inner = state->host ? state->host->StartCoroutine(std::move(routine)) : Coroutine();
  return await_transform(inner);
}

}  // namespace detail

// The scheduler.

Coroutine Routines::Start(Component* host, Routine routine) {
  auto state = std::make_shared<detail::RoutineState>();
  return Launch(std::move(state), host, std::move(routine));
}

Coroutine Routines::Start(Component* host, std::function<Routine()> make) {
  auto state = std::make_shared<detail::RoutineState>();
  state->keeper = std::move(make);
  // Called through the stored copy, not through make: a lambda coroutine reads its captures from
  // the closure object it was called on, so that object must live as long as the frame.
  Routine routine = state->keeper();
  return Launch(std::move(state), host, std::move(routine));
}

Coroutine Routines::Launch(std::shared_ptr<detail::RoutineState> state, Component* host, Routine routine) {
  auto handle = routine.Release();
  if (!handle) return {};
  state->host = host;
  state->host_alive = Weak<Component>(host);
  // The promise needs its state before the first resume, since the body's first co_await writes to
  // it. Listing the routine before running it keeps start order when that first step starts
  // others.
  handle.promise().state = state.get();
  state->handle = handle;
  list_.push_back(state);
  Resume(state);
  return Coroutine(state);
}

void Routines::Resume(const std::shared_ptr<detail::RoutineState>& state) {
  // While this is set, Stop only leaves a request, because a coroutine that is executing must not
  // have its frame destroyed.
  state->running = true;
  state->handle.resume();
  state->running = false;
  if (state->handle.done()) {
    if (state->exception) {
      Component* host = state->host_alive.get();
      std::string where = host ? host->name() + " (" + host->TypeName() + ")" : std::string("a destroyed object");
      Log::Error("[Engine] Exception in a routine of " + where + ": " + Describe(state->exception), host);
    }
    Finish(*state);
  } else if (state->stop_requested) {
    Finish(*state);
  }
}

void Routines::Stop(detail::RoutineState& state) {
  if (state.done) return;
  if (state.running) {
    state.stop_requested = true;  // it ends at its next suspension
  } else {
    Finish(state);
  }
}

void Routines::Stop(const Coroutine& handle) {
  if (auto state = handle.state_.lock()) Stop(*state);
}

void Routines::StopAll(const Component* host) {
  for (std::size_t i = 0; i < list_.size(); ++i) {
    std::shared_ptr<detail::RoutineState> state = list_[i];
    if (state->host == host) Stop(*state);
  }
}

// done is set and the handle emptied before destroy, because destroying the frame runs the
// destructors of its locals; a Stop from one of them then returns at once.
void Routines::Finish(detail::RoutineState& state) {
  state.done = true;
  if (auto handle = std::exchange(state.handle, {})) handle.destroy();
  state.until = nullptr;
  state.keeper = nullptr;  // after the frame that used its captures
}

void Routines::Tick(std::uint64_t frame, double dt, double unscaled_dt) {
  // Routines started during the pass land past count and wait for a later Tick. The local
  // shared_ptr keeps the state alive even if such an append reallocates the list.
  const std::size_t count = list_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<detail::RoutineState> state = list_[i];
    if (state->done || state->running) continue;
    if (!state->host_alive) {
      Finish(*state);
      continue;
    }
    if (state->wait_frame >= frame) continue;  // every wait lasts into the next frame
    bool ready = false;
    switch (state->wait) {
      case detail::WaitKind::NextFrame:
        ready = true;
        break;
      case detail::WaitKind::Scaled:
        // Adding starts with the frame after the wait began: 0.5 s at dt 0.25 gives 0.25, then
        // 0.5, and is ready on the second frame. With dt 0 a positive wait makes no progress.
        state->waited += dt;
        ready = state->waited + kTimeSlack >= state->wait_seconds;
        break;
      case detail::WaitKind::Realtime:
        state->waited += unscaled_dt;
        ready = state->waited + kTimeSlack >= state->wait_seconds;
        break;
      case detail::WaitKind::Until:
        try {
          // A missing predicate counts as true. One that throws a std::exception ends this routine
          // alone, and the pass goes on with the next.
          ready = !state->until || state->until();
        } catch (const std::exception& e) {
          Component* host = state->host_alive.get();
          Log::Error("[Engine] Exception in a WaitUntil of " + (host ? host->name() : std::string("?")) + " (" +
                         (host ? host->TypeName() : std::string("?")) + "): " + e.what(),
                     host);
          Finish(*state);
          continue;
        }
        break;
      case detail::WaitKind::Routine: {
        auto other = state->other.lock();
        // An expired state has already left the list, so it counts as finished, as does an empty
        // handle.
        ready = !other || other->done;
        break;
      }
    }
    if (ready && !state->done) Resume(state);
  }
  // Removal waits until the loop is over so that indices stay valid; it also drops entries
  // finished between two ticks.
  std::erase_if(list_, [](const std::shared_ptr<detail::RoutineState>& s) { return s->done; });
}

void Routines::Clear() {
  for (std::size_t i = 0; i < list_.size(); ++i) {
    std::shared_ptr<detail::RoutineState> state = list_[i];
    state->running = false;
    Finish(*state);
  }
  list_.clear();
}

}  // namespace engine
