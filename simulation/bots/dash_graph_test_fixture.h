// For the tests of a bot's buttons over many ticks: a graph whose one state
// machine presses Dash while the blackboard's "Held" is true and releases it
// while it is false ("root", with its nodes under a/ and d/).
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/bots/blackboard.h"
#include "platform/bots/state_machine.h"
#include "platform/sim/asset_db.h"
#include "simulation/bots/input_actions.h"
#include "simulation/bots/value_decisions.h"

namespace ts::bot_nodes::test {

inline constexpr bots::AIKey kHeldKey = bots::AIKey::FromName("Held");

inline void AddDashWhileHeldGraph(sim::AssetDB& db) {
  auto press = std::make_unique<SetInputAction>();
  press->Value = true;
  db.Add("a/press", "SetInputAction", std::move(press));
  db.Add("a/release", "SetInputAction", std::make_unique<SetInputAction>());
  for (const bool held : {true, false}) {
    auto d = std::make_unique<CheckBlackboardBool>();
    d->Key = "Held";
    d->DesiredValue = bots::AIParam<bool>::Constant(held);
    db.Add(held ? "d/held" : "d/free", "CheckBlackboardBool", std::move(d));
  }
  auto state = [](std::string name, const char* action, std::string to, const char* when) {
    bots::StateDef s;
    s.name = std::move(name);
    s.actions = {sim::AssetRefFromPath(action)};
    bots::GuardDef guard;
    guard.decision = sim::AssetRefFromPath(when);
    s.transitions = {bots::TransitionDef{std::move(to), guard}};
    return s;
  };
  auto root = std::make_unique<bots::StateMachineRoot>();
  root->initial = "Press";
  root->states = {state("Press", "a/press", "Release", "d/free"), state("Release", "a/release", "Press", "d/held")};
  db.Add("root", "StateMachineRoot", std::move(root));
}

}  // namespace ts::bot_nodes::test
