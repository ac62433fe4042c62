// A toy game for the session's tests and benchmark: players join as bodies
// that run and kick a ball towards a goal line. It uses what a real game
// uses: per-slot input with a button, signals (a kick, a goal) with a
// component argument, synced and non-synced events, a command, player records,
// the frame random generator, entity creation and deferred destruction, and
// component notices.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "platform/sim/button.h"
#include "platform/sim/engine_signals.h"
#include "platform/sim/events.h"
#include "platform/sim/field_hash.h"
#include "platform/sim/frame.h"
#include "platform/sim/frame_dump.h"
#include "platform/sim/platform_systems.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/sim/signals.h"
#include "platform/sim/tick_context.h"

namespace sim::toy {

// ---- State

struct Body {
  FPVector2 position;
  FPVector2 velocity;
};
struct Owner {
  int32_t slot;
  int32_t recordBytes;  // size of the slot's player record when it last arrived
};
struct Score {
  int32_t goals;
  int32_t kicks;
};
// A singleton: the ball.
struct Ball {
  FPVector2 position;
  FPVector2 velocity;
  EntityRef lastKicker;
};

inline void AppendDump(std::string& out, const Body& b) {
  AppendField(out, "position", b.position);
  AppendField(out, "velocity", b.velocity);
}
inline void AppendDump(std::string& out, const Score& s) {
  AppendField(out, "goals", s.goals);
  AppendField(out, "kicks", s.kicks);
}

// The wire record a device polls (4 bytes), and what the frame keeps of it.
struct WireInput {
  int8_t moveX = 0;
  int8_t moveY = 0;
  uint8_t kick = 0;
  uint8_t unused = 0;
};
struct FrameInput {
  int32_t moveX;
  int32_t moveY;
  Button kick;
};

inline std::span<const uint8_t> Bytes(const WireInput& in) {
  return {reinterpret_cast<const uint8_t*>(&in), sizeof(in)};
}

// A remote player's packet carrying `in` for a tick.
inline PlayerPacket Packet(int32_t tick, int32_t slot, const WireInput& in) {
  PlayerPacket p;
  p.tick = tick;
  p.slot = slot;
  p.connected = true;
  std::memcpy(p.input.data(), &in, sizeof(in));
  return p;
}

inline constexpr FP kGoalLine = FP::FromInt(12);
inline constexpr FP kSideLine = FP::FromInt(6);
inline constexpr FP kKickReach = FP::FromInt(5);

// ---- Signals

struct ISignalOnKick : Signal<ISignalOnKick> {
  virtual void OnKick(Frame& f, EntityRef kicker, Ball& ball) = 0;
};
struct ISignalOnGoal : Signal<ISignalOnGoal> {
  virtual void OnGoal(Frame& f, EntityRef scorer) = 0;
};

// ---- Events

struct EventKicked : Event<EventKicked, 1, kUnsyncedEvent> {
  EntityRef kicker;
  int32_t Hash() const {
    return static_cast<int32_t>(41u * 31u + static_cast<uint32_t>(kicker.index) * 59209u +
                                static_cast<uint32_t>(kicker.version));
  }
};
struct EventGoal : Event<EventGoal, 2, kSyncedEvent> {
  EntityRef scorer;
  int32_t goals;
};
struct EventJoined : Event<EventJoined, 3, kSyncedEvent> {
  int32_t slot;
};
struct EventBallReady : Event<EventBallReady, 4, kSyncedEvent> {};

// ---- Commands

struct CommandTeleport {
  FP x;
  FP y;
  void Write(BitWriter& w) const {
    w.WriteFP(x);
    w.WriteFP(y);
  }
  void Read(BitReader& r) {
    x = r.ReadFP();
    y = r.ReadFP();
  }
};

// ---- Systems

inline EntityRef BodyOf(Frame& f, int32_t slot) {
  for (auto [e, owner] : f.Filter<Owner>())
    if (owner->slot == slot) return e;
  return EntityRef::None();
}

// Creates the ball at start and a body for each connecting player.
class PlayerSystem : public System,
                     public ISignalOnPlayerConnected,
                     public ISignalOnPlayerDisconnected,
                     public ISignalOnPlayerDataSet {
 public:
  PlayerSystem() : System("PlayerSystem") {}
  void Init(Frame& f) override {
    const EntityRef ball = f.Create();
    f.Add<Ball>(ball);
    RaiseEvent<EventBallReady>(f);
  }
  void OnPlayerConnected(Frame& f, int32_t slot) override {
    const EntityRef e = f.Create();
    f.Add<Owner>(e)->slot = slot;
    f.Add<Body>(e)->position = {FP::FromInt(-4), FP::FromInt(slot - 3)};
    f.Add<Score>(e);
    if (auto* ev = RaiseEvent<EventJoined>(f)) ev->slot = slot;
  }
  void OnPlayerDisconnected(Frame& f, int32_t slot) override { f.Destroy(BodyOf(f, slot)); }
  void OnPlayerDataSet(Frame& f, int32_t slot) override {
    if (Owner* o = f.TryGet<Owner>(BodyOf(f, slot))) o->recordBytes = static_cast<int32_t>(f.PlayerRecord(slot).size());
  }
};

// Keeps a coordinate within -limit to limit: a body leaving one side comes back on the other.
inline FP Wrap(FP v, FP limit) {
  if (v > limit) return v - 2 * limit;
  if (v < -limit) return v + 2 * limit;
  return v;
}

// Moves the bodies from their input; a kick press near the ball kicks it.
class MoveSystem : public System {
 public:
  MoveSystem() : System("MoveSystem") {}
  void Update(Frame& f) override {
    Ball* ball = f.TryGetSingleton<Ball>();
    for (auto [e, owner, body] : f.Filter<Owner, Body>()) {
      const FrameInput& in = f.PlayerInput<FrameInput>(owner->slot);
      body->velocity = {FP::FromRatio(in.moveX, 256), FP::FromRatio(in.moveY, 256)};
      body->position = {Wrap(body->position.x + body->velocity.x, kGoalLine),
                        Wrap(body->position.y + body->velocity.y, kSideLine)};
      if (ball != nullptr && in.kick.WasPressed() && Distance(body->position, ball->position) < kKickReach)
        Raise(f, &ISignalOnKick::OnKick, e, *ball);
    }
  }
};

// Rolls the ball, with a random spin on each kick; a ball past the goal line scores.
class BallSystem : public System, public ISignalOnKick {
 public:
  BallSystem() : System("BallSystem") {}
  void OnKick(Frame& f, EntityRef kicker, Ball& ball) override {
    ball.velocity = {FP::FromRatio(1, 4), f.Random().Next(FP::FromRatio(-1, 8), FP::FromRatio(1, 8))};
    ball.lastKicker = kicker;
  }
  void Update(Frame& f) override {
    Ball* ball = f.TryGetSingleton<Ball>();
    if (ball == nullptr) return;
    ball->position += ball->velocity;
    ball->velocity = ball->velocity * FP::FromRatio(63, 64);
    if (ball->position.x > kGoalLine) {
      const EntityRef scorer = ball->lastKicker;
      *ball = {};
      Raise(f, &ISignalOnGoal::OnGoal, scorer);
    }
  }
};

// Counts kicks and goals and tells the views.
class ScoreSystem : public System, public ISignalOnKick, public ISignalOnGoal {
 public:
  ScoreSystem() : System("ScoreSystem") {}
  void OnKick(Frame& f, EntityRef kicker, Ball&) override {
    if (Score* s = f.TryGet<Score>(kicker)) ++s->kicks;
    if (auto* ev = RaiseEvent<EventKicked>(f)) ev->kicker = kicker;
  }
  void OnGoal(Frame& f, EntityRef scorer) override {
    Score* s = f.TryGet<Score>(scorer);
    if (s != nullptr) ++s->goals;
    if (auto* ev = RaiseEvent<EventGoal>(f)) {
      ev->scorer = scorer;
      ev->goals = s != nullptr ? s->goals : 0;
    }
  }
};

// Moves a player's body where its CommandTeleport says.
class TeleportSystem : public System {
 public:
  TeleportSystem() : System("TeleportSystem") {}
  void Update(Frame& f) override {
    for (int32_t slot = 0; slot < PlayerCount(f); ++slot)
      if (const auto* c = GetPlayerCommand<CommandTeleport>(f, slot))
        if (Body* b = f.TryGet<Body>(BodyOf(f, slot))) b->position = {c->x, c->y};
  }
};

// ---- Set-up

inline const ComponentRegistry& Components() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    r.Register<Body>("Body");
    r.Register<Owner>("Owner");
    r.Register<Score>("Score");
    r.Register<Ball>("Ball", {.singleton = true});
    return r;
  }();
  return registry;
}

inline std::shared_ptr<const FrameLayout> Layout() {
  FrameConfig c;
  c.entityCapacity = 16;
  c.heapBytes = 512;
  c.inputBytes = sizeof(FrameInput);
  c.playerRecordBytes = 64;
  c.Capacity<Body>(8).Capacity<Owner>(8).Capacity<Score>(8).Capacity<Ball>(1);
  return FrameLayout::Create(Components(), c);
}

inline std::shared_ptr<const CommandRegistry> Commands() {
  auto r = std::make_shared<CommandRegistry>();
  r->Register<CommandTeleport>("CommandTeleport");
  return r;
}

// The game's SetPlayerInput: the wire record into the slot, with the button's edges.
inline void SetPlayerInput(Frame& f, int32_t slot, std::span<const uint8_t> bytes) {
  WireInput in;
  std::memcpy(&in, bytes.data(), sizeof(in));
  FrameInput& slotInput = f.PlayerInput<FrameInput>(slot);
  slotInput.moveX = in.moveX;
  slotInput.moveY = in.moveY;
  slotInput.kick.Step(f.Tick(), in.kick != 0);
}

inline std::vector<std::unique_ptr<System>> Systems() {
  std::vector<std::unique_ptr<System>> s;
  s.push_back(std::make_unique<DebugCommandSystem>());
  s.push_back(std::make_unique<PlayerConnectionSystem>());
  s.push_back(std::make_unique<PlayerSystem>());
  s.push_back(std::make_unique<MoveSystem>());
  s.push_back(std::make_unique<BallSystem>());
  s.push_back(std::make_unique<ScoreSystem>());
  s.push_back(std::make_unique<TeleportSystem>());
  return s;
}

inline SessionSetup Setup(uint64_t seed = 1, int32_t playerCount = 6) {
  SessionSetup s;
  s.layout = Layout();
  s.systems = Systems();
  s.commands = Commands();
  s.playerCount = playerCount;
  s.inputBytes = sizeof(WireInput);
  s.seed = seed;
  s.setPlayerInput = &SetPlayerInput;
  return s;
}

// A deterministic script of inputs: who runs where and kicks when, per seed.
inline WireInput ScriptedInput(uint64_t seed, int32_t tick, int32_t slot) {
  uint64_t h = (seed * 0x9E3779B97F4A7C15ULL) ^ (static_cast<uint64_t>(tick / 7) * 0xBF58476D1CE4E5B9ULL) ^
               (static_cast<uint64_t>(slot) * 0x94D049BB133111EBULL);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 32;
  WireInput in;
  in.moveX = static_cast<int8_t>(static_cast<int>(h & 0x7F) - 40);  // drifts towards the ball and goal
  in.moveY = static_cast<int8_t>(static_cast<int>((h >> 8) & 0x7F) - 64);
  in.kick = ((h >> 16) & 3) == 0 ? 1 : 0;
  return in;
}

}  // namespace sim::toy
