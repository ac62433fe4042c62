/*
 * Runs MatchEventSystem behind ModifierSystem in a test session and checks when match events go on
 * and off, what two of them do to the ball and the characters, and which commands may add one. A
 * test adds its assets, calls Start once, which freezes the database and creates the holder
 * entity, then drives rounds and ticks. Listeners write the notifications to a log that Take
 * empties. Scripts passed to a tick run ahead of the systems, so an update follows in the same
 * tick.
 */
#include "simulation/extras/match_event_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/entity_prototype.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/platform_prototypes.h"
#include "platform/sim/transform.h"
#include "simulation/session/asset_types.h"
#include "simulation/extras/extras_setup.h"
#include "simulation/extras/extras_test_fixture.h"
#include "simulation/extras/modifier_system.h"
#include "simulation/map/prototype_config.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

using sim::EntityRef;
using sim::FP;
using ::testing::ElementsAre;

FP Seconds(int64_t s) { return FP::FromInt(s); }

// A MatchEvents entity with the events named, over ModifierSystem as the
// extras order has them. Round starts are raised by the test.
struct EventsFixture {
  // Declared before the harness so that it is destroyed after it: the MatchEventSystem inside h is
  // built over this database.
  sim::AssetDB assets;
  std::unique_ptr<test::ExtrasHarness> h;
  EntityRef holder;
  std::vector<std::string> log;

  // A plain behaviour with nothing set but its timing. Must come before Start, which freezes the
  // database and builds h.
  sim::AssetRef AddKind(const std::string& path, FP duration, FP cooldown) {
    auto b = std::make_unique<MatchEventBehaviour>();
    b->duration = duration;
    b->cooldown = cooldown;
    return assets.Add(path, "MatchEventBehaviour", std::move(b));
  }

  // The order of kinds becomes the index order that Event(i) reads. This takes one tick, so the
  // first RoundStart falls on tick 2.
  void Start(const std::vector<sim::AssetRef>& kinds) {
    EXPECT_TRUE(assets.Freeze().empty());
    std::vector<std::unique_ptr<sim::System>> s;
    s.push_back(std::make_unique<ModifierSystem>());
    // Runs after ModifierSystem, so a modifier granted by a match event's update is first counted
    // down on the following tick.
    s.push_back(std::make_unique<MatchEventSystem>(assets));
    h = std::make_unique<test::ExtrasHarness>(MatchFrameOptions{.modifiers = true, .matchEvents = true}, std::move(s));
    sim::EventDispatcher& d = h->Session().Events();
    // Holds this, and the listeners copy it, so a started fixture must stay at its address. A line
    // such as "t2 off 123 idle c327680 d0" gives the tick, what happened, the shortened asset id,
    // the state, and the raw cooldown (5 s here) and duration timers.
    auto line = [this](const char* what, const sim::EventBase& e, const MatchEvent& m) {
      log.push_back("t" + std::to_string(e.tick) + " " + what + " " + std::to_string(m.behaviour.id % 1000) +
                    (m.data.isActive ? " active" : " idle") + " c" + std::to_string(m.data.cooldownTimer.raw) + " d" +
                    std::to_string(m.data.durationTimer.raw));
    };
    d.Listen<EventOnMatchEventActivated>([=](const EventOnMatchEventActivated& e) { line("on", e, e.matchEvent); });
    d.Listen<EventOnMatchEventDeactivated>(
        [=](const EventOnMatchEventDeactivated& e) { line("off", e, e.matchEvent); });
    d.Listen<EventOnMatchEventUpdate>([=](const EventOnMatchEventUpdate& e) { line("update", e, e.matchEvent); });
    h->Tick([&](sim::Frame& f) {
      holder = f.Create();
      MatchEvents* m = f.Add<MatchEvents>(holder);
      for (sim::AssetRef kind : kinds) {
        MatchEvent e;
        MatchEventOps::Set(e, kind);
        MatchEventOps::AddMatchEvent(f, *m, e);
      }
    });
  }
  // Raises the signal from the tick's script, so by the time this returns the events have been
  // restarted and also updated once.
  void RoundStart() {
    h->Tick(
        [](sim::Frame& f) { signals::OnGameStateChanged(f, EGameState::MatchStarting, EGameState::RoundStarting); });
  }
  // Returns a copy, which keeps its values while later ticks run. The index must be in the list,
  // as the pointer is dereferenced directly.
  MatchEvent Event(int32_t i) const {
    return *MatchEventOps::GetMatchEvent(h->Frame(), h->Frame().Get<MatchEvents>(holder), i);
  }
  int32_t Tick() const { return h->Frame().Tick(); }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

// The slow event's cooldown is raw 327680; at 1092 a tick it is spent after 301 updates, within
// the 400 run here. Reaching 0 between rounds is not enough, because the next round start first
// deactivates the event, which reloads the cooldown, and only then tries to activate it. The
// second pass covers that case.
TEST(MatchEventTest, OnlyACooldownOfZeroActivatesAtARoundStart) {
  EventsFixture t;
  const sim::AssetRef slow = t.AddKind("events/slow", Seconds(1), Seconds(5));
  const sim::AssetRef ready = t.AddKind("events/ready", Seconds(1), sim::fp::Zero);
  t.Start({slow, ready});
  for (int32_t round = 0; round < 2; ++round) {
    t.RoundStart();
    EXPECT_FALSE(MatchEventOps::IsActive(t.Event(0)));
    EXPECT_TRUE(MatchEventOps::IsActive(t.Event(1)));
    for (int32_t i = 0; i < 400; ++i) t.h->Tick();
    EXPECT_FALSE(MatchEventOps::IsActive(t.Event(1)));
    // Timers stop at 0, not below.
    EXPECT_EQ(t.Event(0).data.cooldownTimer, sim::fp::Zero);
    EXPECT_EQ(t.Event(1).data.durationTimer, sim::fp::Zero);
    EXPECT_FALSE(MatchEventOps::IsActive(t.Event(0)));
  }
}

// Pins the whole sequence of one round start: both events are switched off before either is tried.
// ElementsAre compares the full log, which also shows that Start's own tick raised nothing.
TEST(MatchEventTest, TheRoundStartDeactivatesEveryEventThenTries) {
  EventsFixture t;
  const sim::AssetRef slow = t.AddKind("events/slow", Seconds(1), Seconds(5));
  const sim::AssetRef flash = t.AddKind("events/flash", sim::fp::Zero, sim::fp::Zero);
  t.Start({slow, flash});
  const std::string s = std::to_string(slow.id % 1000), fl = std::to_string(flash.id % 1000);
  t.RoundStart();
  const int32_t start = t.Tick();
  const std::string at = "t" + std::to_string(start) + " ";
  // The never-run event still gets its deactivation, and its cooldown restarts.
  // Duration 0: one update, and off in that update. The round start comes
  // from a system before this one, as the match's flow does, so the update
  // follows in the same tick.
  EXPECT_THAT(t.Take(), ElementsAre(at + "off " + s + " idle c327680 d0", at + "off " + fl + " idle c0 d0",
                                    at + "on " + fl + " active c0 d0", at + "update " + fl + " active c0 d0",
                                    at + "off " + fl + " idle c0 d0"));
  t.h->Tick();
  EXPECT_TRUE(t.Take().empty());
}

// The modifier is given 100 s but the event only 1 s, so its absence at the end comes from the
// event's deactivation and not from the modifier running out.
TEST(MatchEventTest, BeachballResizesTheBallAndRestoresIt) {
  EventsFixture t;
  auto b = std::make_unique<BeachballBehaviour>();
  b->duration = Seconds(1);
  b->cooldown = sim::fp::Zero;
  b->sizeModifier.source =
      ModifierSystem::CreateSource(FP::FromInt(2), Seconds(100), EModifierStackBehaviour::Multiplicative);
  b->BaseBallRadius = FP::FromRaw(32768);
  b->BaseBallHeight = FP::FromInt(1);
  b->BiggerballRadius = FP::FromInt(2);
  b->BiggerballHeight = FP::FromInt(4);
  const sim::AssetRef kind = t.assets.Add("events/beachball", "BeachballBehaviour", std::move(b));
  t.Start({kind});
  EntityRef ball;
  // The ball needs its collider, height and Modifiers before the round start: activation happens
  // within that one tick, and a modifier granted to an entity without Modifiers is ignored.
  t.h->Tick([&](sim::Frame& f) {
    ball = f.Create();
    f.Add<Ball>(ball);
    f.Add<Modifiers>(ball);
    sim::PhysicsCollider2D* c = f.Add<sim::PhysicsCollider2D>(ball);
    c->shape = sim::ColliderShape::Circle;
    c->radius = c->boundingRadius = FP::FromRaw(32768);
    f.Add<sim::Transform2DVertical>(ball)->height = FP::FromInt(1);
  });
  t.RoundStart();
  const sim::Frame& f = t.h->Frame();
  // The size comes from the Biggerball fields, not from the modifier's factor of 2, which would
  // give radius 0.5 x 2 = 1 and height 2.
  EXPECT_EQ(f.Get<sim::PhysicsCollider2D>(ball).radius, FP::FromInt(2));
  EXPECT_EQ(f.Get<sim::PhysicsCollider2D>(ball).boundingRadius, FP::FromInt(2));
  EXPECT_EQ(f.Get<sim::Transform2DVertical>(ball).height, FP::FromInt(4));
  EXPECT_TRUE(TurfstormHelper::TryGetModifier(f, ball, EModifier::BeachBall));
  // 1 s is raw 65536, which takes 61 steps of 1092 to use up.
  for (int32_t i = 0; i < 61; ++i) t.h->Tick();
  EXPECT_EQ(t.h->Frame().Get<sim::PhysicsCollider2D>(ball).radius, FP::FromRaw(32768));
  EXPECT_EQ(t.h->Frame().Get<sim::Transform2DVertical>(ball).height, FP::FromInt(1));
  EXPECT_FALSE(TurfstormHelper::TryGetModifier(t.h->Frame(), ball, EModifier::BeachBall));
}

// Builds a ball prototype of radius 0.5 and height 1, a PrototypeConfig that points to it and a
// beachball event. The height matches in both passes, so the radius decides: raw 32768 is accepted
// and 40000 refused.
TEST(MatchEventTest, BeachballBaseSizeMustBeTheBallPrototypes) {
  for (int64_t baseRadius : {32768, 40000}) {
    SCOPED_TRACE(baseRadius);
    sim::AssetDB assets;
    sim::AssetRegistry types;
    RegisterAssetTypes(types);
    auto ball = std::make_unique<sim::EntityPrototype>();
    std::unique_ptr<sim::ComponentPrototype> collider = types.CreateComponentPrototype("PhysicsCollider2D");
    // The registry hands back the base type. The cast is to a reference, so a wrong type throws
    // instead of giving a null pointer.
    dynamic_cast<sim::PhysicsCollider2D_Prototype&>(*collider).radius = FP::FromRaw(32768);
    ball->components.Put(std::move(collider));
    std::unique_ptr<sim::ComponentPrototype> vertical = types.CreateComponentPrototype("Transform2DVertical");
    dynamic_cast<sim::Transform2DVertical_Prototype&>(*vertical).height = FP::FromInt(1);
    ball->components.Put(std::move(vertical));
    const sim::AssetRef ballRef = assets.Add("prototypes/ball", "EntityPrototype", std::move(ball));
    auto config = std::make_unique<PrototypeConfig>();
    config->ballPrototype = sim::EntityPrototypeRef{ballRef.id};
    assets.Add("prototypes/config", "PrototypeConfig", std::move(config));
    auto b = std::make_unique<BeachballBehaviour>();
    b->BaseBallRadius = FP::FromRaw(baseRadius);
    b->BaseBallHeight = FP::FromInt(1);
    assets.Add("events/beachball", "BeachballBehaviour", std::move(b));
    bool refused = false;
    // Only errors on this field count; others drawn by these sparse assets would not affect the
    // result.
    for (const sim::AssetError& e : assets.Validate()) refused |= e.field.find("BaseBallRadius") != std::string::npos;
    EXPECT_EQ(refused, baseRadius != 32768);
  }
}

// One update visits the characters in creation order. c[1] is given the event's modifier; c[2]
// already has a movement source, which ends the pass. c[3] tells stopping apart from merely
// skipping c[2]: it could take the modifier but gets nothing.
TEST(MatchEventTest, TheSpeedTopUpStopsAtTheFirstCharacterWithAMovementModifier) {
  EventsFixture t;
  auto b = std::make_unique<IncreaseSpeedBehaviour>();
  b->duration = Seconds(10);
  b->cooldown = sim::fp::Zero;
  b->speedModifier.source = ModifierSystem::CreateSource(FP::FromInt(3), Seconds(1), EModifierStackBehaviour::Additive);
  const sim::AssetRef kind = t.assets.Add("events/speed", "IncreaseSpeedBehaviour", std::move(b));
  t.Start({kind});
  EntityRef c[4];
  t.h->Tick([&](sim::Frame& f) {
    for (EntityRef& e : c) {
      e = f.Create();
      f.Add<Character>(e);
    }
    // c[0] has no Modifiers and is skipped; c[2] has a movement source already.
    for (int i = 1; i < 4; ++i) f.Add<Modifiers>(c[i]);
  });
  t.h->Tick([&](sim::Frame& f) {
    ModifierSystem::AddSource(f, c[2], EModifier::MovementSpeed, EModifierSource::Frost, FP::FromRaw(32768),
                              Seconds(100), EModifierStackBehaviour::Multiplicative);
    // The event's own activation, outside a round start, then one update.
    MatchEvent* e = MatchEventOps::GetMatchEvent(f, f.Get<MatchEvents>(t.holder), 0);
    e->data.isActive = true;
    // Set along with the flag, since an active event whose timer is 0 goes off in its first
    // update.
    e->data.durationTimer = Seconds(10);
  });
  const sim::Frame& f = t.h->Frame();
  // Lists the sources feeding an entity's movement speed, and nothing when the kind has no entry.
  // It reads Modifiers directly, so c[0], which has none, is not asked.
  auto sources = [&](EntityRef e) {
    std::vector<int32_t> out;
    const Modifier* m = ModifiersOps::TryGetModifier(f, f.Get<Modifiers>(e), EModifier::MovementSpeed);
    if (m != nullptr)
      for (auto [source, data] : f.Dictionary(m->sourcesRef)) {
        (void)data;
        out.push_back(static_cast<int32_t>(source));
      }
    return out;
  };
  EXPECT_THAT(sources(c[1]), ElementsAre(static_cast<int32_t>(EModifierSource::Adrenaline)));
  EXPECT_THAT(sources(c[2]), ElementsAre(static_cast<int32_t>(EModifierSource::Frost)));
  EXPECT_TRUE(sources(c[3]).empty());
}

// Each row breaks at most one condition and starts from a list of one event, so a count of 2 means
// the command was applied and 1 that it was dropped.
TEST(MatchEventTest, CommandSetMatchEventIsAppliedOnlyWhenItAllChecksOut) {
  struct Row {
    const char* name;
    bool connected;
    bool toHolder;      // else to an entity without MatchEvents
    int32_t behaviour;  // 0 new kind, 1 the kind listed, 2 a non-event asset, 3 none
    int32_t count;
  };
  const Row rows[] = {
      {"a new kind", true, true, 0, 2},
      {"a kind already listed", true, true, 1, 1},
      {"a sender not connected", false, true, 0, 1},
      {"an entity without MatchEvents", true, false, 0, 1},
      {"not a match-event behaviour", true, true, 2, 1},
      {"no asset", true, true, 3, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EventsFixture t;
    const sim::AssetRef listed = t.AddKind("events/listed", Seconds(1), Seconds(5));
    const sim::AssetRef fresh = t.AddKind("events/fresh", Seconds(1), Seconds(5));
    const sim::AssetRef other =
        t.assets.Add("events/definition", "MatchEventDefinition", std::make_unique<MatchEventDefinition>());
    t.Start({listed});
    // A second instance beside the session's own, called directly so that no command has to be
    // sent. The outcome is read from the frame, which both work on.
    const MatchEventSystem system(t.assets);
    t.h->Tick([&](sim::Frame& f) {
      f.SetPlayerConnected(2, r.connected);
      const sim::AssetRef refs[] = {fresh, listed, other, sim::AssetRef{}};
      const CommandSetMatchEvent command{r.toHolder ? t.holder : f.Create(), refs[r.behaviour]};
      system.ApplySetMatchEvent(f, 2, command);
    });
    const MatchEvents& m = t.h->Frame().Get<MatchEvents>(t.holder);
    // Ends the whole test on a mismatch, before Event(1) could be asked for an event that is not
    // there.
    ASSERT_EQ(MatchEventOps::GetMatchEventCount(t.h->Frame(), m), r.count);
    if (r.count == 2) {
      const MatchEvent added = t.Event(1);
      EXPECT_EQ(added.behaviour, fresh);
      EXPECT_FALSE(added.data.isActive);
      // The kind's cooldown is 5 s, yet the new entry starts at 0: adding an event does not load
      // the timer, a deactivation does.
      EXPECT_EQ(added.data.cooldownTimer, sim::fp::Zero);
    }
  }
}

// The id must not depend on which other extras are enabled: it is 14 with or without abilities,
// and 0 when match events are off and the kind is not registered.
TEST(MatchEventTest, CommandSetMatchEventIsId14AndReadsWholeOrNotAtAll) {
  auto idOf = [](const MatchFrameOptions& o) {
    sim::CommandRegistry r;
    RegisterCommands(r);
    for (const CommandPrototype& p : CreateExtraCommands(o)) p.registerKind(r);
    return r.IdOf<CommandSetMatchEvent>();
  };
  EXPECT_EQ(idOf({}), 0);
  EXPECT_EQ(idOf({.abilities = true}), 0);
  EXPECT_EQ(idOf({.matchEvents = true}), 14);
  EXPECT_EQ(idOf({.abilities = true, .matchEvents = true}), 14);

  // A whole record reads back; a torn one is refused whole.
  sim::CommandRegistry r;
  RegisterCommands(r);
  for (const CommandPrototype& p : CreateExtraCommands({.matchEvents = true})) p.registerKind(r);
  const CommandSetMatchEvent sent{{7, 3}, sim::AssetRefFromPath("extras/events/speed")};
  std::vector<uint8_t> wire;
  ASSERT_TRUE(sim::EncodeCommand(r, sent, wire).ok());
  sim::CommandSlot slot;
  ASSERT_TRUE(sim::DecodeCommand(r, wire, sim::CommandSource::Peer, slot).ok());
  ASSERT_NE(slot.As<CommandSetMatchEvent>(r), nullptr);
  EXPECT_EQ(*slot.As<CommandSetMatchEvent>(r), sent);
  sim::CommandSlot untouched;
  // Without its last three bytes the command is still recognised but its fields are incomplete,
  // and the slot must stay empty rather than hold half a command.
  const std::vector<uint8_t> torn(wire.begin(), wire.end() - 3);
  EXPECT_EQ(sim::DecodeCommand(r, torn, sim::CommandSource::Peer, untouched).error, sim::CommandError::BadFields);
  EXPECT_TRUE(untouched.Empty());
}

}  // namespace
}  // namespace ts
