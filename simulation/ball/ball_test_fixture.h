// Shared by the ball's tests: the match bench, quiet, on the authored
// content. The whole system list runs, with two stand-ins: a GameSystem that
// sets up the game entity, the teams and the ball and then runs no match
// rules (the state stays None, so characters never move on their own), and a
// ControllerSystem that does nothing, so a test writes each character's
// input itself. The bench's script system right after the physics system
// runs the test's code for a tick, and `rules` (every tick, re-simulations
// too) what must follow from the frame alone; a log at the end of the list
// hears the SplatField signal.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/asset_db.h"
#include "platform/sim/entity_prototype.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/tick_context.h"
#include "platform/sim/transform.h"
#include "simulation/ball/ball_asset.h"
#include "simulation/ball/ball_behaviour.h"
#include "simulation/ball/ball_system.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/map/map.h"
#include "simulation/map/prototype_config.h"
#include "simulation/match/game_system.h"
#include "simulation/session/content_test_fixture.h"
#include "simulation/session/match_session.h"
#include "simulation/session/script_test_fixture.h"

namespace ts::test {

using namespace sim::literals;

// The events of type E raised so far in the tick f is simulating, copied.
template <class E>
std::vector<E> Raised(const sim::Frame& f) {
  std::vector<E> out;
  for (const sim::EventList::Entry* e = sim::ContextOf(f).events->First(); e != nullptr; e = e->next)
    if (e->info->id == E::ID) out.push_back(*static_cast<const E*>(e->event));
  return out;
}

// The names of the ball's and the kick's events raised so far in the tick, in order.
inline std::vector<std::string> RaisedBallEvents(const sim::Frame& f) {
  std::vector<std::string> out;
  for (const sim::EventList::Entry* e = sim::ContextOf(f).events->First(); e != nullptr; e = e->next) {
    switch (e->info->id) {
      case EventBallBounced::ID:
      case EventOnBallStateChanged::ID:
      case EventOnBallOwnerChanged::ID:
      case EventOnBallModelIndexChanged::ID:
      case EventOnBallKicked::ID:
      case EventCharacterDidKick::ID:
      case EventOnBallEntitySetup::ID:
        out.emplace_back(GetEventType(e->info->id).name);
        break;
      default:
        break;
    }
  }
  return out;
}

class QuietGameSystem final : public GameSystem {
 public:
  using GameSystem::GameSystem;
  void Update(sim::Frame&) override {}

 protected:
  void InitializeGame(sim::Frame& f, sim::EntityRef gameEntity) override {
    f.Add<TeamManager>(gameEntity);
    f.Add<BallManager>(gameEntity);
    f.Add<Goals>(gameEntity);
    BallSystem::CreateBall(f);
  }
};

class SplatLog : public sim::System, public ISignalSplatField {
 public:
  struct Splat {
    sim::FPVector2 center;
    int32_t radius;
    int32_t team;
  };
  SplatLog() : System("SplatLog") {}
  void SplatField(sim::Frame&, sim::FPVector2 center, int32_t radius, int32_t team) override {
    splats.push_back({center, radius, team});
  }
  std::vector<Splat> splats;
};

struct BallWorldOptions {
  int32_t syncTestTicks = 0;
  uint64_t seed = 1234;
  bool privateMatch = false;
  // Assets of the test's own, added before the content is frozen.
  std::function<void(sim::AssetDB&)> assets = {};
  // Runs in every tick, re-simulations included: it must follow from the frame alone.
  std::function<void(sim::Frame&)> rules = {};
  // The extra features the frame makes room for.
  MatchFrameOptions frameOptions = {};
};

class BallWorld : public BenchSession {
 public:
  explicit BallWorld(const BallWorldOptions& options = {}) {
    Start({.content =
               [&](sim::AssetDB& assets, MatchSetup& match) {
                 SetUpContentMatch(assets, match,
                                   {.privateMatch = options.privateMatch,
                                    .seed = static_cast<int32_t>(options.seed),
                                    .bots =
                                        [&](sim::AssetDB& db, AIRuntimeConfigData& ai) {
                                          ai = {};  // no bots' set-up: nothing seats them
                                          if (options.assets) options.assets(db);
                                        }});
                 match.frameOptions = options.frameOptions;
               },
           .replace =
               [this](size_t, std::unique_ptr<sim::System> system) -> std::unique_ptr<sim::System> {
                 if (dynamic_cast<GameSystem*>(system.get()) != nullptr) return std::make_unique<QuietGameSystem>(Match());
                 if (system->Name() == "ControllerSystem") return std::make_unique<sim::System>("ControllerSystem");
                 return system;
               },
           .script = {.name = "BallScript"},
           .scriptAt = 1,
           .rules = options.rules,
           .arrange = [&](SystemLine& line) { splats_ = InsertSystem(line, line.size(), std::make_unique<SplatLog>()); },
           .syncTestTicks = options.syncTestTicks});
    Session().Events().Listen<sim::EventBase>([this](const sim::EventBase& e) {
      delivered.push_back({e.tick, GetEventType(e.id).name});
      if (e.id == EventBallBounced::ID) bounces.push_back(static_cast<const EventBallBounced&>(e));
      if (e.id == EventOnBallStateChanged::ID) states.push_back(static_cast<const EventOnBallStateChanged&>(e));
    });
  }
  ~BallWorld() { Stop(); }

  const ASBall& ContentBall() const { return *Assets().FindAsset<ASBall>(sim::AssetRefFromPath("ball/ball")); }
  const std::vector<SplatLog::Splat>& Splats() const { return splats_->splats; }

  // Every delivered event's tick and class, from the set-up (tick 0) on,
  // with copies of the bounces and the state changes.
  struct Delivered {
    int32_t tick;
    std::string name;
  };
  std::vector<Delivered> delivered;
  std::vector<EventBallBounced> bounces;
  std::vector<EventOnBallStateChanged> states;

 private:
  SplatLog* splats_ = nullptr;
};

// A character from the match's character prototype, on a team, at a place
// and facing; with a PlayerLink of `humanSlot` unless it is -1 (then a bot).
inline sim::EntityRef AddCharacter(sim::Frame& f, sim::FPVector2 at, sim::FP rotation, int32_t team,
                                   int32_t humanSlot = -1) {
  const MatchSetup& match = *GameSystem::GetMatchSetup(f);
  const auto* config = match.assets->FindAsset<PrototypeConfig>(match.config.prototypeConfig);
  const sim::EntityRef e = sim::CreateEntity(f, *match.assets, config->characterPrototype);
  f.Get<sim::Transform2D>(e) = {at, rotation};
  *f.Add<TeamLink>(e) = {0, team};
  if (humanSlot >= 0) f.Add<PlayerLink>(e)->Player = humanSlot;
  return e;
}

inline sim::EntityRef BallOf(const sim::Frame& f);

// A character of team 0 on the ground at `at`, holding the ball, which lies
// just ahead of it; human in `humanSlot` unless that is -1.
inline sim::EntityRef CharacterWithBall(sim::Frame& f, sim::FPVector2 at, int32_t humanSlot = -1);

inline sim::EntityRef BallOf(const sim::Frame& f) { return f.Get<BallManager>(f.SingletonEntity<BallManager>()).ballEntity; }

inline BallFilter FilterOf(sim::Frame& f) {
  BallFilter b;
  EXPECT_TRUE(BallFilter::TryBuild(f, BallOf(f), b));
  return b;
}

inline sim::EntityRef CharacterWithBall(sim::Frame& f, sim::FPVector2 at, int32_t humanSlot) {
  const sim::EntityRef holder = AddCharacter(f, at, {}, 0, humanSlot);
  BallFilter b = FilterOf(f);
  b.transform->position = at + sim::FPVector2{sim::fp::One, {}};
  b.ball->CurrentState = EBallState::Idle;
  signals::OnBallChangeOwner(f, b.entity, sim::EntityRef::None(), holder);
  return holder;
}

// Puts the ball somewhere in a state, as the frame holds it (no entry rule runs).
inline BallFilter PutBall(sim::Frame& f, sim::FPVector2 at, sim::FP height, sim::FPVector2 velocity,
                          sim::FP verticalVelocity = {}, EBallState state = EBallState::Idle) {
  BallFilter b = FilterOf(f);
  b.transform->position = at;
  b.vertical->position = height;
  b.velocity->setHorizontalVelocity(velocity);
  b.velocity->setVerticalVelocity(verticalVelocity);
  b.ball->CurrentState = state;
  return b;
}

}  // namespace ts::test
