// The engine's routine scheduler (internal): every started routine in start
// order, resumed once per frame when its wait is over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/routine.h"

namespace engine {

class Routines {
 public:
  Routines() = default;
  Routines(const Routines&) = delete;
  ~Routines() { Clear(); }

  // Runs the first step before returning.
  Coroutine Start(Component* host, Routine routine);
  // Keeps `make` (a lambda and its captures) alive as long as the routine it makes.
  Coroutine Start(Component* host, std::function<Routine()> make);
  void Stop(const Coroutine& handle);
  void StopAll(const Component* host);
  // The routine phase of frame `frame`.
  void Tick(std::uint64_t frame, double dt, double unscaled_dt);
  // Ends every routine (the engine's shutdown).
  void Clear();
  std::size_t size() const { return list_.size(); }

 private:
  Coroutine Launch(std::shared_ptr<detail::RoutineState> state, Component* host, Routine routine);
  void Resume(const std::shared_ptr<detail::RoutineState>& state);
  void Stop(detail::RoutineState& state);
  void Finish(detail::RoutineState& state);

  std::vector<std::shared_ptr<detail::RoutineState>> list_;
};

}  // namespace engine
