// Shared by the character tests: a small match around the character system.
// The session runs the physics system (with the bench's walls), a script
// system, CharacterSystem and a recorder, on the match's frame layout. The
// script system makes the Game singleton in its Init (in the bench's game
// state) and runs the test's code for the tick, then its standing rules,
// before the characters move; the recorder notes the state-changed and stomp
// signals. Events the character tests follow are logged as short texts.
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
#include "simulation/character/character_system.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/session/script_test_fixture.h"
#include "simulation/session/test_assets.h"
#include "simulation/state/component_setup.h"

namespace ts::test {

using sim::operator""_fp;

inline std::string Who(sim::EntityRef e) { return e.IsValid() ? "e" + std::to_string(e.index) : "none"; }
inline std::string StateName(ECharacterState s) {
  static const char* const kNames[] = {"Idle",    "SeekBall",  "TackleBall",  "HoldBall",  "Tackled", "Kicking",
                                       "Dodging", "Sprinting", "Knockbacked", "Exhausted", "Dead"};
  const int32_t i = static_cast<int32_t>(s);
  return i >= 0 && i < 11 ? kNames[i] : std::to_string(i);
}

// The events the character tests follow, as texts; empty for any other.
inline std::string DescribeCharacterEvent(const sim::EventBase& e) {
  switch (e.id) {
    case EventOnCharacterStateChanged::ID: {
      const auto& x = static_cast<const EventOnCharacterStateChanged&>(e);
      return "StateChanged(" + Who(x.entity) + ", " + StateName(x.oldState) + ", " + StateName(x.newState) + ")";
    }
    case EventStaminaDepleted::ID:
      return "StaminaDepleted(" + Who(static_cast<const EventStaminaDepleted&>(e).entity) + ")";
    case EventStaminaRefilled::ID: {
      const auto& x = static_cast<const EventStaminaRefilled&>(e);
      return "StaminaRefilled(" + Who(x.entity) + (x.wasExhausted ? ", exhausted)" : ")");
    }
    case EventTrySprintWithoutStamina::ID:
      return "TrySprintWithoutStamina(" + Who(static_cast<const EventTrySprintWithoutStamina&>(e).entity) + ")";
    case EventOnTargetChanged::ID: {
      const auto& x = static_cast<const EventOnTargetChanged&>(e);
      return "TargetChanged(" + Who(x.entity) + ", " + Who(x.targetEntity) + ")";
    }
    case EventCharacterLanded::ID:
      return "Landed(" + Who(static_cast<const EventCharacterLanded&>(e).entity) + ")";
    case EventCharacterLandedSynced::ID:
      return "LandedSynced(" + Who(static_cast<const EventCharacterLandedSynced&>(e).entity) + ")";
    case EventCharacterStartFalling::ID:
      return "StartFalling(" + Who(static_cast<const EventCharacterStartFalling&>(e).entity) + ")";
    case EventCharacterJumped::ID:
      return "Jumped(" + Who(static_cast<const EventCharacterJumped&>(e).entity) + ")";
    case EventWarnPlayerAFK::ID: {
      const auto& x = static_cast<const EventWarnPlayerAFK&>(e);
      return "WarnPlayerAFK(" + Who(x.playerEntity) + ", " + std::to_string(x.player) + ")";
    }
    case EventDisconnectPlayerAFK::ID: {
      const auto& x = static_cast<const EventDisconnectPlayerAFK&>(e);
      return "DisconnectPlayerAFK(" + Who(x.playerEntity) + ", " + std::to_string(x.player) + ")";
    }
    case EventOnPlayerReady::ID: {
      const auto& x = static_cast<const EventOnPlayerReady&>(e);
      return "OnPlayerReady(" + Who(x.playerEntity) + ", " + std::to_string(x.player) + ")";
    }
    default:
      return {};
  }
}

// The character benches' script system: a game entity in `state` (there is
// no GameSystem), the test's code for the tick, then the standing rules.
inline ScriptOptions CharacterScript(EGameState state) {
  return {.name = "CharacterScriptSystem", .rulesAfterScript = true, .init = [state](sim::Frame& f) {
            const sim::EntityRef game = f.Create();
            f.Add<Game>(game)->state = state;
          }};
}

// Notes the signals of the character rules, with the events raised before them in the tick.
class CharacterRecorderSystem : public sim::System,
                                public ISignalOnCharacterStateChanged,
                                public ISignalOnGoombaStompPlayer {
 public:
  CharacterRecorderSystem() : System("CharacterRecorderSystem") {}
  void OnCharacterStateChanged(sim::Frame& f, sim::EntityRef e, ECharacterState oldState,
                               ECharacterState newState) override {
    signals.push_back("signal StateChanged(" + Who(e) + ", " + StateName(oldState) + ", " + StateName(newState) +
                      ") after " + std::to_string(EventsSoFar(f)) + " events");
  }
  void OnGoombaStompPlayer(sim::Frame& f, sim::EntityRef jumper, sim::EntityRef stomped) override {
    signals.push_back("signal Stomp(" + Who(jumper) + ", " + Who(stomped) + ") at tick " + std::to_string(f.Tick()));
  }
  static int EventsSoFar(const sim::Frame& f) {
    int n = 0;
    for (const sim::EventList::Entry* e = sim::ContextOf(f).events->First(); e != nullptr; e = e->next) ++n;
    return n;
  }
  std::vector<std::string> signals;
};

// The tuning the tests reason with: round numbers, no curve shapes.
inline void BenchTuning(ASCharacter& a) {
  a.SpeedWalk = 6_fp;
  a.SpeedRush = 4_fp;
  a.SpeedDribbling = 5_fp;
  a.Friction = 0.9_fp;
  a.RushToWalkSlowDown = 0.9_fp;
  a.GrabBallSlowDown = 0.9_fp;
  a.RushCurve.Add({0_fp, 1_fp, {}, {}});
  a.RushTimeIncrease = 1_fp;
  a.RushStaminaUseMultiplier = 1_fp;
  a.RushStaminaCostCurve.Add({0_fp, 1_fp, {}, {}});
  a.RushReleaseTackleTime = 0.2_fp;
  a.StaminaRefillCurve.Add({0_fp, 1_fp, {}, {}});
  a.StaminaRefillCurveExhausted.Add({0_fp, 1_fp, {}, {}});
  a.Radius = 0.5_fp;
  a.PlayerHeightStanding = 1.8_fp;
  a.JumpInitialVelocity = 10_fp;
  a.JumpHeight = 2.5_fp;
  a.GravityFalling = -30_fp;
  a.GravityKicking = -15_fp;
  a.JumpApexTime = sim::FP::FromRaw(10 * 1092);  // ten ticks exactly
  a.JumpKickHoverTime = sim::FP::FromRaw(5 * 1092);
  a.JumpLandEndlag = 0.1_fp;
  a.RadiusGoombaStomp = 0.5_fp;
  a.GoombaStompMinHeight = 1.2_fp;
}

struct CharacterBenchOptions {
  EGameState state = EGameState::RoundRunning;
  bool privateMatch = false;
  int32_t syncTestTicks = 0;
  std::vector<sim::StaticCollider2D> walls = {};
  std::function<void(ASCharacter&)> tune = BenchTuning;
  // A behaviour of the test's own instead of the ASCharacter.
  std::function<std::unique_ptr<CharacterBehaviour>()> behaviour = {};
  // Frozen content to take the behaviour from instead (it must outlive the bench).
  const sim::AssetDB* content = nullptr;
  sim::AssetRef contentBehaviour = {};
};

struct CharacterSpec {
  sim::FPVector2 position = {};
  sim::FP rotation = {};
  int32_t team = 0;
  bool bot = false;        // an enabled Bot
  bool collider = true;    // a circle of 0.5 on the Player layer
  int32_t player = -1;     // >= 0: a PlayerLink to this slot
  bool ready = true;       // the PlayerLink's Ready
  sim::FP stamina = sim::fp::One;
  ECharacterState state = ECharacterState::SeekBall;
};

// A whole character of the spec naming `behaviour`: height 1.8, TeamLink
// slot 0 of its team.
inline sim::EntityRef CreateBenchCharacter(sim::Frame& f, const CharacterSpec& spec, sim::AssetRef behaviour) {
  const sim::EntityRef e = f.Create();
  Character c{};
  c.Behaviour = behaviour;
  c.Stamina = spec.stamina;
  c.CurrentState = spec.state;
  f.Add<Character>(e, c);
  f.Add<Controller>(e);
  f.Add<Kick>(e);
  f.Add<sim::Transform2D>(e, sim::Transform2D{spec.position, spec.rotation});
  f.Add<sim::Transform2DVertical>(e, sim::Transform2DVertical{sim::fp::Zero, 1.8_fp});
  f.Add<Velocity>(e);
  *f.Add<TeamLink>(e) = TeamLink{0, spec.team};
  if (spec.collider) {
    sim::PhysicsCollider2D collider{};
    collider.shape = sim::ColliderShape::Circle;
    collider.kind = sim::ColliderKind::Dynamic;
    collider.enabled = 1;
    collider.radius = 0.5_fp;
    f.Add<sim::PhysicsCollider2D>(e, collider);
  }
  if (spec.bot) f.Add<Bot>(e)->Enabled = true;
  if (spec.player >= 0) *f.Add<PlayerLink>(e) = PlayerLink{spec.player, spec.ready};
  return e;
}

class CharacterBench : public BenchSession {
 public:
  explicit CharacterBench(CharacterBenchOptions options = {}) {
    behaviourRef_ = options.contentBehaviour;
    Start({.content = [&](sim::AssetDB& assets, MatchSetup&) {
             std::unique_ptr<CharacterBehaviour> behaviour;
             if (options.behaviour) {
               behaviour = options.behaviour();
             } else {
               auto a = ValidCharacterAsset();
               if (options.tune) options.tune(*a);
               behaviour = std::move(a);
             }
             behaviourRef_ = assets.Add("characters/bench", "ASCharacter", std::move(behaviour));
             auto layers = std::make_unique<sim::LayerTable>();
             layers->layers = {"Player", "Ball", "Arena"};  // walls go on layer 2
             assets.Add("layers", "LayerTable", std::move(layers));
           },
           .sharedAssets = options.content,
           .settings =
               [&](MatchSetup& match) {
                 match.config.IsPrivateMatch = options.privateMatch;
                 match.mapColliders = options.walls;
               },
           .systems =
               [&](const MatchSetup& match) {
                 SystemLine line;
                 line.push_back(std::make_unique<sim::PhysicsSystem2D>(options.walls));
                 system_ = InsertSystem(line, 1, std::make_unique<CharacterSystem>(match));
                 recorder_ = InsertSystem(line, 2, std::make_unique<CharacterRecorderSystem>());
                 return line;
               },
           .script = CharacterScript(options.state),
           .scriptAt = 1,
           .syncTestTicks = options.syncTestTicks,
           .describe = DescribeCharacterEvent});
  }
  ~CharacterBench() { Stop(); }

  // Tick's script runs before the characters, SetRules' rules after it.

  // A character made in a tick of its own, so that the system allocates its list.
  // `setup` runs right after, before the character's first step.
  sim::EntityRef Add(const CharacterSpec& spec, const std::function<void(sim::Frame&, sim::EntityRef)>& setup = {}) {
    sim::EntityRef e;
    Tick([&](sim::Frame& f) {
      e = Create(f, spec);
      if (setup) setup(f, e);
    });
    return e;
  }
  sim::EntityRef Create(sim::Frame& f, const CharacterSpec& spec) const {
    return CreateBenchCharacter(f, spec, behaviourRef_);
  }

  Character& C(sim::EntityRef e) const { return Get<Character>(e); }
  InputData& In(sim::EntityRef e) const { return Get<Controller>(e).Input; }
  ECharacterState State(sim::EntityRef e) const { return C(e).CurrentState; }
  const ASCharacter& Tuning() const { return *Assets().FindAsset<ASCharacter>(behaviourRef_); }
  const CharacterBehaviour& Behaviour() const { return *Assets().FindAsset<CharacterBehaviour>(behaviourRef_); }
  sim::AssetRef BehaviourRef() const { return behaviourRef_; }
  CharacterSystem& System() const { return *system_; }
  std::vector<std::string>& Signals() const { return recorder_->signals; }

 private:
  sim::AssetRef behaviourRef_;
  CharacterSystem* system_ = nullptr;
  CharacterRecorderSystem* recorder_ = nullptr;
};

// Steps a button to this tick, down or up, as the controller does every tick.
inline void Hold(sim::Frame& f, sim::Button& b, bool down) { b.Step(f.Tick(), down); }

}  // namespace ts::test
