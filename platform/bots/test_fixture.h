// Shared by the toolkit's tests: a frame with the toolkit's components, a
// content set built in code, and small recording nodes.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/bots/ai_param.h"
#include "platform/bots/components.h"
#include "platform/bots/state_machine.h"
#include "platform/sim/asset_db.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/frame.h"

namespace bots::testing {

// Folded into by the recording nodes, so that what they saw is part of the
// frame's checksum (and so of every rollback comparison).
struct TraceLog {
  uint64_t hash;
  int32_t events;
  int32_t reserved;
};

// One registry order for the whole test program: a type keeps its index.
inline sim::ComponentRegistry MakeRegistry() {
  sim::ComponentRegistry r;
  r.Register<AIBlackboard>("AIBlackboard", BlackboardOptions());
  r.Register<StateMachineAgent>("StateMachineAgent");
  r.Register<TraceLog>("TraceLog");
  return r;
}

inline std::shared_ptr<const sim::FrameLayout> MakeLayout(uint32_t heapBytes = 8192) {
  sim::FrameConfig config;
  config.entityCapacity = 16;
  config.heapBytes = heapBytes;
  config.Capacity<AIBlackboard>(8).Capacity<StateMachineAgent>(8).Capacity<TraceLog>(8);
  return sim::FrameLayout::Create(MakeRegistry(), config);
}

struct TestContext : AgentContext {
  std::vector<std::string>* log = nullptr;
};

inline void Record(sim::Frame& frame, sim::EntityRef e, TestContext& c, const std::string& line) {
  if (c.log) c.log->push_back(line);
  if (auto* t = frame.TryGet<TraceLog>(e)) {
    for (char ch : line) t->hash = (t->hash ^ static_cast<uint8_t>(ch)) * 1099511628211ULL;
    t->hash = (t->hash ^ static_cast<uint64_t>(frame.Tick())) * 1099511628211ULL;
    ++t->events;
  }
}

// Logs "label" with its level and state time: "A1@1 t=2184".
class LogAction : public Action<TestContext> {
 public:
  std::string label;
  void VisitFields(sim::FieldVisitor& v) override { v.Field("label", label); }
  void Update(sim::Frame& f, sim::EntityRef e, TestContext& c) const override {
    Record(f, e, c, label + "@" + std::to_string(c.level) + " t=" + std::to_string(c.StateTime().raw));
  }
};

// Answers its parameter, logging "?label=0|1".
class ParamDecision : public Decision<TestContext> {
 public:
  std::string label;
  AIParam<bool> Result;
  void VisitFields(sim::FieldVisitor& v) override {
    v.Field("label", label);
    v.Field("Result", Result);
  }
  bool Decide(sim::Frame& f, sim::EntityRef e, TestContext& c) const override {
    bool r = Result.Resolve(f, e, c);
    Record(f, e, c, "?" + label + "=" + (r ? "1" : "0"));
    return r;
  }
};

// True once the level's state time reaches Seconds.
class TimerDecision : public Decision<TestContext> {
 public:
  AIParam<sim::FP> Seconds;
  void VisitFields(sim::FieldVisitor& v) override { v.Field("Seconds", Seconds); }
  bool Decide(sim::Frame& f, sim::EntityRef e, TestContext& c) const override {
    bool r = c.StateTime() >= Seconds.Resolve(f, e, c);
    Record(f, e, c, std::string("?timer=") + (r ? "1" : "0"));
    return r;
  }
};

// Draws a roll in [0, 100) on every evaluation; true below Chance.
class RandomDecision : public Decision<TestContext> {
 public:
  AIParam<int32_t> Chance;
  void VisitFields(sim::FieldVisitor& v) override { v.Field("Chance", Chance); }
  bool Decide(sim::Frame& f, sim::EntityRef e, TestContext& c) const override {
    int32_t roll = f.Random().Next(0, 100);
    bool r = roll < Chance.Resolve(f, e, c);
    Record(f, e, c, "?random " + std::to_string(roll) + "=" + (r ? "1" : "0"));
    return r;
  }
};

// Stores a resolved parameter in the blackboard under Into.
template <class T>
class StoreAction : public Action<TestContext> {
 public:
  AIParam<T> Value;
  std::string Into;
  void VisitFields(sim::FieldVisitor& v) override {
    v.Field("Value", Value);
    v.Field("Into", Into);
  }
  void Update(sim::Frame& f, sim::EntityRef e, TestContext& c) const override {
    c.blackboard.Set<T>(AIKey::FromName(Into), Value.Resolve(f, e, c));
  }
};

// Adds one to the blackboard's integer "count".
class CountAction : public Action<TestContext> {
 public:
  void Update(sim::Frame&, sim::EntityRef, TestContext& c) const override {
    AIKey k = AIKey::FromName("count");
    c.blackboard.Set<int32_t>(k, c.blackboard.Get<int32_t>(k) + 1);
  }
};

// A + B.
class SumFunction : public Function<TestContext, sim::FP> {
 public:
  AIParam<sim::FP> A;
  AIParam<sim::FP> B;
  void VisitFields(sim::FieldVisitor& v) override {
    v.Field("A", A);
    v.Field("B", B);
  }
  sim::FP Execute(sim::Frame& f, sim::EntityRef e, TestContext& c) const override {
    return A.Resolve(f, e, c) + B.Resolve(f, e, c);
  }
};

// The blackboard's integer "count", as a number.
class CountFunction : public Function<TestContext, sim::FP> {
 public:
  sim::FP Execute(sim::Frame&, sim::EntityRef, TestContext& c) const override {
    return sim::FP::FromInt(c.blackboard.Get<int32_t>(AIKey::FromName("count")));
  }
};

// True when Value > Limit.
class AboveDecision : public Decision<TestContext> {
 public:
  AIParam<sim::FP> Value;
  AIParam<sim::FP> Limit;
  void VisitFields(sim::FieldVisitor& v) override {
    v.Field("Value", Value);
    v.Field("Limit", Limit);
  }
  bool Decide(sim::Frame& f, sim::EntityRef e, TestContext& c) const override {
    sim::FP value = Value.Resolve(f, e, c);
    bool r = value > Limit.Resolve(f, e, c);
    Record(f, e, c, "?above " + std::to_string(value.raw) + "=" + (r ? "1" : "0"));
    return r;
  }
};

// The state time of the calling node's level.
class StateTimeFunction : public Function<TestContext, sim::FP> {
 public:
  sim::FP Execute(sim::Frame&, sim::EntityRef, TestContext& c) const override { return c.StateTime(); }
};

inline sim::AssetRegistry MakeAssetRegistry() {
  sim::AssetRegistry r;
  RegisterAssetTypes(r);
  r.RegisterAsset<LogAction>("LogAction");
  r.RegisterAsset<CountAction>("CountAction");
  r.RegisterAsset<ParamDecision>("ParamDecision");
  r.RegisterAsset<TimerDecision>("TimerDecision");
  r.RegisterAsset<RandomDecision>("RandomDecision");
  r.RegisterAsset<AboveDecision>("AboveDecision");
  r.RegisterAsset<SumFunction>("SumFunction");
  r.RegisterAsset<CountFunction>("CountFunction");
  r.RegisterAsset<StateTimeFunction>("StateTimeFunction");
  return r;
}

inline std::string TestData(const std::string& folder) {
  return std::string(TURFSTORM_SOURCE_DIR) + "/platform/bots/testdata/" + folder;
}

// Builds a content set in code.
class Content {
 public:
  template <class T>
  T& Add(const std::string& path) {
    auto asset = std::make_unique<T>();
    T& ref = *asset;
    std::string error;
    sim::AssetRef id = db.Add(path, "test", std::move(asset), &error);
    if (id.IsEmpty()) throw std::runtime_error(error);
    return ref;
  }
  // The errors of freezing, sorted and joined; empty when the set froze.
  std::string Freeze() {
    std::vector<std::string> lines;
    for (const sim::AssetError& e : db.Freeze()) lines.push_back(e.Text());
    std::stable_sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
    return text;
  }

  sim::AssetDB db;
};

inline sim::AssetRef PathRef(const std::string& path) { return sim::AssetRefFromPath(path); }

inline StateDef MakeState(std::string name, std::vector<std::string> actions = {},
                          std::vector<TransitionDef> transitions = {}) {
  StateDef s;
  s.name = std::move(name);
  for (const std::string& a : actions) s.actions.push_back(PathRef(a));
  s.transitions = std::move(transitions);
  return s;
}

inline GuardDef When(const std::string& decision) {
  GuardDef g;
  g.decision = PathRef(decision);
  return g;
}
inline GuardDef And(std::vector<GuardDef> operands) {
  GuardDef g;
  g.all = std::move(operands);
  return g;
}
inline GuardDef Or(std::vector<GuardDef> operands) {
  GuardDef g;
  g.any = std::move(operands);
  return g;
}
inline GuardDef Not(GuardDef operand) {
  GuardDef g;
  g.not_.push_back(std::move(operand));
  return g;
}

}  // namespace bots::testing
