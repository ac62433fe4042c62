// What the game's action, decision and function nodes share: the node bases, the
// typed parameters that a graph must set, and small readers of the context.
//
// A typed parameter without a code default (RequiredParam) is unset until the
// graph sets it, and the loader refuses a node that leaves one unset, naming
// the node's file and the parameter: content is checked when it loads, since
// a failure inside a tick would stop the match on every device. In content a
// parameter is set by writing it at all ({"value": 0} sets it to 0); in code,
// by assigning an AIParam to it.
#pragma once

#include <string>
#include <vector>

#include "platform/bots/ai_param.h"
#include "platform/bots/nodes.h"
#include "platform/sim/asset.h"
#include "platform/sim/entity.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"
#include "simulation/character/ai_context.h"
#include "simulation/state/components.h"
#include "simulation/state/enums.h"
#include "simulation/state/input.h"  // SetButton: every press and release a node makes

namespace ts::bot_nodes {

// Lists the required parameters of a node that are still unset.
class UnsetParams final : public sim::FieldWalker {
 public:
  void Unset() { names_.emplace_back(current_); }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  void VisitRecord(std::string_view name, sim::RecordAccess& record) override {
    current_ = name;
    record.VisitFields(*this);
  }
  void VisitList(std::string_view, sim::ListAccess&, const sim::ListRule&) override {}

  std::string current_;
  std::vector<std::string> names_;
};

namespace detail {
// Whether the visitor is the content loader's reader, the one visitor that
// fills a parameter from a graph's file.
bool IsContentReader(const sim::FieldVisitor& v);
}  // namespace detail

template <class T>
struct RequiredParam {
  bots::AIParam<T> param;
  bool set = false;  // written by the graph; not itself an authored field

  RequiredParam() = default;
  // From code: node.Value0 = bots::AIParam<sim::FP>::Constant(2_fp).
  RequiredParam(bots::AIParam<T> p) : param(std::move(p)), set(true) {}

  T Resolve(sim::Frame& f, sim::EntityRef e, bots::AgentContext& c) const { return param.Resolve(f, e, c); }

  // The reader visits a parameter only when the graph's file names it.
  void VisitFields(sim::FieldVisitor& v) {
    if (auto* unset = dynamic_cast<UnsetParams*>(&v)) {
      if (!set) unset->Unset();
      return;
    }
    if (detail::IsContentReader(v)) set = true;
    param.VisitFields(v);
  }
};

// Fails `check` once for every required parameter of `node` left unset.
void ValidateRequiredParams(const sim::Asset& node, sim::AssetValidation& check);

class GameDecision : public bots::Decision<AIContext> {
 public:
  void Validate(sim::AssetValidation& check) const override {
    bots::Decision<AIContext>::Validate(check);
    ValidateRequiredParams(*this, check);
  }
};

template <class T>
class GameFunction : public bots::Function<AIContext, T> {
 public:
  void Validate(sim::AssetValidation& check) const override {
    bots::Function<AIContext, T>::Validate(check);
    ValidateRequiredParams(*this, check);
  }
};

class GameAction : public bots::Action<AIContext> {
 public:
  void Validate(sim::AssetValidation& check) const override {
    bots::Action<AIContext>::Validate(check);
    ValidateRequiredParams(*this, check);
  }
};

// The position of an entity; (0, 0) without a transform.
sim::FPVector2 PositionOf(const sim::Frame& f, sim::EntityRef e);

// The ball's velocity on the pitch; (0, 0) without a ball or a Velocity.
sim::FPVector2 BallVelocity(const sim::Frame& f, const AIContext& c);

// The sign of v, taking 0 as positive.
constexpr sim::FP SignOrOne(sim::FP v) { return v < sim::fp::Zero ? -sim::fp::One : sim::fp::One; }

// The bot's personality value of a slot; 0 without a Bot.
sim::FP Personality(const AIContext& c, EPersonalityID slot);

// The match ball's Ball component; null when there is none.
inline const Ball* BallOf(const sim::Frame& f, const AIContext& c) { return f.TryGet<Ball>(c.BallEntity); }

}  // namespace ts::bot_nodes
