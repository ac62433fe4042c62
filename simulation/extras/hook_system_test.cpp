/*
 * Follows a hook from throw to pull by ticking a small world. A fixture freezes the content,
 * builds a session from the physics, the hook system and a listener, and adds a thrower. A test
 * changes the world inside a tick, throws, then reads the frame or counts ticks until the hook is
 * gone. Contacts come from the physics for a real wall, or are raised by hand at a chosen point. A
 * test's own step runs before that tick's systems, so a hook has made its first update when the
 * throwing tick returns.
 */
#include "simulation/extras/hook_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/physics_system.h"
#include "platform/sim/platform_prototypes.h"
#include "platform/sim/transform.h"
#include "simulation/session/asset_types.h"
#include "simulation/character/character_asset.h"
#include "simulation/extras/extras_test_fixture.h"
#include "simulation/extras/item_test_support.h"
#include "simulation/events/signals.h"
#include "simulation/session/test_assets.h"

namespace ts {
namespace {

using sim::EntityRef;
using sim::FP;
using sim::FPVector2;

using test::At;
using test::kAbility;
using test::kArena;

// Takes part as a system so that the ball's owner-change signal reaches it, and keeps the signals
// in the order raised. It changes nothing, so drops tells what was raised, not what became of the
// holder.
class DropWitness : public sim::System, public ISignalOnBallChangeOwner {
 public:
  DropWitness() : System("DropWitness") {}
  void OnBallChangeOwner(sim::Frame&, EntityRef ball, EntityRef oldOwner, EntityRef newOwner) override {
    drops.push_back({ball, oldOwner, newOwner});
  }
  struct Drop {
    EntityRef ball, oldOwner, newOwner;
  };
  std::vector<Drop> drops;
};

// A hook of length 10 flown in 1 s with a 30-degree aim, thrown by a red
// character at (10, 10) facing +x, behind the physics.
struct HookFixture {
  // Must stay declared ahead of the harness: members are destroyed in reverse order, and the
  // HookSystem inside the harness keeps a reference to these assets.
  sim::AssetDB assets;
  sim::AssetRef tuning;
  // Owned by the assets; kept here to call ThrowHook directly, without a button.
  AbilityBehaviourHook* hookKind = nullptr;
  std::unique_ptr<test::ExtrasHarness> h;
  DropWitness* witness = nullptr;
  EntityRef thrower;
  uint32_t heapAtStart = 0;

  HookFixture() {
    auto a = test::ValidCharacterAsset();
    // The torn-ball test finds this raw value again in the holder's BallInteractionCooldown.
    a->BallInteractionCooldownTime = FP::FromRaw(40000);
    tuning = assets.Add("characters/hook", "ASCharacter", std::move(a));
    test::AddItemLayers(assets);
    sim::AssetRegistry types;
    RegisterAssetTypes(types);
    auto item = std::make_unique<sim::EntityPrototype>();
    for (const char* name : {"Hook", "Transform2D", "Transform2DVertical"})
      item->components.Put(types.CreateComponentPrototype(name));
    std::unique_ptr<sim::ComponentPrototype> c = types.CreateComponentPrototype("PhysicsCollider2D");
    // A cast to a reference throws on a wrong type instead of giving null. The fields are filled
    // in before the prototype moves into the item.
    auto& collider = dynamic_cast<sim::PhysicsCollider2D_Prototype&>(*c);
    collider.kind = sim::ColliderKind::Kinematic;
    collider.layer = sim::LayerMask::Of(kAbility);
    collider.radius = FP::FromRaw(16384);
    item->components.Put(std::move(c));
    const sim::AssetRef itemRef = assets.Add("items/hook", "EntityPrototype", std::move(item));
    auto kind = std::make_unique<AbilityBehaviourHook>();
    kind->hookPrototype = sim::EntityPrototypeRef{itemRef.id};
    kind->BaseLength = FP::FromInt(10);
    kind->HookMovementDuration = FP::FromInt(1);
    kind->AimAssistMaxAngle = FP::FromInt(30);
    hookKind = kind.get();
    assets.Add("abilities/hook", "AbilityBehaviourHook", std::move(kind));
    std::string errors;
    for (const sim::AssetError& e : assets.Freeze()) errors += e.Text() + "\n";
    EXPECT_EQ(errors, "");

    std::vector<std::unique_ptr<sim::System>> s;
    // Physics goes first: a contact it raises is classified before HookSystem's update of the same
    // tick, so the pull takes its first step there. The wall test's tick count rests on this.
    s.push_back(std::make_unique<sim::PhysicsSystem2D>());
    s.push_back(std::make_unique<HookSystem>(assets));
    auto w = std::make_unique<DropWitness>();
    witness = w.get();
    s.push_back(std::move(w));
    h = std::make_unique<test::ExtrasHarness>(MatchFrameOptions{.hook = true}, std::move(s));
    h->Tick([&](sim::Frame& f) {
      // Read before the thrower exists, so a later comparison also requires that the characters
      // and the ball still standing hold no heap.
      heapAtStart = f.HeapBytesInUse();
      thrower = AddCharacter(f, At(10, 10), 0);
    });
  }

  // Gets no collider, so the physics reports no contact with it; tests raise those through
  // Contact. Characters with the same team number are team-mates.
  EntityRef AddCharacter(sim::Frame& f, FPVector2 at, int32_t team) {
    const EntityRef e = f.Create();
    f.Add<sim::Transform2D>(e)->position = at;
    f.Add<sim::Transform2DVertical>(e)->height = FP::FromInt(2);
    f.Add<Character>(e)->Behaviour = tuning;
    f.Add<Velocity>(e);
    *f.Add<TeamLink>(e) = {0, team};
    return e;
  }
  static EntityRef AddBall(sim::Frame& f, FPVector2 at) {
    const EntityRef e = f.Create();
    f.Add<sim::Transform2D>(e)->position = at;
    f.Add<sim::Transform2DVertical>(e);
    f.Add<Ball>(e);
    // Moving at 5 units a second, the length of (3, 4), so that a catch which zeroes the velocity
    // can be seen.
    f.Add<Velocity>(e)->setHorizontalVelocity(At(3, 4));
    return e;
  }
  // Thrown unaimed (or along `direction`) in the next tick; the hook entity.
  EntityRef Throw(FPVector2 direction = {}) {
    EntityRef hook;
    h->Tick([&](sim::Frame& f) {
      AbilityData data;
      data.instigator = thrower;
      hookKind->ThrowHook(f, assets, data, direction);
      // Keeps the last Hook the filter lists, so the result is certain just while one hook is in
      // flight.
      for (auto [e, component] : f.Filter<Hook>()) {
        (void)component;
        hook = e;
      }
    });
    return hook;
  }
  // Raises the signal without any overlap. The length flown is taken from point, not from where
  // the hook is: (16, 10) counts as 6 units although the hook has barely left (10, 10).
  void Contact(EntityRef hook, EntityRef other, FPVector2 point, bool otherStatic = false) {
    h->Tick([&](sim::Frame& f) {
      sim::CollisionInfo2D info;
      info.entity = hook;
      info.other = other;
      info.otherIsStatic = otherStatic;
      info.contactPoint = point;
      sim::Raise(f, &sim::ISignalOnCollisionEnter2D::OnCollisionEnter2D, info);
    });
  }
  const Hook& HookOf(EntityRef e) const { return h->Frame().Get<Hook>(e); }
  FPVector2 PositionOf(EntityRef e) const { return h->Frame().Get<sim::Transform2D>(e).position; }
  bool Exists(EntityRef e) const { return h->Frame().Exists(e); }
  // Ticks until the entity is gone; the number of them, or -1 after `limit`.
  int32_t TicksUntilGone(EntityRef e, int32_t limit = 200) {
    for (int32_t n = 1; n <= limit; ++n) {
      h->Tick();
      if (!Exists(e)) return n;
    }
    return -1;
  }
};

TEST(HookTest, UnaimedAtAFreeBallItHomesInAndArrivesAtHalfTheFlight) {
  HookFixture t;
  EntityRef ball;
  t.h->Tick([&](sim::Frame& f) { ball = HookFixture::AddBall(f, At(16, 11)); });
  const EntityRef hook = t.Throw();
  const Hook& thrown = t.HookOf(hook);
  EXPECT_EQ(thrown.BestTarget, ball);
  EXPECT_EQ(thrown.Direction, sim::SignedAngleFromX(sim::Normalized(At(6, 1))));
  // The ball moves up; the hook follows it, there once 2t reaches 1.
  t.h->EveryTick([&](sim::Frame& f) { f.Get<sim::Transform2D>(ball).position.y += FP::FromRaw(1000); });
  // Starts at 2 because the throw's tick made the first update. 30 x 1092 = 32760 raw is short of
  // half a second, 32768; 31 x 1092 = 33852 is past it.
  for (int32_t updates = 2; updates <= 31; ++updates) {
    t.h->Tick();
    const bool there = t.PositionOf(hook) == t.PositionOf(ball);
    EXPECT_EQ(there, updates == 31) << updates;  // 31 x 1092 raw is the first past 0.5 s
  }
}

TEST(HookTest, WithNothingInRangeItFliesAlongTheFacingAndEnds) {
  HookFixture t;
  EntityRef opponent;
  t.h->Tick([&](sim::Frame& f) {
    f.Get<sim::Transform2D>(t.thrower).rotation = sim::fp::PiHalf;
    opponent = t.AddCharacter(f, At(10, 15), 1);  // a rival is no hook target
    HookFixture::AddBall(f, At(10, 21));          // out of range
  });
  const EntityRef hook = t.Throw();
  EXPECT_EQ(t.HookOf(hook).BestTarget, EntityRef::None());
  EXPECT_EQ(t.HookOf(hook).Direction, sim::fp::PiHalf);
  // 61 updates in all: 60 x 1092 raw falls just short of 1 s.
  EXPECT_EQ(t.TicksUntilGone(hook), 60);
  EXPECT_EQ(t.h->Frame().HeapBytesInUse(), t.heapAtStart);
}

TEST(HookTest, TheCharacterTargetIsATeamMateAndAGoneTargetLeavesAStraightFlight) {
  HookFixture t;
  EntityRef mate;
  t.h->Tick([&](sim::Frame& f) {
    t.AddCharacter(f, At(15, 10), 1);  // nearer the facing, but a rival
    // Off the facing by about 22 degrees (2 up over 5 along) and 5.4 units away, so inside both
    // the 30 degrees and the length of 10.
    mate = t.AddCharacter(f, At(15, 12), 0);
  });
  const EntityRef hook = t.Throw();
  const Hook thrown = t.HookOf(hook);
  EXPECT_EQ(thrown.BestTarget, mate);
  for (int32_t i = 0; i < 4; ++i) t.h->Tick();
  t.h->Tick([&](sim::Frame& f) { f.Destroy(mate); });
  t.h->Tick();
  // Six updates after the throw tick's: t = 7 x 1092 / 65536 along the throw.
  const FP k = FP::FromRaw(7 * 1092);
  // With no target left, the place is measured on the line fixed at the throw and at single speed,
  // not from where the homing had brought the hook.
  const FPVector2 d = thrown.LastPosition - thrown.InitialPosition;
  const FPVector2 expected = thrown.InitialPosition + FPVector2{d.x * k, d.y * k};
  EXPECT_EQ(t.PositionOf(hook), expected);
}

TEST(HookTest, AWallAtHalfLengthPullsTheThrowerTwoUnitsShortOfTheContact) {
  HookFixture t;
  t.h->Tick([&](sim::Frame& f) {
    const EntityRef wall = f.Create();
    f.Add<sim::Transform2D>(wall)->position = At(16, 10);
    sim::PhysicsCollider2D& c = *f.Add<sim::PhysicsCollider2D>(wall);
    c.shape = sim::ColliderShape::Circle;
    c.kind = sim::ColliderKind::Static;
    c.layer = kArena;
    c.enabled = 1;
    c.radius = FP::FromInt(1);
  });
  const EntityRef hook = t.Throw(At(1, 0));
  int32_t flight = 0;
  while (t.HookOf(hook).TargetMovement.MovementDuration == sim::fp::Zero && flight < 60) {
    t.h->Tick();
    ++flight;
  }
  const Hook caught = t.HookOf(hook);
  EXPECT_FALSE(caught.TargetMovement.TargetIsPulled);
  // About half the length flown, so about 0.25 s of pull (a tick's flight is 1/6 unit).
  EXPECT_GT(caught.TargetMovement.MovementDuration.raw, 16384 - 600);
  // A tick flies 1/60 of the length, 1092 raw, and half of that, 546, goes into the pull: 600
  // covers a contact noticed one tick earlier or later.
  EXPECT_LT(caught.TargetMovement.MovementDuration.raw, 16384 + 600);
  const int32_t pull = t.TicksUntilGone(hook);
  // The contact's own tick ran the first step of the pull.
  EXPECT_EQ(pull + 1, (caught.TargetMovement.MovementDuration.raw + 1091) / 1092);
  EXPECT_EQ(t.PositionOf(t.thrower), caught.LastPosition - At(1, 0));
}

TEST(HookTest, ABallTornFromItsHolderComesBackToTheThrower) {
  HookFixture t;
  EntityRef ball, holder;
  t.h->Tick([&](sim::Frame& f) {
    holder = t.AddCharacter(f, At(16, 10), 1);
    ball = HookFixture::AddBall(f, At(16, 10));
    f.Get<Ball>(ball).playerHeld = holder;
    f.Get<Character>(holder).Ball = ball;
  });
  const EntityRef hook = t.Throw(At(1, 0));
  t.Contact(hook, ball, At(16, 10));
  ASSERT_EQ(t.witness->drops.size(), 1u);
  EXPECT_EQ(t.witness->drops[0].oldOwner, holder);
  EXPECT_EQ(t.h->Frame().Get<Character>(holder).BallInteractionCooldown, FP::FromRaw(40000));
  EXPECT_EQ(t.h->Frame().Get<Velocity>(ball).horizontalVelocity(), FPVector2{});
  const TargetMovement pull = t.HookOf(hook).TargetMovement;
  EXPECT_TRUE(pull.TargetIsPulled);
  EXPECT_EQ(pull.MovementDuration, FP::FromRaw(39321));  // 6 of 10 units, x 1
  const int32_t ticks = t.TicksUntilGone(hook);
  ASSERT_GT(ticks, 0);
  // 39321 raw takes 37 updates, 36 x 1092 = 39312 being short, and the contact's tick made the
  // first.
  EXPECT_LE(ticks, 36);
  EXPECT_LT(sim::Length(t.PositionOf(ball) - t.PositionOf(t.thrower)), FP::FromInt(1) + FP::FromRaw(1));
}

TEST(HookTest, ContactsThatCatchNothingAndTheThrowFromTheAir) {
  HookFixture t;
  EntityRef mate;
  t.h->Tick([&](sim::Frame& f) {
    mate = t.AddCharacter(f, At(30, 30), 0);
    f.Get<sim::Transform2DVertical>(t.thrower).position = FP::FromInt(2);
  });
  const EntityRef hook = t.Throw(At(1, 0));
  EXPECT_EQ(t.HookOf(hook).LastPositionVertical, FP::FromInt(-2));
  // A contact where the flight began is at fraction 0: no pull, it flies on.
  t.Contact(hook, mate, t.HookOf(hook).InitialPosition);
  EXPECT_EQ(t.HookOf(hook).TargetMovement.MovementDuration, sim::fp::Zero);
  // Its own thrower is no catch either.
  t.Contact(hook, t.thrower, At(12, 10));
  EXPECT_EQ(t.HookOf(hook).TargetMovement.MovementDuration, sim::fp::Zero);
  // A wall 6 units out, from the air: 0.6 x 1/3.
  t.Contact(hook, EntityRef::None(), At(16, 10), true);
  EXPECT_EQ(t.HookOf(hook).TargetMovement.MovementDuration, FP::FromRaw(39321) * FP::FromRaw(21845));
  // Read after the contact's tick, hence after the pull's first step: the 5 units a second along
  // +x come later in the pull.
  const FPVector2 before = t.h->Frame().Get<Velocity>(t.thrower).horizontalVelocity();
  ASSERT_GT(t.TicksUntilGone(hook), 0);
  EXPECT_EQ(t.h->Frame().Get<Velocity>(t.thrower).horizontalVelocity(), before + At(5, 0));
}

}  // namespace
}  // namespace ts
