// SeparationSystem: the push between overlapping characters, by distance,
// state and height, from the positions the slots held when it began.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "simulation/character/contact_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using sim::operator""_fp;
using test::ContactBench;

constexpr FP dt = sim::kTickLength;
constexpr FP kHeight = FP::FromRaw(117964);  // 1.8, the bench characters' height

// Runs one separation update inside the next tick, after `setup`, and hands
// the frame to `check`: nothing else moves the characters in between.
void Separate(ContactBench& b, const std::function<void(sim::Frame&)>& setup,
              const std::function<void(sim::Frame&)>& check) {
  b.Tick([&](sim::Frame& f) {
    setup(f);
    SeparationSystem separation;
    separation.Update(f);
    check(f);
  });
}

// The pushed character (team 0, slot 0) at the origin and another in team
// 1's slot 0; where the pushed one ends after one update.
struct Pair {
  ContactBench b;
  sim::EntityRef self, other;
  Pair() {
    self = b.Add({.collider = false}, 0);
    other = b.Add({.position = {-10_fp, 10_fp}, .team = 1, .collider = false}, 0);
  }
  // The other spans the same 0 to 1.8 unless told.
  FPVector2 Push(FPVector2 otherAt) { return Push(otherAt, sim::fp::Zero, kHeight); }
  FPVector2 Push(FPVector2 otherAt, FP otherBottom, FP otherHeight) {
    FPVector2 at;
    Separate(
        b,
        [&](sim::Frame& f) {
          f.Get<sim::Transform2D>(self).position = {};
          f.Get<sim::Transform2D>(other).position = otherAt;
          f.Get<sim::Transform2DVertical>(other) = {otherBottom, otherHeight};
        },
        [&](sim::Frame& f) { at = f.Get<sim::Transform2D>(self).position; });
    return at;
  }
};

TEST(Separation, ThePushGrowsAsTheDistanceShrinksUpToADivisorOfHalf) {
  struct Case {
    const char* name;
    FPVector2 other;
    FP speed;  // units per second away from the other along -x; 0: none
  };
  const Case cases[] = {
      {"d^2 1.0", {1_fp, 0_fp}, 3_fp},
      {"d^2 0.25: the divisor is held at 0.5", {0.5_fp, 0_fp}, 6_fp},
      {"d^2 0.0625: still 6", {0.25_fp, 0_fp}, 6_fp},
      {"on the same spot: no direction, no push", {0_fp, 0_fp}, 0_fp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pair p;
    EXPECT_EQ(p.Push(c.other), (FPVector2{-c.speed, 0_fp}) * dt);
  }
  // The range ends at d^2 1.5 exactly (1 + raw 46341 squared: 65536 + 32768).
  Pair p;
  EXPECT_EQ(p.Push({1_fp, FP::FromRaw(46341)}), FPVector2::Zero());
  EXPECT_NE(p.Push({1_fp, FP::FromRaw(46340)}), FPVector2::Zero());
}

TEST(Separation, OnlyStandingDribblingDodgingKnockedBackOrExhaustedCharactersArePushed) {
  struct Case {
    ECharacterState state;
    bool pushed;
  };
  const Case cases[] = {
      {ECharacterState::SeekBall, true},    {ECharacterState::HoldBall, true},
      {ECharacterState::Dodging, true},     {ECharacterState::Knockbacked, true},
      {ECharacterState::Exhausted, true},   {ECharacterState::Sprinting, false},
      {ECharacterState::TackleBall, false}, {ECharacterState::Tackled, false},
      {ECharacterState::Kicking, false},    {ECharacterState::Idle, false},
      {ECharacterState::Dead, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(test::StateName(c.state));
    Pair p;
    Separate(
        p.b,
        [&](sim::Frame& f) {
          f.Get<Character>(p.self).CurrentState = c.state;
          f.Get<Character>(p.self).Separation = {1_fp, 1_fp};
          f.Get<sim::Transform2D>(p.self).position = {};
          f.Get<sim::Transform2D>(p.other).position = {1_fp, 0_fp};
        },
        [&](sim::Frame& f) {
          EXPECT_EQ(f.Get<sim::Transform2D>(p.self).position.x < 0_fp, c.pushed);
          EXPECT_EQ(f.Get<Character>(p.self).Separation, FPVector2::Zero());
        });
  }
}

TEST(Separation, TheOthersSpanMustMeetThisOne) {
  struct Case {
    const char* name;
    FP bottom, height;  // the other's
    bool pushed;
  };
  // This character spans 0 to 1.8 (raw 117964).
  const Case cases[] = {
      {"same span", 0_fp, 1.8_fp, true},
      {"bottom at the top: g = raw 65536", 1.8_fp, 1.8_fp, true},
      {"bottom a hair higher: g = raw 65537", FP::FromRaw(117966), 1.8_fp, false},
      {"top at the feet: h = 0", -1.8_fp, 1.8_fp, true},
      {"top just below: h = raw -1", FP::FromRaw(-117966), 1.8_fp, false},
      {"a flat other inside", 0.9_fp, 0_fp, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pair p;
    EXPECT_EQ(p.Push({1_fp, 0_fp}, c.bottom, c.height).x < 0_fp, c.pushed);
  }
}

TEST(Separation, BothOfAPairMoveFromTheSnapshot) {
  Pair p;
  Separate(
      p.b,
      [&](sim::Frame& f) {
        f.Get<sim::Transform2D>(p.self).position = {0_fp, 0_fp};
        f.Get<sim::Transform2D>(p.other).position = {1_fp, 0_fp};
      },
      [&](sim::Frame& f) {
        // Each by 3 x dt: the second by the first's place before the first moved.
        EXPECT_EQ(f.Get<sim::Transform2D>(p.self).position, (FPVector2{-3_fp, 0_fp}) * dt);
        EXPECT_EQ(f.Get<sim::Transform2D>(p.other).position, (FPVector2{1_fp, 0_fp}) + (FPVector2{3_fp, 0_fp}) * dt);
      });
}

TEST(Separation, EmptySlotsAndCharactersOutsideTheSlotsNeverPush) {
  ContactBench b;
  const sim::EntityRef self = b.Add({.collider = false}, 0);
  const sim::EntityRef loose = b.Add({.team = 1, .collider = false}, -1);
  const sim::EntityRef placeless = b.Add({.team = 1, .collider = false}, 1);
  // Where an empty slot is placed, half a unit from this character, with a
  // character in no slot beside it.
  const FPVector2 spot{-100_fp, -100_fp};
  Separate(
      b,
      [&](sim::Frame& f) {
        f.Get<sim::Transform2D>(self).position = spot + FPVector2{0.5_fp, 0_fp};
        f.Get<sim::Transform2D>(loose).position = spot + FPVector2{0.5_fp, 0.5_fp};
        f.Remove<sim::Transform2D>(placeless);
      },
      [&](sim::Frame& f) {
        EXPECT_EQ(f.Get<sim::Transform2D>(self).position, (spot + FPVector2{0.5_fp, 0_fp}));
        // The character in no slot is still pushed by those in slots.
        EXPECT_NE(f.Get<sim::Transform2D>(loose).position, (spot + FPVector2{0.5_fp, 0.5_fp}));
      });
}

}  // namespace
}  // namespace ts
