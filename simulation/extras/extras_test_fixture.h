// A small harness for the extra features' tests: a LocalSession over the
// match frame sized for the given options, with a script system first and the
// systems under test after it. Events delivered are kept as short texts.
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

class ExtrasHarness {
 public:
  ExtrasHarness(const MatchFrameOptions& options, std::vector<std::unique_ptr<sim::System>> systems,
                int32_t syncTestTicks = 0) {
    sim::SessionSetup s;
    s.layout = MatchFrameLayout(options);
    auto script = std::make_unique<ScriptSystem>(ScriptOptions{.name = "ExtrasScript"});
    script_ = script.get();
    s.systems.push_back(std::move(script));
    for (auto& system : systems) s.systems.push_back(std::move(system));
    s.inputBytes = Input::kWireBytes;
    s.syncTestTicks = syncTestTicks;
    s.setPlayerInput = [](sim::Frame& f, int32_t slot, std::span<const uint8_t> input) {
      SetPlayerInput(f, slot, DecodeInputWire(input));
    };
    session_ = std::make_unique<sim::LocalSession>(std::move(s));
    session_->Events().Listen<sim::EventBase>([this](const sim::EventBase& e) { OnEvent(e); });
  }

  void Tick(const std::function<void(sim::Frame&)>& script = {}) {
    ASSERT_TRUE(test::TickWith(*session_, *script_, script)) << sim::Describe(session_->Error());
  }
  void EveryTick(std::function<void(sim::Frame&)> fn) { script_->rules = std::move(fn); }
  const sim::Frame& Frame() const { return session_->Verified(); }
  sim::LocalSession& Session() { return *session_; }

  // Texts of the events delivered since the last call.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> out;
    out.swap(events_);
    return out;
  }

 private:
  void OnEvent(const sim::EventBase& e) {
    auto name = [](sim::EntityRef r) { return "e" + std::to_string(r.index); };
    auto raw = [](sim::FP v) { return std::to_string(v.raw); };
    std::string text;
    if (e.id == EventOnModifierAdded::ID || e.id == EventOnModifierUpdated::ID || e.id == EventOnModifierRemoved::ID) {
      const auto& m = static_cast<const EventModifierEvent&>(e);
      const char* what = e.id == EventOnModifierAdded::ID ? "added" : e.id == EventOnModifierUpdated::ID ? "updated" : "removed";
      text = std::string(what) + " " + name(m.entity) + " " + std::to_string(static_cast<int>(m.modifier)) + "/" +
             std::to_string(static_cast<int>(m.source)) + " v" + raw(m.sourceData.value) + " d" +
             raw(m.sourceData.duration);
    } else if (e.id == EventOnHealthChanged::ID) {
      const auto& h = static_cast<const EventOnHealthChanged&>(e);
      text = "health " + name(h.entity) + " " + raw(h.oldHealth) + "->" + raw(h.newHealth);
    } else if (e.id == EventOnAbilityActivated::ID) {
      text = "activated " + std::to_string(static_cast<const EventOnAbilityActivated&>(e).ability.slot);
    } else if (e.id == EventOnAbilityDeactivated::ID) {
      const auto& a = static_cast<const EventOnAbilityDeactivated&>(e).ability;
      text = "deactivated " + std::to_string(a.slot) + " cooldown " + raw(a.data.cooldownTimer);
    } else {
      return;
    }
    events_.push_back("t" + std::to_string(e.tick) + " " + text);
  }

  ScriptSystem* script_ = nullptr;
  std::unique_ptr<sim::LocalSession> session_;
  std::vector<std::string> events_;
};

}  // namespace ts::test
