// Shared by the contact tests (tackles, dodges, knockbacks, stomps, goal
// areas, the grab, separation): a small match around the contact systems.
// The session runs, in the fixed list's order, the physics system, a script
// system, a recorder, CharacterSignalsSystem, CharacterSystem, GrabBallSystem
// and SeparationSystem. Possession is not the bench's: the ball stays as the
// test sets it, and the recorder shows the possession signals. The script system
// makes the game entity with Game (RoundRunning), BallManager and
// TeamManager in its Init, and runs the test's code for the tick before the
// characters move; the recorder, ahead of the game systems, notes the
// contact signals as they are raised. Events are logged as short texts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/asset_db.h"
#include "platform/sim/layer_table.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/physics_system.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/transform.h"
#include "simulation/character/character_asset.h"
#include "simulation/character/character_signals_system.h"
#include "simulation/character/character_system.h"
#include "simulation/character/character_test_fixture.h"
#include "simulation/character/grab_ball_system.h"
#include "simulation/character/separation_system.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/session/script_test_fixture.h"
#include "simulation/state/component_setup.h"

namespace ts::test {

inline std::string Raw(sim::FP v) { return std::to_string(v.raw); }
inline std::string Raw(sim::FPVector2 v) { return "(" + Raw(v.x) + ", " + Raw(v.y) + ")"; }

// The contact events as texts, then those the character tests follow; empty for any other.
inline std::string DescribeContactEvent(const sim::EventBase& e) {
  switch (e.id) {
    case EventDodgeBufferActivated::ID:
      return "DodgeBufferActivated(" + Who(static_cast<const EventDodgeBufferActivated&>(e).entity) + ")";
    case EventCharacterSteal::ID:
      return "Steal(" + Who(static_cast<const EventCharacterSteal&>(e).entity) + ")";
    case EventCharacterDodge::ID:
      return "Dodge(" + Who(static_cast<const EventCharacterDodge&>(e).entity) + ")";
    case EventCharacterStomp::ID:
      return "Stomp(" + Who(static_cast<const EventCharacterStomp&>(e).entity) + ")";
    case EventCharacterStomped::ID:
      return "Stomped(" + Who(static_cast<const EventCharacterStomped&>(e).entity) + ")";
    case EventOnEnterGoalArea::ID:
      return "EnterGoalArea(" + Who(static_cast<const EventOnEnterGoalArea&>(e).entity) + ")";
    case EventOnExitGoalArea::ID:
      return "ExitGoalArea(" + Who(static_cast<const EventOnExitGoalArea&>(e).entity) + ")";
    case EventCharacterGotTackled::ID: {
      const auto& x = static_cast<const EventCharacterGotTackled&>(e);
      return "GotTackled(" + Who(x.entity) + (x.withBall ? ", with ball)" : ")");
    }
    case EventCharacterDidTackle::ID: {
      const auto& x = static_cast<const EventCharacterDidTackle&>(e);
      return "DidTackle(" + Who(x.entitySelf) + ", " + Who(x.entityOther) + ")";
    }
    default:
      return DescribeCharacterEvent(e);
  }
}

// The game entity the contact rules read: a running round, the ball's and
// the teams' singletons.
inline void AddContactGame(sim::Frame& f) {
  const sim::EntityRef game = f.Create();
  f.Add<Game>(game)->state = EGameState::RoundRunning;
  f.Add<BallManager>(game);
  f.Add<TeamManager>(game);
}

// Notes the contact signals, each as a text with the tick it was raised in.
class ContactRecorderSystem : public sim::System,
                              public ISignalOnTacklePlayer,
                              public ISignalKnockbackPlayer,
                              public ISignalOnBallChangeOwner,
                              public ISignalRespawnEntity,
                              public ISignalCharacterGotTackled,
                              public ISignalAwardBadge,
                              public ISignalOnGoombaStompPlayer {
 public:
  ContactRecorderSystem() : System("ContactRecorderSystem") {}
  void OnTacklePlayer(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled, sim::FPVector2 v) override {
    Note(f, "OnTacklePlayer(" + Who(tackler) + ", " + Who(tackled) + ", " + Raw(v) + ")");
  }
  void KnockbackPlayer(sim::Frame& f, sim::EntityRef instigator, sim::EntityRef target, sim::FPVector2 knockback,
                       sim::FP duration, sim::FP friction, bool opposite) override {
    Note(f, "KnockbackPlayer(" + Who(instigator) + ", " + Who(target) + ", " + Raw(knockback) + ", " + Raw(duration) +
                ", " + Raw(friction) + (opposite ? ", opposite)" : ")"));
  }
  void OnBallChangeOwner(sim::Frame& f, sim::EntityRef ball, sim::EntityRef oldOwner,
                         sim::EntityRef newOwner) override {
    Note(f, "OnBallChangeOwner(" + Who(ball) + ", " + Who(oldOwner) + ", " + Who(newOwner) + ")");
  }
  void RespawnEntity(sim::Frame& f, sim::EntityRef entity, int32_t index) override {
    Note(f, "RespawnEntity(" + Who(entity) + ", " + std::to_string(index) + ")");
  }
  void CharacterGotTackled(sim::Frame& f, sim::EntityRef tackled, bool withBall) override {
    Note(f, "CharacterGotTackled(" + Who(tackled) + (withBall ? ", with ball)" : ")"));
  }
  void AwardBadge(sim::Frame& f, sim::EntityRef receiver, EBadges badge) override {
    Note(f, "AwardBadge(" + Who(receiver) + ", " + std::to_string(static_cast<int32_t>(badge)) + ")");
  }
  void OnGoombaStompPlayer(sim::Frame& f, sim::EntityRef jumping, sim::EntityRef stomped) override {
    Note(f, "OnGoombaStompPlayer(" + Who(jumping) + ", " + Who(stomped) + ")");
  }
  std::vector<std::pair<int32_t, std::string>> heard;

 private:
  void Note(const sim::Frame& f, std::string text) { heard.emplace_back(f.Tick(), std::move(text)); }
};

// BenchTuning with the contact values in round numbers; curves are flat at 1.
inline void ContactTuning(ASCharacter& a) {
  BenchTuning(a);
  a.SpeedTackle = 6_fp;
  a.TackleSpeedCurve.Add({0_fp, 1_fp, {}, {}});
  a.TackleTime = 0.3_fp;
  a.TackleEndLagTime = 0.3_fp;
  a.TackleEndLagTimeGotBall = 0.15_fp;
  a.TackleEndLagTimeAerial = 0.35_fp;
  a.TackleEndLagTimeGoalie = 0.1_fp;
  a.TackleStunTime = 1_fp;
  a.TackleStunTimeMultiplierNoBall = 0.5_fp;
  a.RadiusTackling = 1_fp;
  a.OffsetTackling = 0.5_fp;
  a.MaxTackleAngleDiff = 0.5_fp;
  a.MinRadiusAdjustTackleDirection = 4_fp;
  a.RadiusBallAutoJumpDetection = 2_fp;
  a.RadiusBallAutoJumpDetectionTackle = 3_fp;
  a.AutoJumpBallHeightMin = 1.8_fp;
  a.AutoJumpBallHeightMax = 4_fp;
  a.TackledFriction = 0.5_fp;
  a.KnockbackedFriction = 0.8_fp;
  a.SpeedKnockbacked = 8_fp;
  a.knockbackPlayer = 0.5_fp;
  a.knockbackPlayerAirMultiplier = 0.25_fp;
  a.KnockbackedTime = 0.5_fp;
  a.knockbackBallEnnemy = 10_fp;
  a.PlayerBallBounceBackFactor = 0.5_fp;
  a.MinKickStrengthKnockbackTimeMultiplier = 0.5_fp;
  a.MaxKickStrengthKnockbackTimeMultiplier = 2_fp;
  a.JumpStompVelocity = 8_fp;
  a.SpeedDodging = 6_fp;
  a.DodgeTime = 0.5_fp;
  a.DodgeSpeedCurve.Add({0_fp, 1_fp, {}, {}});
  a.DodgeSpeedCurveAir.Add({0_fp, 1_fp, {}, {}});
  a.GrabBallRadius = 1_fp;
  a.GrabBallRadiusInAir = 1.2_fp;
  a.GrabBallRadiusTackling = 1.4_fp;
  a.RadiusInGoalArea = 1.6_fp;
  a.RadiusAirInGoalArea = 2_fp;
}

struct BallSpec {
  sim::FPVector2 position = {};
  sim::FP height = {};  // vertical position
  EBallState state = EBallState::Idle;
  sim::FPVector3 velocity = {};
};

class ContactBench : public BenchSession {
 public:
  struct Options {
    int32_t syncTestTicks = 0;
    std::function<void(ASCharacter&)> tune = ContactTuning;
    std::vector<sim::StaticCollider2D> walls = {};
  };

  explicit ContactBench(Options options) {
    Start({.content = [&](sim::AssetDB& assets, MatchSetup& match) {
             auto a = ValidCharacterAsset();
             if (options.tune) options.tune(*a);
             behaviourRef_ = assets.Add("characters/bench", "ASCharacter", std::move(a));
             auto layers = std::make_unique<sim::LayerTable>();
             layers->layers = {"Player", "Ball", "Arena", "GoalArea"};
             assets.Add("layers", "LayerTable", std::move(layers));
             match.mapColliders = options.walls;
           },
           .systems =
               [&](const MatchSetup& match) {
                 SystemLine line;
                 line.push_back(std::make_unique<sim::PhysicsSystem2D>(options.walls));
                 recorder_ = InsertSystem(line, 1, std::make_unique<ContactRecorderSystem>());
                 line.push_back(std::make_unique<CharacterSignalsSystem>());
                 line.push_back(std::make_unique<CharacterSystem>(match));
                 line.push_back(std::make_unique<GrabBallSystem>());
                 line.push_back(std::make_unique<SeparationSystem>());
                 return line;
               },
           .script = {.name = "ContactScriptSystem", .init = AddContactGame},
           .scriptAt = 1,
           .syncTestTicks = options.syncTestTicks,
           .describe = DescribeContactEvent});
  }
  ContactBench() : ContactBench(Options{}) {}
  ~ContactBench() { Stop(); }
  // SetRules' rules run before the tick's script.

  // A character made in a tick of its own (so that its tackle list exists),
  // with a TeamLink of the spec's team in `slot` (-1: no TeamLink), entered
  // in the TeamManager. `setup` runs right after, before its first step.
  sim::EntityRef Add(const CharacterSpec& spec, int32_t slot = 0,
                     const std::function<void(sim::Frame&, sim::EntityRef)>& setup = {}) {
    sim::EntityRef e;
    Tick([&](sim::Frame& f) {
      e = Create(f, spec, slot);
      if (setup) setup(f, e);
    });
    return e;
  }
  sim::EntityRef Create(sim::Frame& f, const CharacterSpec& spec, int32_t slot) const {
    const sim::EntityRef e = CreateBenchCharacter(f, spec, behaviourRef_);
    if (slot < 0) {
      f.Remove<TeamLink>(e);
    } else {
      f.Get<TeamLink>(e).index = slot;
      f.GetSingleton<TeamManager>().teams[spec.team].entities[slot] = e;
    }
    return e;
  }
  // The match ball, named by the BallManager; a circle of radius 0.5 and height 1.
  sim::EntityRef AddBall(const BallSpec& spec) {
    sim::EntityRef e;
    Tick([&](sim::Frame& f) { e = CreateBall(f, spec); });
    return e;
  }
  static sim::EntityRef CreateBall(sim::Frame& f, const BallSpec& spec) {
    const sim::EntityRef e = f.Create();
    f.Add<Ball>(e)->CurrentState = spec.state;
    f.Add<sim::Transform2D>(e, sim::Transform2D{spec.position, {}});
    f.Add<sim::Transform2DVertical>(e, sim::Transform2DVertical{spec.height, 1_fp});
    sim::PhysicsCollider2D collider{};
    collider.shape = sim::ColliderShape::Circle;
    collider.kind = sim::ColliderKind::Dynamic;
    collider.layer = 1;
    collider.enabled = 1;
    collider.radius = 0.5_fp;
    f.Add<sim::PhysicsCollider2D>(e, collider);
    f.Add<Velocity>(e)->velocity = spec.velocity;
    f.GetSingleton<BallManager>().ballEntity = e;
    return e;
  }

  Character& C(sim::EntityRef e) const { return Get<Character>(e); }
  ECharacterState State(sim::EntityRef e) const { return C(e).CurrentState; }
  const ASCharacter& Tuning() const { return *Assets().FindAsset<ASCharacter>(behaviourRef_); }

  // The recorded signals of one tick, or of every tick from `from` on.
  std::vector<std::string> Signals(int32_t tick) const { return LinesAt(recorder_->heard, tick); }
  std::vector<std::string> SignalsFrom(int32_t from) const { return LinesFrom(recorder_->heard, from); }

 private:
  sim::AssetRef behaviourRef_;
  ContactRecorderSystem* recorder_ = nullptr;
};

// Runs `body` inside the next tick with the character's record, before the characters move.
inline void WithCharacter(ContactBench& b, sim::EntityRef e,
                          const std::function<void(sim::Frame&, CharacterFilter&)>& body) {
  b.Tick([&](sim::Frame& f) {
    CharacterFilter c;
    ASSERT_TRUE(CharacterFilter::TryBuild(f, e, c));
    body(f, c);
  });
}

}  // namespace ts::test
