// Shared by the node tests: a bare match frame with the physics queries
// bound, a team manager, a ball and characters placed in team slots, and the
// bot context filled for one of them as ControllerSystem fills it. Nodes are
// built in code in the bench's asset set, which also holds the layer table
// ("Player", "Ball", "Arena"). Events raised by the nodes are kept for the
// test to read.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/bots/blackboard.h"
#include "platform/bots/components.h"
#include "platform/sim/asset_db.h"
#include "platform/sim/events.h"
#include "platform/sim/frame.h"
#include "platform/sim/frame_random.h"
#include "platform/sim/layer_table.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/physics_system.h"
#include "platform/sim/system_list.h"
#include "platform/sim/tick_context.h"
#include "platform/sim/transform.h"
#include "simulation/character/ai_context.h"
#include "simulation/state/component_setup.h"
#include "simulation/state/components.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts::bot_nodes::test {

using sim::EntityRef;
using sim::FP;
using sim::FPVector2;
using sim::operator""_fp;

inline FPVector2 V(FP x, FP y) { return {x, y}; }

inline constexpr int kPlayerLayer = 0;
inline constexpr int kArenaLayer = 2;

struct CharacterSetup {
  int32_t team = 0;
  int32_t slot = 0;
  FPVector2 position = {};
  bool collider = true;  // a circle of 0.5 on "Player"
  FP vertical = {};      // Transform2DVertical position; height 1.8
};

class NodeBench {
 public:
  explicit NodeBench(std::vector<sim::StaticCollider2D> walls = {}) : frame_(MatchFrameLayout()) {
    std::vector<std::unique_ptr<sim::System>> systems;
    systems.push_back(std::make_unique<sim::PhysicsSystem2D>(std::move(walls)));
    systems_ = std::make_unique<sim::SystemList>(std::move(systems));
    tick_.systems = systems_.get();
    tick_.events = &events_;
    sim::BindContext(frame_, &tick_);
    frame_.Random() = sim::FrameRandom::FromSeed(1234);

    auto layers = std::make_unique<sim::LayerTable>();
    layers->layers = {"Player", "Ball", "Arena"};
    assets_.Add("layers", "LayerTable", std::move(layers));

    const EntityRef game = frame_.Create();
    frame_.Add<TeamManager>(game);
    ball = frame_.Create();
    frame_.Add<Ball>(ball);
    frame_.Add<sim::Transform2D>(ball);
    frame_.Add<sim::Transform2DVertical>(ball);
    frame_.Add<BallManager>(game)->ballEntity = ball;
  }
  ~NodeBench() { sim::BindContext(frame_, nullptr); }
  NodeBench(const NodeBench&) = delete;
  NodeBench& operator=(const NodeBench&) = delete;

  // A node of the test's, frozen with the others by Freeze.
  template <class T>
  T& Add(const std::string& path) {
    auto node = std::make_unique<T>();
    T& ref = *node;
    std::string error;
    if (assets_.Add(path, "test", std::move(node), &error).IsEmpty()) ADD_FAILURE() << error;
    return ref;
  }
  // The validation errors, joined; empty when the set froze.
  std::string Freeze() {
    std::string text;
    for (const sim::AssetError& e : assets_.Freeze()) text += e.Text() + "\n";
    return text;
  }
  const sim::AssetDB& Assets() const { return assets_; }
  // For nodes added in a test's own way, before Freeze.
  sim::AssetDB& Content() { return assets_; }

  // A character with a controller, an enabled bot and a blackboard, in a team slot.
  EntityRef AddCharacter(const CharacterSetup& seat) {
    sim::Frame& f = frame_;
    const EntityRef e = f.Create();
    f.Add<Character>(e);
    f.Add<Controller>(e);
    f.Add<Bot>(e)->Enabled = true;
    *f.Add<TeamLink>(e) = TeamLink{seat.slot, seat.team};
    f.Add<sim::Transform2D>(e, sim::Transform2D{seat.position, FP{}});
    f.Add<sim::Transform2DVertical>(e, sim::Transform2DVertical{seat.vertical, 1.8_fp});
    if (seat.collider) {
      sim::PhysicsCollider2D collider{};
      collider.shape = sim::ColliderShape::Circle;
      collider.kind = sim::ColliderKind::Dynamic;
      collider.layer = kPlayerLayer;
      collider.enabled = 1;
      collider.radius = 0.5_fp;
      f.Add<sim::PhysicsCollider2D>(e, collider);
    }
    bots::InitBlackboard(f, e, nullptr);
    TeamData& team = f.GetSingleton<TeamManager>().teams[seat.team];
    team.entities[seat.slot] = e;
    ++team.entityCount;
    return e;
  }

  // The bot's context as ControllerSystem fills it, at a state time. The
  // agent has no configuration set, so every configuration lookup gives its
  // default. Contexts share the bench's one agent record: use one at a time.
  AIContext ContextFor(EntityRef bot, FP stateTime = {}) {
    sim::Frame& f = frame_;
    agent_ = bots::StateMachineAgent{};
    agent_.levelCount = 1;
    agent_.times[0] = stateTime;
    AIContext c;
    c.assets = &assets_;
    c.agent = &agent_;
    c.blackboard = bots::BlackboardOf(f, bot);
    c.BallEntity = ball;
    c.PositionBall = PositionOf(ball);
    c.Bot = f.TryGet<Bot>(bot);
    c.Character = f.TryGet<Character>(bot);
    c.Transform = f.TryGet<sim::Transform2D>(bot);
    c.Controller = f.TryGet<Controller>(bot);
    const TeamLink& link = f.Get<TeamLink>(bot);
    const TeamManager& teams = f.GetSingleton<TeamManager>();
    const TeamData& own = teams.teams[link.team];
    const TeamData& other = teams.teams[1 - link.team];
    c.Team = link.team;
    c.PositionSelf = PositionOf(bot);
    c.PositionMateA = PositionOf(own.entities[(link.index + 2) % 3]);
    c.PositionMateB = PositionOf(own.entities[(link.index + 1) % 3]);
    c.EnnemyEntityA = other.entities[0];
    c.EnnemyEntityB = other.entities[1];
    c.EnnemyEntityC = other.entities[2];
    c.AttackDirection = TurfstormHelper::GetTeamAttackDirection(link.team);
    return c;
  }

  FPVector2 PositionOf(EntityRef e) const {
    const auto* t = frame_.TryGet<sim::Transform2D>(e);
    return t != nullptr ? t->position : FPVector2{};
  }
  void Place(EntityRef e, FPVector2 at) { frame_.Get<sim::Transform2D>(e).position = at; }
  Ball& TheBall() { return frame_.Get<Ball>(ball); }

  sim::Frame& F() { return frame_; }

  // The events of class E raised so far, in raise order.
  template <class E>
  std::vector<E> Raised() const {
    std::vector<E> out;
    for (const sim::EventList::Entry* e = events_.First(); e != nullptr; e = e->next)
      if (e->info->id == E::ID) out.push_back(*static_cast<const E*>(e->event));
    return out;
  }

  EntityRef ball;

 private:
  sim::AssetDB assets_;
  sim::Frame frame_;
  std::unique_ptr<sim::SystemList> systems_;
  sim::EventList events_;
  sim::TickContext tick_;
  bots::StateMachineAgent agent_{};
};

// The generator's state after the expected draws, made on a copy.
inline void ExpectSameGenerator(const sim::FrameRandom& actual, const sim::FrameRandom& expected) {
  EXPECT_EQ(actual.state, expected.state);
  EXPECT_EQ(actual.increment, expected.increment);
}

}  // namespace ts::bot_nodes::test
