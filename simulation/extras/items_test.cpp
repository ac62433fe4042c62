/*
 * Runs bricks, bananas and deployables tick by tick and compares what is left: timers, places,
 * existence, and the signals and events raised on the way. A fixture freezes the content and
 * builds a session with the physics ahead of the item systems. Tests place entities inside a tick
 * and mostly raise the touch themselves, with the touched things far apart so that the physics
 * adds no contact; walls and overlapping peels are met for real. The systems run after the test's
 * own step, so the tick that makes an item also gives it its first update.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/physics_system.h"
#include "platform/sim/transform.h"
#include "simulation/character/character_asset.h"
#include "simulation/extras/banana_system.h"
#include "simulation/extras/brick_system.h"
#include "simulation/extras/deployable_system.h"
#include "simulation/extras/extras_test_fixture.h"
#include "simulation/extras/item_test_support.h"
#include "simulation/session/test_assets.h"

namespace ts {
namespace {

using sim::EntityRef;
using sim::FP;
using sim::FPVector2;

using test::At;
using test::kAbility;
using test::kArena;
using test::kBall;
using test::kPlayer;

// Hears what the items raise for other systems.
class ItemWitness : public sim::System, public ISignalOnBallChangeOwner, public ISignalSplatFieldCross {
 public:
  ItemWitness() : System("ItemWitness") {}
  void OnBallChangeOwner(sim::Frame& f, EntityRef ball, EntityRef oldOwner, EntityRef) override {
    // Tick and entities go into the text, such as "t5 drop e3 by e2", so one comparison checks
    // what happened, when and in which order. The new owner is left out, so a handover would read
    // the same as a drop.
    log.push_back("t" + std::to_string(f.Tick()) + " drop e" + std::to_string(ball.index) + " by e" +
                  std::to_string(oldOwner.index));
  }
  void SplatFieldCross(sim::Frame& f, FPVector2 center, int32_t team) override {
    log.push_back("t" + std::to_string(f.Tick()) + " cross " + std::to_string(center.x.AsInt()) + "," +
                  std::to_string(center.y.AsInt()) + " team " + std::to_string(team));
  }
  std::vector<std::string> log;
};

// The three item systems behind the physics, with a character tuning
// (TackleStunTime 2, x 0.5 without the ball), the layers and a jump pad.
struct ItemFixture {
  sim::AssetDB assets;
  sim::AssetRef tuning, pad, endless, brief, mine;
  std::unique_ptr<test::ExtrasHarness> h;
  ItemWitness* witness = nullptr;
  std::vector<std::string> events;
  uint32_t heapAtStart = 0;

  ItemFixture() {
    auto a = test::ValidCharacterAsset();
    a->TackleStunTime = FP::FromInt(2);
    a->TackleStunTimeMultiplierNoBall = sim::fp::Half;
    tuning = assets.Add("characters/items", "ASCharacter", std::move(a));
    test::AddItemLayers(assets);
    auto jumpPad = [&](const char* path, FP lifetime) {
      auto p = std::make_unique<JumpPadDeployableBehaviour>();
      p->Lifetime = lifetime;
      p->characterJumpVelocity = FP::FromInt(10);
      p->characterJumpHeight = FP::FromInt(4);
      p->ballAirVelocity = FP::FromInt(6);
      p->maxBallVelocity = FP::FromInt(3);
      return assets.Add(path, "JumpPadDeployableBehaviour", std::move(p));
    };
    pad = jumpPad("items/pad", FP::FromInt(1));
    // Below zero there is no countdown: Life stays at -1.
    endless = jumpPad("items/endless", FP::FromInt(-1));
    // Zero does not mean endless: the item still becomes Active, and the update of that same tick
    // ends its life.
    brief = jumpPad("items/brief", sim::fp::Zero);
    mine = assets.Add("items/mine", "FieldColorMine", std::make_unique<FieldColorMine>());
    std::string errors;
    for (const sim::AssetError& e : assets.Freeze()) errors += e.Text() + "\n";
    EXPECT_EQ(errors, "");
    std::vector<std::unique_ptr<sim::System>> s;
    s.push_back(std::make_unique<sim::PhysicsSystem2D>());
    s.push_back(std::make_unique<BrickSystem>(assets));
    s.push_back(std::make_unique<BananaSystem>(assets));
    s.push_back(std::make_unique<DeployableSystem>(assets));
    auto w = std::make_unique<ItemWitness>();
    witness = w.get();
    s.push_back(std::move(w));
    h = std::make_unique<test::ExtrasHarness>(MatchFrameOptions{.items = true, .fieldColor = true}, std::move(s));
    // The listeners hold this, so the fixture must stay where it was built. States are logged as
    // numbers: 0 for a new item, 1 Deploying, 2 Active and 5 Destroyed.
    h->Session().Events().Listen<EventOnDeployableStateChanged>([this](const EventOnDeployableStateChanged& e) {
      events.push_back("t" + std::to_string(e.tick) + " state " + std::to_string(static_cast<int>(e.oldState)) + "->" +
                       std::to_string(static_cast<int>(e.newState)));
    });
    h->Session().Events().Listen<EventOnDeployableTriggered>(
        [this](const EventOnDeployableTriggered& e) { events.push_back("t" + std::to_string(e.tick) + " fired"); });
    // Taken in an empty world, so walls and other entities still standing at a later check must
    // use no heap either.
    h->Tick([&](sim::Frame& f) { heapAtStart = f.HeapBytesInUse(); });
  }

  // Items come in as kinematic triggers, characters and balls as dynamic solids and walls as
  // static ones. The collider starts enabled, but a Deployable's state switches it off and on
  // later.
  static sim::PhysicsCollider2D& Collider(sim::Frame& f, EntityRef e, int32_t layer, bool trigger, FP radius,
                                          sim::ColliderKind kind = sim::ColliderKind::Kinematic) {
    sim::PhysicsCollider2D& c = *f.Add<sim::PhysicsCollider2D>(e);
    c.shape = sim::ColliderShape::Circle;
    c.kind = kind;
    c.layer = layer;
    c.isTrigger = trigger ? 1 : 0;
    c.enabled = 1;
    c.radius = radius;
    return c;
  }
  static EntityRef Place(sim::Frame& f, FPVector2 at) {
    const EntityRef e = f.Create();
    f.Add<sim::Transform2D>(e)->position = at;
    f.Add<sim::Transform2DVertical>(e)->height = FP::FromInt(1);
    return e;
  }
  // Team -1 leaves TeamLink off, which is not the same as team 0: the mine test needs a holder
  // without a team.
  EntityRef AddCharacter(sim::Frame& f, FPVector2 at, int32_t team = -1) {
    const EntityRef e = Place(f, at);
    f.Add<Character>(e)->Behaviour = tuning;
    f.Add<Velocity>(e);
    if (team >= 0) *f.Add<TeamLink>(e) = {0, team};
    Collider(f, e, kPlayer, false, sim::fp::Half, sim::ColliderKind::Dynamic);
    return e;
  }
  static EntityRef AddBall(sim::Frame& f, FPVector2 at) {
    const EntityRef e = Place(f, at);
    f.Add<Ball>(e);
    f.Add<Velocity>(e);
    Collider(f, e, kBall, false, sim::fp::Half, sim::ColliderKind::Dynamic);
    return e;
  }
  static EntityRef AddWall(sim::Frame& f, FPVector2 at) {
    const EntityRef e = Place(f, at);
    Collider(f, e, kArena, false, FP::FromInt(1), sim::ColliderKind::Static);
    return e;
  }
  // The speed is the distance over the duration: 40 units in 1 s make two thirds of a unit a tick.
  // Timer is left at 0, the start of the flight.
  static EntityRef AddBrick(sim::Frame& f, EntityRef thrower, FPVector2 from, FPVector2 to, FP duration) {
    const EntityRef e = Place(f, from);
    Brick* b = f.Add<Brick>(e);
    b->Instigator = thrower;
    b->InitialPosition = from;
    b->LastPosition = to;
    b->MovementDuration = duration;
    Collider(f, e, kAbility, true, FP::FromRaw(16384));
    return e;
  }
  // A length of 0 with a duration of 1 raw gives a peel that lies where it is put, since a single
  // tick's 1092 raw is already past the flight. The Lifetime of 100 keeps age out of tests that
  // run for a second or so.
  static EntityRef AddBanana(sim::Frame& f, EntityRef thrower, FPVector2 from, FP length, FP duration) {
    const EntityRef e = Place(f, from);
    Banana* b = f.Add<Banana>(e);
    b->Instigator = thrower;
    b->InitialPosition = from;
    b->length = length;
    b->MovementDuration = duration;
    b->Lifetime = FP::FromInt(100);
    Collider(f, e, kAbility, true, FP::FromRaw(16384));
    return e;
  }
  // Left in its first state: a touch does nothing until ChangeDeployableState makes the item
  // Active.
  EntityRef AddDeployable(sim::Frame& f, sim::AssetRef behaviour, FPVector2 at) {
    const EntityRef e = Place(f, at);
    f.Add<Deployable>(e)->Behaviour = behaviour;
    Collider(f, e, kAbility, true, FP::FromInt(1));
    return e;
  }
  // Raises the signal directly, with no overlap needed, so a test decides the order of touches
  // within a tick.
  static void Touch(sim::Frame& f, EntityRef trigger, EntityRef other) {
    sim::Raise(f, &sim::ISignalOnTriggerEnter2D::OnTriggerEnter2D, sim::TriggerInfo2D{trigger, other});
  }
  bool Exists(EntityRef e) const { return h->Frame().Exists(e); }
  const sim::Frame& F() const { return h->Frame(); }
};

TEST(BrickTest, AHitStunsByTheFlightFlownAndNeverTheThrower) {
  struct Row {
    const char* name;
    int64_t timer;    // of a 1 s flight
    bool byThrower;   // the hit character threw it
    bool turnedBack;  // a shockwave made another its instigator
    int64_t stun;     // the hit character's TackledTimer after, raw; -1: no hit
  };
  // The stun runs from 1 at the start of the flight to 2 at its end. 2 x 0.5 = 1 is the least and
  // the fraction flown comes on top, so halfway gives 32768 + 65536 = 98304 raw, or 1.5.
  const Row rows[] = {
      {"at the end of its flight", 65536, false, false, 65536 + 65536},
      {"at its start", 0, false, false, 65536},
      {"halfway", 32768, false, false, 32768 + 65536},
      {"its own thrower", 65536, true, false, -1},
      {"its first thrower, turned back", 65536, true, true, 65536 + 65536},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ItemFixture t;
    EntityRef thrower, target, brick, ball;
    t.h->Tick([&](sim::Frame& f) {
      thrower = t.AddCharacter(f, At(0, 30));
      target = t.AddCharacter(f, At(30, 30));
      ball = ItemFixture::AddBall(f, At(30, 20));
      f.Get<Character>(target).Ball = ball;
      brick = ItemFixture::AddBrick(f, r.byThrower ? target : thrower, At(5, 5), At(6, 5), FP::FromInt(1));
      // The Instigator at the moment of the hit decides, not who threw first: the target's own
      // brick, turned back under another's name, stuns the target.
      if (r.turnedBack) f.Get<Brick>(brick).Instigator = thrower;
      // Set before the touch, and the touch is raised before the system's update, so the fraction
      // is the row's own, without a tick's 1092 raw on top.
      f.Get<Brick>(brick).Timer = FP::FromRaw(r.timer);
      ItemFixture::Touch(f, brick, target);
    });
    const Character& hit = t.F().Get<Character>(target);
    EXPECT_EQ(hit.TackledTimer.raw, r.stun < 0 ? 0 : r.stun);
    if (r.stun >= 0) {
      EXPECT_THAT(t.witness->log, ::testing::ElementsAre(::testing::HasSubstr("drop e" + std::to_string(ball.index))));
    }
  }
}

TEST(BrickTest, AFlightEndsAtItsEndOrAtAWall) {
  ItemFixture t;
  EntityRef free, walled;
  t.h->Tick([&](sim::Frame& f) {
    // 10 ticks of flight: 10 x 1092 raw reaches the duration only on the 11th tick.
    free = ItemFixture::AddBrick(f, {}, At(5, 5), At(15, 5), FP::FromRaw(10920));
    walled = ItemFixture::AddBrick(f, {}, At(5, 20), At(45, 20), FP::FromInt(1));
    ItemFixture::AddWall(f, At(15, 20));
  });
  // Updates counted from the one of the tick that made them.
  int32_t freeGone = 0, walledGone = 0;
  // Counts from 2, the creating tick having made update 1. A brick that stays leaves its count at
  // 0 and fails the checks below.
  for (int32_t updates = 2; updates <= 40 && (freeGone == 0 || walledGone == 0); ++updates) {
    t.h->Tick();
    if (freeGone == 0 && !t.Exists(free)) freeGone = updates;
    if (walledGone == 0 && !t.Exists(walled)) walledGone = updates;
  }
  // Ten updates bring 10 x 1092 = 10920 raw, equal to the duration, and reaching it is enough to
  // end the flight.
  EXPECT_EQ(freeGone, 10);
  // At 40 units a second the brick's circle reaches the wall (x 14, radius 0.25)
  // at x 13.75: 13 updates (13 x 1092 raw of flight) put it at 13.66, 14 at 14.33.
  EXPECT_EQ(walledGone, 14);
  EXPECT_EQ(t.F().HeapBytesInUse(), t.heapAtStart);
}

TEST(BananaTest, APushedPeelSlowsEveryTickUntilItStops) {
  ItemFixture t;
  EntityRef peel;
  t.h->Tick([&](sim::Frame& f) {
    peel = ItemFixture::AddBanana(f, {}, At(10, 10), {}, FP::FromRaw(1));
    f.Get<Banana>(peel).Timer = FP::FromInt(1);  // landed
    f.Get<Banana>(peel).Velocity = {FP::FromInt(2), {}};
  });
  // That tick's update slid it once already.
  int32_t moves = 1;
  FP lastX = t.F().Get<sim::Transform2D>(peel).position.x;
  for (int32_t i = 0; i < 30; ++i) {
    t.h->Tick();
    const FP x = t.F().Get<sim::Transform2D>(peel).position.x;
    // moves grows just when the place has changed, so the check inside runs once, at the twentieth
    // slide, where about 0.24 of the 2 units a second is left.
    if (x != lastX && ++moves == 20) {
      EXPECT_EQ(t.F().Get<Banana>(peel).Velocity.x.raw, 15757);
    }
    lastX = x;
  }
  // Thirty more ticks have passed but the count stopped at 20: the small speed left is cut to zero
  // instead of fading on.
  EXPECT_EQ(moves, 20);
  EXPECT_EQ(t.F().Get<Banana>(peel).Velocity, FPVector2{});
}

TEST(BananaTest, APeelStopsAtAWallInTheAirAndEndsAtOneWhileSliding) {
  ItemFixture t;
  EntityRef flying, sliding;
  t.h->Tick([&](sim::Frame& f) {
    flying = ItemFixture::AddBanana(f, {}, At(5, 5), FP::FromInt(20), FP::FromInt(1));
    ItemFixture::AddWall(f, At(12, 5));
    sliding = ItemFixture::AddBanana(f, {}, At(5, 25), {}, FP::FromRaw(1));
    f.Get<Banana>(sliding).Timer = FP::FromInt(1);
    f.Get<Banana>(sliding).Velocity = {FP::FromInt(30), {}};
    ItemFixture::AddWall(f, At(12, 25));
  });
  for (int32_t i = 0; i < 60; ++i) t.h->Tick();
  ASSERT_TRUE(t.Exists(flying));
  // It stops at the first place whose look-ahead (one unit on, radius 0.25)
  // touches the wall's rim at x 11, within a tick's flight (1/3) of x 9.75.
  const FP x = t.F().Get<sim::Transform2D>(flying).position.x;
  // 9.75 is the rim at 11 less the look-ahead of 1 and the radius of 0.25. The upper bound adds a
  // tick's flight: 9.75 + 0.333 = 10.083.
  EXPECT_GE(x, FP::FromRaw(9 * 65536 + 49152));
  EXPECT_LT(x, FP::FromRaw(10 * 65536 + 5462));
  // Its Lifetime is 100, so the wall and not age ended it.
  EXPECT_FALSE(t.Exists(sliding));
}

TEST(BananaTest, OverlappingPeelsBothGoAndALifetimeEnds) {
  ItemFixture t;
  EntityRef a, b, old;
  t.h->Tick([&](sim::Frame& f) {
    a = ItemFixture::AddBanana(f, {}, At(10, 10), {}, FP::FromRaw(1));
    // On the same spot as a: whichever peel is updated first, its end must not save the other.
    b = ItemFixture::AddBanana(f, {}, At(10, 10), {}, FP::FromRaw(1));
    old = ItemFixture::AddBanana(f, {}, At(30, 10), {}, FP::FromRaw(1));
    // Less than one tick's 1092 raw, so the first update ends it.
    f.Get<Banana>(old).Lifetime = FP::FromRaw(1000);
  });
  EXPECT_FALSE(t.Exists(a));
  EXPECT_FALSE(t.Exists(b));
  EXPECT_FALSE(t.Exists(old));
  EXPECT_EQ(t.F().HeapBytesInUse(), t.heapAtStart);
}

TEST(BananaTest, WhoTripsOnAPeel) {
  struct Row {
    const char* name;
    bool thrower, landed, ball, heldBall;
    bool peelGone;
    bool dropsBall;
  };
  // The thrower is spared while the peel flies but trips once it has landed, with no drop raised.
  // A loose ball uses the peel up, a held one does not.
  const Row rows[] = {
      {"another character", false, false, false, false, true, true},
      {"the thrower, peel in the air", true, false, false, false, false, false},
      {"the thrower, peel landed", true, true, false, false, true, false},
      {"a loose ball", false, false, true, false, true, false},
      {"a held ball", false, false, true, true, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ItemFixture t;
    EntityRef who, peel, thrower;
    t.h->Tick([&](sim::Frame& f) {
      thrower = t.AddCharacter(f, At(0, 30));
      who = r.thrower ? thrower : r.ball ? ItemFixture::AddBall(f, At(20, 30)) : t.AddCharacter(f, At(30, 30));
      if (r.heldBall) f.Get<Ball>(who).CurrentState = EBallState::Held;
      peel = ItemFixture::AddBanana(f, thrower, At(5, 5), {}, FP::FromInt(1));
      // 65535 raw is one short of the 1 s duration: the last moment in the air.
      f.Get<Banana>(peel).Timer = r.landed ? FP::FromInt(1) : FP::FromRaw(65535);
      ItemFixture::Touch(f, peel, who);
    });
    EXPECT_EQ(!t.Exists(peel), r.peelGone);
    if (!r.ball) {
      // The full 2, whatever the fraction flown, unlike a brick's stun.
      EXPECT_EQ(t.F().Get<Character>(who).TackledTimer, r.peelGone ? FP::FromInt(2) : FP{});
    }
    // Counts signals, not balls: the character of the first row holds none, yet the drop is still
    // raised.
    EXPECT_EQ(t.witness->log.size(), r.dropsBall ? 1u : 0u);
  }
}

TEST(DeployableTest, ATimedItemLivesItsLifetime) {
  struct Row {
    const char* name;
    bool zero;  // else: never ends
  };
  for (const Row& r : {Row{"Lifetime 0", true}, Row{"Lifetime -1", false}}) {
    SCOPED_TRACE(r.name);
    ItemFixture t;
    EntityRef item;
    t.h->Tick([&](sim::Frame& f) {
      item = t.AddDeployable(f, r.zero ? t.brief : t.endless, At(10, 10));
      signals::ChangeDeployableState(f, item, EDeployableState::Deploying);
    });
    // Deploying keeps the collider off, so the physics reports no touch before the item is Active.
    EXPECT_EQ(t.F().Get<sim::PhysicsCollider2D>(item).enabled, 0);
    t.h->Tick([&](sim::Frame& f) { signals::ChangeDeployableState(f, item, EDeployableState::Active); });
    const int32_t active = t.F().Tick();
    EXPECT_EQ(t.F().Get<sim::PhysicsCollider2D>(item).enabled, 1);
    for (int32_t i = 0; i < 200 && t.Exists(item); ++i) t.h->Tick();
    if (r.zero) {
      const auto at = [&](int32_t tick) { return "t" + std::to_string(tick) + " "; };
      // With Lifetime 0 the update of the activating tick already takes the item from Active to
      // state 4, and the next tick destroys it.
      EXPECT_THAT(t.events, ::testing::ElementsAre(at(active - 1) + "state 0->1", at(active) + "state 1->2",
                                                   at(active) + "state 2->4", at(active + 1) + "state 4->5"));
      EXPECT_FALSE(t.Exists(item));
    } else {
      EXPECT_TRUE(t.Exists(item));
      EXPECT_EQ(t.F().Get<Deployable>(item).Life, FP::FromInt(-1));
    }
  }
}

TEST(DeployableTest, AJumpPadLaunchesCharactersAndBalls) {
  ItemFixture t;
  EntityRef padItem, character, ball, idle, stone;
  t.h->Tick([&](sim::Frame& f) {
    padItem = t.AddDeployable(f, t.pad, At(10, 10));
    character = t.AddCharacter(f, At(30, 30));
    ball = ItemFixture::AddBall(f, At(20, 30));
    f.Get<Velocity>(ball).setHorizontalVelocity({FP::FromInt(6), FP::FromInt(8)});
    stone = ItemFixture::Place(f, At(40, 30));
    // Not active yet: nothing.
    idle = t.AddCharacter(f, At(35, 30));
    ItemFixture::Touch(f, padItem, idle);
    signals::ChangeDeployableState(f, padItem, EDeployableState::Active);
    // The state change takes effect at once: the pad that ignored idle a moment ago answers this
    // touch within the same tick.
    ItemFixture::Touch(f, padItem, character);
    ItemFixture::Touch(f, padItem, ball);
    ItemFixture::Touch(f, padItem, stone);
  });
  EXPECT_EQ(t.F().Get<Character>(idle).Gravity, FP{});
  const Character& c = t.F().Get<Character>(character);
  // About 0.01 of a unit off the ground; a ball is raised by just 1 raw.
  EXPECT_EQ(t.F().Get<sim::Transform2DVertical>(character).position.raw, 655);
  // -(10 x 10) / (2 x 4)
  EXPECT_EQ(c.Gravity, FP::FromRaw(-819200));
  EXPECT_EQ(t.F().Get<Velocity>(character).verticalVelocity(), FP::FromInt(10));
  EXPECT_EQ(t.F().Get<sim::Transform2DVertical>(ball).position.raw, 1);
  EXPECT_EQ(t.F().Get<Velocity>(ball).verticalVelocity(), FP::FromInt(6));
  // (6, 8) is 10 long and is cut to 3, about (1.8, 2.4). Rounding may leave it slightly under the
  // limit but not over.
  EXPECT_LE(sim::Length(t.F().Get<Velocity>(ball).horizontalVelocity()), FP::FromInt(3));
  EXPECT_GT(sim::Length(t.F().Get<Velocity>(ball).horizontalVelocity()), FP::FromRaw(3 * 65536 - 100));
  // The character and the ball. idle came before the pad was Active, and stone is neither a
  // Character nor a Ball.
  EXPECT_EQ(std::count(t.events.begin(), t.events.end(), "t" + std::to_string(t.F().Tick()) + " fired"), 2);
}

TEST(DeployableTest, AMineFiresOnceForATeamAndIsGone) {
  struct Row {
    const char* name;
    int32_t characterTeam;  // -1: a ball touches it instead
    int32_t holderTeam;     // the ball's last holder's; -1 none
    bool fires;
  };
  const Row rows[] = {
      {"a blue character", 1, -1, true},
      {"a ball last held by red", -1, 0, true},
      {"a ball last held by a character without a team", -1, -1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ItemFixture t;
    EntityRef m;
    t.h->Tick([&](sim::Frame& f) {
      m = t.AddDeployable(f, t.mine, At(40, 18));
      signals::ChangeDeployableState(f, m, EDeployableState::Active);
    });
    t.events.clear();
    t.h->Tick([&](sim::Frame& f) {
      EntityRef toucher;
      if (r.characterTeam >= 0) {
        toucher = t.AddCharacter(f, At(30, 30), r.characterTeam);
      } else {
        toucher = ItemFixture::AddBall(f, At(20, 30));
        // For a ball it is the last holder's team that counts, even though nobody holds it now.
        f.Get<Ball>(toucher).lastPlayerHeld = t.AddCharacter(f, At(30, 30), r.holderTeam);
      }
      // A second toucher in the same tick finds it spent.
      ItemFixture::Touch(f, m, toucher);
      // A spent mine ignores this touch. A touch without a team does not spend it, so in the last
      // row this character is the one who sets it off.
      ItemFixture::Touch(f, m, t.AddCharacter(f, At(50, 30), 0));
    });
    const std::string tick = "t" + std::to_string(t.F().Tick()) + " ";
    if (r.fires) {
      const int32_t team = r.characterTeam >= 0 ? r.characterTeam : r.holderTeam;
      EXPECT_THAT(t.witness->log, ::testing::ElementsAre(tick + "cross 40,18 team " + std::to_string(team)));
      EXPECT_THAT(t.events, ::testing::ElementsAre(tick + "fired", tick + "state 2->5"));
      EXPECT_FALSE(t.Exists(m));
    } else {
      // The second toucher, a red character, sets it off.
      EXPECT_THAT(t.witness->log, ::testing::ElementsAre(tick + "cross 40,18 team 0"));
    }
  }
}

TEST(DeployableTest, FullSlotsMakeRoomByRemovingTheOldestUntouchedMine) {
  ItemFixture t;
  const sim::ComponentTypeId type = sim::ComponentIdOf<Deployable>();
  // Read from the layout, so the test fills the store whatever its size.
  const int32_t capacity = t.F().Layout().Store(type).capacity;
  auto addMine = [&](sim::Frame& f) {
    const EntityRef m = t.AddDeployable(f, t.mine, At(40, 18));
    signals::ChangeDeployableState(f, m, EDeployableState::Active);
    return m;
  };
  // Two mines on the first tick (the lower index is the older), one more on
  // each later tick, and endless pads in every other slot.
  std::vector<EntityRef> mines;
  t.h->Tick([&](sim::Frame& f) {
    const EntityRef a = addMine(f), b = addMine(f);
    // Sorted because the two share an age and the lower entity goes first; mines then runs from
    // oldest to youngest.
    mines = {std::min(a, b), std::max(a, b)};
  });
  for (int i = 0; i < 3; ++i) t.h->Tick([&](sim::Frame& f) { mines.push_back(addMine(f)); });
  t.h->Tick([&](sim::Frame& f) {
    // Each pad raises the count, which ends the loop. The pads stand 3 units apart, twenty to a
    // row, with a radius of 1, so none overlap.
    for (int32_t i = 0; f.ComponentCount(type) < capacity; ++i) {
      const EntityRef pad = t.AddDeployable(f, t.endless, At(3 * (i % 20) + 1, 3 * (i / 20) + 1));
      signals::ChangeDeployableState(f, pad, EDeployableState::Active);
    }
  });
  t.events.clear();

  // Full: the oldest mine goes at once, with its state change, and the new
  // item fits in the same tick.
  t.h->Tick([&](sim::Frame& f) {
    MakeRoomForDeployable(f, t.assets);
    EXPECT_LT(f.ComponentCount(type), capacity);
    // Takes the freed slot, so the store is full again for the next step.
    EXPECT_NE(f.Add<Deployable>(f.Create()), nullptr);
  });
  EXPECT_THAT(t.events, ::testing::ElementsAre("t" + std::to_string(t.F().Tick()) + " state 2->5"));
  EXPECT_FALSE(t.Exists(mines[0]));
  EXPECT_TRUE(t.Exists(mines[1]));

  // An item destroyed earlier in the tick gives its slot: no mine goes.
  t.events.clear();
  t.h->Tick([&](sim::Frame& f) {
    signals::ChangeDeployableState(f, mines[4], EDeployableState::Destroyed);
    MakeRoomForDeployable(f, t.assets);
    EXPECT_LT(f.ComponentCount(type), capacity);
  });
  // This is the change of mines[4], destroyed by the test itself. Had its slot not counted as free
  // at once, mines[1] would have gone as well.
  EXPECT_EQ(t.events.size(), 1u);
  EXPECT_TRUE(t.Exists(mines[1]));

  // Room in the slots but as many mines as the limit: the oldest left goes.
  t.events.clear();
  t.h->Tick([&](sim::Frame& f) { MakeRoomForDeployable(f, t.assets, 4); });
  EXPECT_EQ(t.events.size(), 0u) << "three mines lie: a fourth fits the limit";
  // Three mines already meet a limit of 3, so one goes and the newcomer makes three again: the
  // limit includes the item about to come.
  t.h->Tick([&](sim::Frame& f) { MakeRoomForDeployable(f, t.assets, 3); });
  EXPECT_EQ(t.events.size(), 1u);
  EXPECT_FALSE(t.Exists(mines[1]));
  EXPECT_TRUE(t.Exists(mines[2]) && t.Exists(mines[3]));
}

}  // namespace
}  // namespace ts
