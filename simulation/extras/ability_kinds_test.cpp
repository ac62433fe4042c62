/*
 * Tests each ability kind against authored assets in a small world. KindBench puts a kind into a
 * slot of one character and steps it itself: Press tries the activation and then updates the slot
 * in one tick, while Hold and Release only update it. The checks read the components left in the
 * frame or the notes the world recorded. The user stands at the origin, so a target's position is
 * its direction as well.
 */
#include "simulation/extras/ability_kinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulation/extras/extras_world_fixture.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

FP Int(int v) { return FP::FromInt(v); }
FPVector2 At(int x, int y) { return {Int(x), Int(y)}; }

// One character's slot 0 driven tick by tick with a direction and the button.
struct KindBench {
  test::ExtrasWorld w;
  sim::EntityRef user;
  bool lastActivation = false;

  explicit KindBench(test::ExtrasWorldOptions o = {}, test::CharacterSpec spec = {}) : w(Undriven(std::move(o))) {
    user = w.AddCharacter(spec, [](sim::Frame& f, sim::EntityRef e) { f.Add<Abilities>(e); });
  }
  // Static, because it runs in the initialiser of w, before the bench is complete. It turns the
  // driver off so that the slots move only by the bench's own calls.
  static test::ExtrasWorldOptions Undriven(test::ExtrasWorldOptions o) {
    o.driver = false;
    return o;
  }
  Ability& Slot(sim::Frame& f, int32_t i = 0) const { return f.Get<Abilities>(user).abilities[i]; }
  // Puts the kind into the slot and presses the button: activation, then the slot's update.
  void Press(const char* kind, FPVector2 direction = {}, int32_t slot = 0) {
    w.Tick([&](sim::Frame& f) {
      Ability& a = Slot(f, slot);
      // Set zeroes the slot's state, so it runs only when the kind changes. A repeated Press of
      // the same kind therefore meets the active flag and cooldown the first one left, which the
      // tests of refused presses need.
      if (a.behaviour != sim::AssetRefFromPath(kind)) AbilityOps::Set(a, slot, sim::AssetRefFromPath(kind));
      const sim::Button down = sim::Button::FromDown(true);
      lastActivation = AbilitySystem::TryActivateAbility(f, a, user, sim::EntityRef::None(), direction, down);
      AbilitySystem::UpdateAbility(f, a, direction, down);
    });
  }
  void Hold(FPVector2 direction = {}) { Step(direction, true); }
  void Release(FPVector2 direction = {}) { Step(direction, false); }
  void Step(FPVector2 direction, bool down) {
    w.Tick([&](sim::Frame& f) { AbilitySystem::UpdateAbility(f, Slot(f), direction, sim::Button::FromDown(down)); });
  }
  sim::EntityRef Rival(FPVector2 at, std::function<void(sim::Frame&, sim::EntityRef)> setup = {}) {
    return w.AddCharacter({.position = at, .team = 1}, setup);
  }
  sim::EntityRef Mate(FPVector2 at) { return w.AddCharacter({.position = at, .team = 0}); }
  template <class T>
  sim::EntityRef Only() const {
    // With no match the result is an invalid reference, which the brick test uses to show that
    // nothing was thrown yet. A second match fails the test.
    sim::EntityRef found;
    for (auto [e, item] : w.F().Filter<T>()) {
      (void)item;
      EXPECT_FALSE(found.IsValid()) << "more than one";
      found = e;
    }
    return found;
  }
};

TEST(AbilityKindsTest, TheWallJumpNeverActivates) {
  KindBench b;
  for (int i = 0; i < 3; ++i) {
    b.Press("extras/abilities/wall_jump");
    EXPECT_FALSE(b.lastActivation);
  }
  EXPECT_FALSE(b.w.Get<Abilities>(b.user).abilities[0].data.isActive);
}

TEST(AbilityKindsTest, TheAdrenalineShotAddsItsSourceAndASecondShotReplacesIt) {
  KindBench b({}, {});
  b.w.Tick([&](sim::Frame& f) { f.Add<Modifiers>(b.user); });
  const auto& shot = b.w.Asset<AbilityAdrenalineShot>("extras/abilities/adrenaline");
  b.Press("extras/abilities/adrenaline");
  ASSERT_TRUE(b.lastActivation);
  b.w.Ticks(30);
  // The second shot goes into slot 1, which has its own state, so neither the active time nor the
  // cooldown of slot 0 can refuse it.
  b.Press("extras/abilities/adrenaline", {}, 1);
  ASSERT_TRUE(b.lastActivation);
  const sim::Frame& f = b.w.F();
  const FP walk = Int(6);
  EXPECT_EQ(TurfstormHelper::ApplyModifier(f, b.user, EModifier::MovementSpeed, walk), walk + shot.SpeedIncrease);
  const Modifier* speed = ModifiersOps::TryGetModifier(f, f.Get<Modifiers>(b.user), EModifier::MovementSpeed);
  ASSERT_NE(speed, nullptr);
  const ModifierSource* source = f.Dictionary(speed->sourcesRef).TryGet(EModifierSource::Adrenaline);
  ASSERT_NE(source, nullptr);
  // Only the tick of the second shot has been counted off, 1092 raw or about 1/60 s. Had the first
  // shot's time run on, 1 + 30 + 1 = 32 such steps would be gone.
  EXPECT_EQ(source->duration, shot.BuffDuration - FP::FromRaw(1092)) << "restarted by the second shot";
}

TEST(AbilityKindsTest, ABrickFliesAlongTheFacingOrLeadsTheBestRivalInReach) {
  // Copied by value, because the bench that owns the asset is a temporary and dies at the end of
  // this statement.
  const FP reach = KindBench().w.Asset<AbilityBehaviourBrick>("extras/abilities/brick").Baselength;
  struct Case {
    const char* what;
    std::function<sim::EntityRef(KindBench&)> place;  // the expected target; none: along the facing
    FPVector2 direction = {};
  };
  // No case sets a direction, so each throw is left to the aim assist. The user faces along +x,
  // and a case that returns None expects angle 0.
  const Case cases[] = {
      {"no candidate: along the facing", [](KindBench& b) {
         b.Rival(At(-5, 0));  // behind
         return sim::EntityRef::None();
       }},
      {"a rival exactly at the throw's length",
       [&](KindBench& b) { return b.Rival({reach, sim::fp::Zero}); }},
      {"a rival just beyond it", [&](KindBench& b) {
         // One raw step, 1/65536, past the reach: together with the case before it this fixes the
         // limit as inclusive.
         b.Rival({reach + FP::FromRaw(1), sim::fp::Zero});
         return sim::EntityRef::None();
       }},
      {"two at the same angle: the first in entity order", [](KindBench& b) {
         // (6, 2) and (6, -2) are both about 18.4 degrees off the facing, so a later candidate
         // must be strictly better to win.
         const sim::EntityRef first = b.Rival(At(6, 2));
         b.Rival(At(6, -2));
         return first;
       }},
      {"team-mates are skipped", [](KindBench& b) {
         b.Mate(At(5, 0));
         return b.Rival(At(6, 2));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KindBench b({}, {.rotation = sim::fp::Zero});
    const sim::EntityRef target = c.place(b);
    b.Press("extras/abilities/brick", c.direction);
    EXPECT_FALSE(b.Only<Brick>().IsValid()) << "not thrown while held";
    b.Release(c.direction);
    const sim::EntityRef e = b.Only<Brick>();
    ASSERT_TRUE(e.IsValid());
    const Brick& thrown = b.w.Get<Brick>(e);
    EXPECT_FALSE(b.w.Get<Abilities>(b.user).abilities[0].data.isActive);
    EXPECT_EQ(thrown.Instigator, b.user);
    EXPECT_EQ(thrown.length, reach);
    EXPECT_EQ(thrown.InitialPosition, FPVector2{});
    const FP expected = target.IsValid() ? sim::SignedAngleFromX(b.w.Get<sim::Transform2D>(target).position) : FP{};
    EXPECT_EQ(thrown.Direction, expected);
    // The end point lies at the full throw length even when the target stands nearer.
    EXPECT_EQ(thrown.LastPosition, sim::FromAngle(thrown.Direction) * reach);
  }
}

TEST(AbilityKindsTest, ABrickLeadsARivalByWhereItIsHeading) {
  // The same rival, still and then running towards +y: the throw turns with it.
  FP still, running;
  for (FP* angle : {&still, &running}) {
    KindBench b;
    const sim::EntityRef rival = b.Rival(At(8, 0), [&](sim::Frame& f, sim::EntityRef e) {
      // The lead is taken from VelocityAverage. Heading to +y from (8, 0) puts the meeting point
      // above the x axis, so the angle must be more than 0.
      if (angle == &running) f.Get<Character>(e).VelocityAverage = At(0, 5);
    });
    (void)rival;
    b.Press("extras/abilities/brick");
    b.Release();
    *angle = b.w.Get<Brick>(b.Only<Brick>()).Direction;
  }
  EXPECT_EQ(still, sim::fp::Zero);
  EXPECT_GT(running, sim::fp::Zero);
}

TEST(AbilityKindsTest, ABananaIsThrownAlongTheInputOrDroppedBehind) {
  for (const FPVector2 direction : {FPVector2{}, At(0, 1)}) {
    KindBench b({}, {.rotation = FP::FromRaw(51471)});  // a quarter turn
    b.Press("extras/abilities/banana", direction);
    b.Release(direction);
    const Banana& banana = b.w.Get<Banana>(b.Only<Banana>());
    // Dropped means facing plus Pi, and the sum is compared as it is: here it is more than Pi and
    // is not wrapped into a signed range. The input (0, 1) gives half of Pi whatever the facing.
    const FP expected = direction == FPVector2{} ? FP::FromRaw(51471) + sim::fp::Pi : sim::SignedAngleFromX(direction);
    EXPECT_EQ(banana.Direction, expected);
    EXPECT_EQ(banana.Instigator, b.user);
    EXPECT_EQ(banana.Lifetime, b.w.Asset<AbilityBehaviourBanana>("extras/abilities/banana").Lifetime);
  }
}

TEST(AbilityKindsTest, AShockwavePushesEveryoneFreeBallsAndItemsAndTurnsRivalsBricksBack) {
  KindBench b;
  const auto& wave = b.w.Asset<AbilityBehaviourShockwave>("extras/abilities/shockwave");
  const sim::EntityRef mate = b.Mate(At(2, 0));
  // Exactly on the radius: still hit, but the falloff is 1 - 1 = 0, so the knockback expected
  // below has no push, while stun time and friction are unscaled.
  const sim::EntityRef rim = b.Rival({wave.Radius, sim::fp::Zero});
  const sim::EntityRef rival = b.Rival(At(-20, 0));
  const sim::EntityRef free = b.w.AddBall(At(0, 1), EBallState::Idle);
  const sim::EntityRef held = b.w.AddBall(At(0, -1), EBallState::Held);
  sim::EntityRef banana, theirs, ours;
  b.w.Tick([&](sim::Frame& f) {
    auto item = [&](FPVector2 at) {
      const sim::EntityRef e = f.Create();
      f.Add<sim::Transform2D>(e, sim::Transform2D{at, {}});
      f.Add<sim::Transform2DVertical>(e, sim::Transform2DVertical{{}, sim::fp::One});
      f.Add<sim::PhysicsCollider2D>(e, b.w.Collider("Ability"));
      return e;
    };
    banana = item(At(-1, 0));
    f.Add<Banana>(banana);
    theirs = item(At(0, 2));
    f.Add<Brick>(theirs)->Instigator = rival;
    ours = item(At(0, -2));
    f.Add<Brick>(ours)->Instigator = b.user;
  });
  b.w.Notes().clear();
  b.Press("extras/abilities/shockwave");
  ASSERT_TRUE(b.lastActivation);

  // The push shrinks linearly with distance. With a radius of 4, for instance, the mate at
  // distance 2 would get 1 - 2/4 = half of Strength. The exact list also shows that one Press
  // knocks each character back once, not on activation and update both.
  const FP falloff = sim::fp::One - Int(2) / wave.Radius;
  EXPECT_THAT(b.w.Notes(),
              ElementsAre("Knockback " + test::Who(b.user) + "->" + test::Who(mate) + " " +
                              test::Raw(FPVector2{falloff * wave.Strength, {}}) + " " + test::Raw(wave.StunTime) + " " +
                              test::Raw(wave.Friction),
                          "Knockback " + test::Who(b.user) + "->" + test::Who(rim) + " (0,0) " +
                              test::Raw(wave.StunTime) + " " + test::Raw(wave.Friction)));
  const sim::Frame& f = b.w.F();
  EXPECT_EQ(f.Get<Velocity>(held).horizontalVelocity(), FPVector2{});
  EXPECT_GT(f.Get<Velocity>(free).horizontalVelocity().y, sim::fp::Zero);
  EXPECT_LT(f.Get<Banana>(banana).Velocity.x, sim::fp::Zero);
  const Brick& back = f.Get<Brick>(theirs);
  EXPECT_EQ(back.Instigator, b.user);
  EXPECT_EQ(back.InitialPosition, At(0, 2));
  EXPECT_EQ(back.LastPosition, At(-20, 0));
  EXPECT_EQ(f.Get<Brick>(ours).LastPosition, FPVector2{}) << "its own brick flies on";
}

TEST(AbilityKindsTest, AFrostBeamReachesTheLastHitAndFrostsEveryoneInItButTheUser) {
  KindBench b;
  const auto& beam = b.w.Asset<AbilityFrostBeam>("extras/abilities/frost_beam");
  const sim::EntityRef near = b.Mate(At(4, 0));
  const sim::EntityRef far = b.Rival(At(8, 0));  // the last line hit: the beam is 7.5 long
  const sim::EntityRef behind = b.Rival(At(-4, 0));  // within half a beam behind
  b.Rival(At(-5, 0));                                 // beyond it
  b.Rival(At(0, 3));                                  // beside the beam
  // The two balls mirror each other across the beam with the same velocity, so the held state
  // alone accounts for the different outcome.
  const sim::EntityRef rolling = b.w.AddBall(At(6, 1), EBallState::Idle, At(2, 0));
  const sim::EntityRef held = b.w.AddBall(At(6, -1), EBallState::Held, At(2, 0));
  b.w.Notes().clear();
  b.Press("extras/abilities/frost_beam");
  ASSERT_TRUE(b.lastActivation);
  // The order near, far, behind means the box's centre is ahead of the user: 8 is closer than -4
  // only to a point beyond x = 2.
  const std::string frost = " 0/4 v" + test::Raw(beam.frostModifier.value) + " d" + test::Raw(beam.frostModifier.duration);
  // In the overlap's order: by distance from the box's centre.
  EXPECT_THAT(b.w.Notes(), ElementsAre("AddModifier " + test::Who(near) + frost, "AddModifier " + test::Who(far) + frost,
                                       "AddModifier " + test::Who(behind) + frost));
  EXPECT_EQ(b.w.Get<Velocity>(rolling).horizontalVelocity().x, Int(2) * beam.FrostedBallFriction);
  EXPECT_EQ(b.w.Get<Velocity>(held).horizontalVelocity().x, Int(2));
}

TEST(AbilityKindsTest, ADeployableFollowsTheAimWhileHeldAndIsSetDownOnRelease) {
  KindBench b;
  const FP distance = b.w.Asset<AbilityDeployable>("extras/abilities/deployable").spawnDistance;
  b.Press("extras/abilities/deployable", At(0, 1));
  const sim::EntityRef placed = b.Only<Deployable>();
  ASSERT_TRUE(placed.IsValid());
  EXPECT_EQ(b.w.Get<Abilities>(b.user).abilities[0].data.target, placed);
  EXPECT_EQ(b.w.Get<sim::Transform2D>(placed).position, (FPVector2{{}, distance}));
  b.Hold(At(1, 0));
  EXPECT_EQ(b.w.Get<sim::Transform2D>(placed).position, (FPVector2{distance, {}}));
  EXPECT_EQ(b.w.Get<sim::Transform2D>(placed).rotation, sim::fp::Zero);
  // A second press while it is carried changes nothing.
  b.Press("extras/abilities/deployable", At(1, 0));
  EXPECT_FALSE(b.lastActivation);
  // The slot is still active, so the activation is refused and the target of None passed with it
  // is not stored. The update in the same Press goes on carrying the item.
  EXPECT_EQ(b.w.Get<Abilities>(b.user).abilities[0].data.target, placed);
  // The aim turns with the release, yet the item stays: the update that sees the button up ends
  // the ability without carrying.
  b.Release(At(-1, 0));
  EXPECT_EQ(b.w.Get<sim::Transform2D>(placed).position, (FPVector2{distance, {}})) << "set down where it was";
  EXPECT_THAT(b.w.Notes(), ElementsAre("Deployable " + test::Who(placed) + " 1", "Deployable " + test::Who(placed) + " 2"));
}

TEST(AbilityKindsTest, APunchHitsRivalsInItsConeEdgeIncludedAndDamagesThem) {
  test::ExtrasWorldOptions o;
  o.edit = [](sim::AssetDB& db) {
    // Set to 90 degrees, before the world is built, so that a rival at the whole coordinates (0,
    // 1) is exactly on the edge.
    db.EditAsset<AbilityPunch>(sim::AssetRefFromPath("extras/abilities/punch"))->maxPunchAngle = Int(90);
  };
  KindBench b(o);
  const auto& punch = b.w.Asset<AbilityPunch>("extras/abilities/punch");
  const auto withHealth = [](sim::Frame& f, sim::EntityRef e) { *f.Add<Health>(e) = Health{Int(100), Int(100)}; };
  const sim::EntityRef edge = b.Rival(At(0, 1), withHealth);  // exactly 90 degrees off the facing
  // A raw 6553 is about 0.1, which puts this rival near 95.7 degrees; the list of a single
  // knockback below proves it was missed.
  b.Rival({-FP::FromRaw(6553), Int(1)});                      // just past it
  b.Mate(At(1, 0));
  const sim::EntityRef ball = b.w.AddBall(At(30, 0), EBallState::Held);

  b.w.Tick([&](sim::Frame& f) { f.Get<Character>(b.user).Ball = ball; });
  b.Press("extras/abilities/punch");
  EXPECT_FALSE(b.lastActivation) << "refused while holding the ball";
  b.w.Tick([&](sim::Frame& f) { f.Get<Character>(b.user).Ball = sim::EntityRef::None(); });
  b.w.Notes().clear();
  b.Press("extras/abilities/punch");
  ASSERT_TRUE(b.lastActivation);
  // The knockback points from the user to the target, here (0, 1) times the strength. The update
  // in the same Press adds no second hit.
  EXPECT_THAT(b.w.Notes(), ElementsAre("Knockback " + test::Who(b.user) + "->" + test::Who(edge) + " " +
                                       test::Raw(FPVector2{{}, punch.knockbackStrength}) + " " +
                                       test::Raw(punch.knockbackDuration) + " " + test::Raw(punch.knockbackFriction)));
  EXPECT_EQ(b.w.Get<Health>(edge).health, Int(100) - punch.damage);
}

}  // namespace
}  // namespace ts
