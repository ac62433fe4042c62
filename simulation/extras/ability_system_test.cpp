/*
 * Tests the slot rules of AbilitySystem with a behaviour that counts its own updates. The fixture
 * steps one slot at a time, one harness tick for each call, so activation and update fall in
 * separate ticks, unlike under the driver. The checks read the slot's state and the recorded
 * events.
 */
#include "simulation/extras/ability_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulation/extras/extras_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using ::testing::ElementsAre;

// Counts its updates in the slot's target index, so a test can see them.
class CountingBehaviour : public AbilityBehaviour {
 public:
  void Update(sim::Frame&, AbilityData& data, sim::FPVector2, sim::Button) const override { ++data.target.index; }
};

struct SlotFixture {
  // Declared before the harness, so it is destroyed after it: the AbilitySystem inside keeps a
  // reference to these assets.
  sim::AssetDB assets;
  sim::AssetRef basic, instant;
  std::unique_ptr<test::ExtrasHarness> h;
  sim::EntityRef character;

  SlotFixture() {
    basic = assets.Add("abilities/basic", "AbilityBehaviour", std::make_unique<CountingBehaviour>());
    auto zero = std::make_unique<CountingBehaviour>();
    // Only this one sets a cooldown; the basic behaviour keeps the default of 5 s, or 327680 raw.
    zero->cooldown = FP::FromInt(1);
    instant = assets.Add("abilities/instant", "AbilityBehaviour", std::move(zero));
    EXPECT_TRUE(assets.Freeze().empty());
    std::vector<std::unique_ptr<sim::System>> s;
    s.push_back(std::make_unique<AbilitySystem>(assets));
    h = std::make_unique<test::ExtrasHarness>(MatchFrameOptions{.abilities = true}, std::move(s));
    h->Tick([&](sim::Frame& f) {
      character = f.Create();
      Abilities& a = *f.Add<Abilities>(character);
      AbilityOps::Set(a.abilities[0], 0, basic);
      AbilityOps::Set(a.abilities[1], 1, instant);
    });
  }
  // A copy: changes made to it do not reach the frame, which is what OnSlot is for.
  Ability Slot(int32_t i) const { return h->Frame().Get<Abilities>(character).abilities[i]; }
  // Runs `fn` on the slot in a tick; returns what it answered.
  bool OnSlot(int32_t i, const std::function<bool(sim::Frame&, Ability&)>& fn) {
    bool result = false;
    h->Tick([&](sim::Frame& f) { result = fn(f, f.Get<Abilities>(character).abilities[i]); });
    return result;
  }
  bool Activate(int32_t i, sim::EntityRef target) {
    return OnSlot(i, [&](sim::Frame& f, Ability& a) {
      return AbilitySystem::TryActivateAbility(f, a, character, target, {}, {});
    });
  }
  void Update(int32_t i) {
    OnSlot(i, [](sim::Frame& f, Ability& a) {
      AbilitySystem::UpdateAbility(f, a, {}, {});
      return true;
    });
  }
};

TEST(AbilitySlotTest, EmptySlotsAreNotValid) {
  Abilities a;
  Ability* slot = nullptr;
  EXPECT_FALSE(AbilityOps::TryGetAbility(a, 1, slot));
  // The pointer is set even when the answer is false, so it can't serve as the test for a valid
  // slot.
  EXPECT_EQ(slot, &a.abilities[1]);
}

TEST(AbilitySlotTest, ZeroDurationUpdatesOnceThenCoolsDownForTheFullCooldown) {
  SlotFixture s;
  s.h->TakeEvents();
  EXPECT_TRUE(s.Activate(0, sim::EntityRef{}));
  EXPECT_TRUE(s.Slot(0).data.isActive);
  s.Update(0);  // duration 0: one Update, deactivated on the same step
  EXPECT_EQ(s.Slot(0).data.target.index, 1);
  EXPECT_FALSE(s.Slot(0).data.isActive);
  // The fixture's own setup took tick 1, so the activation is in tick 2.
  EXPECT_THAT(s.h->TakeEvents(), ElementsAre("t2 activated 0", "t3 deactivated 0 cooldown 327680"));

  // 5 s of 1092 counts down on the 301st update; until then activation is refused.
  for (int i = 0; i < 300; ++i) s.Update(0);
  // 300 x 1092 = 327600 leaves 80 raw; the next step takes the rest and stops at 0. The refused
  // activation between them counts nothing down, since only UpdateAbility does.
  EXPECT_GT(s.Slot(0).data.cooldownTimer, sim::fp::Zero);
  EXPECT_FALSE(s.Activate(0, sim::EntityRef{}));
  s.Update(0);
  EXPECT_EQ(s.Slot(0).data.cooldownTimer, sim::fp::Zero);
  EXPECT_TRUE(s.Activate(0, sim::EntityRef{}));
}

TEST(AbilitySlotTest, ARefusedActivationKeepsTheSlotsInstigatorAndTarget) {
  SlotFixture s;
  const sim::EntityRef first{5, 1};
  EXPECT_TRUE(s.Activate(1, first));
  // Active: a second press is refused and changes nothing.
  EXPECT_FALSE(s.OnSlot(1, [&](sim::Frame& f, Ability& a) {
    return AbilitySystem::TryActivateAbility(f, a, sim::EntityRef{9, 1}, sim::EntityRef{7, 1}, {}, {});
  }));
  // The refused call offered other references for both, 9 as instigator and 7 as target.
  EXPECT_EQ(s.Slot(1).data.instigator, s.character);
  EXPECT_EQ(s.Slot(1).data.target, first);
}

TEST(AbilitySlotTest, SetOnAnActiveSlotLeavesItInactiveWithZeroTimers) {
  SlotFixture s;
  EXPECT_TRUE(s.Activate(0, sim::EntityRef{}));
  s.OnSlot(0, [&](sim::Frame&, Ability& a) {
    // Written by hand, so that there is a value other than 0 for Set to clear.
    a.data.durationTimer = FP::FromInt(2);
    AbilityOps::Set(a, 0, s.instant);
    return true;
  });
  const Ability a = s.Slot(0);
  EXPECT_FALSE(a.data.isActive);
  EXPECT_EQ(a.data.cooldownTimer, sim::fp::Zero);
  EXPECT_EQ(a.data.durationTimer, sim::fp::Zero);
  EXPECT_EQ(a.behaviour, s.instant);
}

}  // namespace
}  // namespace ts
