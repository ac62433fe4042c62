// A small harness for the extra features' tests: the match bench over the
// match frame sized for the given options, with its script system first and
// the systems under test after it. Events delivered are kept as short texts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sim/session/local_session.h"
#include "simulation/events/events.h"
#include "simulation/session/script_test_fixture.h"
#include "simulation/state/component_setup.h"
#include "simulation/state/input.h"

namespace ts::test {

// The events the harness keeps, as texts; empty for any other.
inline std::string DescribeExtrasEvent(const sim::EventBase& e) {
  auto name = [](sim::EntityRef r) { return "e" + std::to_string(r.index); };
  auto raw = [](sim::FP v) { return std::to_string(v.raw); };
  if (e.id == EventOnModifierAdded::ID || e.id == EventOnModifierUpdated::ID || e.id == EventOnModifierRemoved::ID) {
    const auto& m = static_cast<const EventModifierEvent&>(e);
    const char* what = e.id == EventOnModifierAdded::ID ? "added" : e.id == EventOnModifierUpdated::ID ? "updated" : "removed";
    return std::string(what) + " " + name(m.entity) + " " + std::to_string(static_cast<int>(m.modifier)) + "/" +
           std::to_string(static_cast<int>(m.source)) + " v" + raw(m.sourceData.value) + " d" +
           raw(m.sourceData.duration);
  }
  if (e.id == EventOnHealthChanged::ID) {
    const auto& h = static_cast<const EventOnHealthChanged&>(e);
    return "health " + name(h.entity) + " " + raw(h.oldHealth) + "->" + raw(h.newHealth);
  }
  if (e.id == EventOnAbilityActivated::ID)
    return "activated " + std::to_string(static_cast<const EventOnAbilityActivated&>(e).ability.slot);
  if (e.id == EventOnAbilityDeactivated::ID) {
    const auto& a = static_cast<const EventOnAbilityDeactivated&>(e).ability;
    return "deactivated " + std::to_string(a.slot) + " cooldown " + raw(a.data.cooldownTimer);
  }
  return {};
}

class ExtrasHarness : public BenchSession {
 public:
  ExtrasHarness(const MatchFrameOptions& options, SystemLine systems, int32_t syncTestTicks = 0) {
    Start({.settings = [&](MatchSetup& match) { match.frameOptions = options; },
           .systems = [&](const MatchSetup&) { return std::move(systems); },
           .inputs = true,
           .script = {.name = "ExtrasScript"},
           .syncTestTicks = syncTestTicks,
           .describe = DescribeExtrasEvent});
  }
  ~ExtrasHarness() { Stop(); }

  void EveryTick(std::function<void(sim::Frame&)> fn) { SetRules(std::move(fn)); }

  // Texts of the events delivered since the last call, with their ticks.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> out;
    for (const auto& [tick, text] : log) out.push_back("t" + std::to_string(tick) + " " + text);
    log.clear();
    return out;
  }
};

}  // namespace ts::test
