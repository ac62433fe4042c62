// What every match test bench shares: a tick with the test's code in the
// bench's script system for that tick only, and runs of ticks that stop at
// the first fatal failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/sim/frame.h"
#include "platform/sim/session/local_session.h"

namespace ts::test {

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
