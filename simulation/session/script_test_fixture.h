// What every match test bench shares: the script system that runs the
// test's code inside the session, a tick with the test's code in it for that
// tick only, and runs of ticks that stop at the first fatal failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/sim/frame.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/system.h"

namespace ts::test {

// How a bench's script system runs.
struct ScriptOptions {
  const char* name = "ScriptSystem";
  // The standing rules after the tick's script rather than before it.
  bool rulesAfterScript = false;
  // What the bench's first frame holds besides the fixed systems' entities
  // (a game entity in a given state, for a bench without GameSystem).
  std::function<void(sim::Frame&)> init = {};
};

// The test's code inside the session: `rules` in every simulation of a tick,
// re-simulations included (so it must follow from the frame alone), and
// `script` in the one tick TickWith gives it.
class ScriptSystem final : public sim::System {
 public:
  explicit ScriptSystem(ScriptOptions options = {}) : System(options.name), options_(std::move(options)) {}
  void Init(sim::Frame& f) override {
    if (options_.init) options_.init(f);
  }
  void Update(sim::Frame& f) override {
    if (rules && !options_.rulesAfterScript) rules(f);
    if (script) script(f);
    if (rules && options_.rulesAfterScript) rules(f);
  }
  std::function<void(sim::Frame&)> rules;
  std::function<void(sim::Frame&)> script;

 private:
  ScriptOptions options_;
};

// Simulates the next tick of `session` with `script` in `system.script`
// (a bench's script system) for that tick; a re-simulation of the tick by
// the sync test does not run it again. False when the session stopped.
template <class ScriptSystem>
bool TickWith(sim::LocalSession& session, ScriptSystem& system, const std::function<void(sim::Frame&)>& script) {
  system.script = script;
  const bool ran = session.Tick();
  system.script = nullptr;
  return ran;
}

// Calls `tick` `n` times, stopping at the first fatal failure.
template <class Tick>
void RepeatTicks(int32_t n, Tick&& tick) {
  for (int32_t i = 0; i < n && !::testing::Test::HasFatalFailure(); ++i) tick();
}

}  // namespace ts::test
