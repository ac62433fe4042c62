/*
 * Tests the path from a button or a command to an ability slot. The first test drives the Kick
 * button through whole ticks and counts the bricks in the frame; the second hands commands
 * straight to AbilityDriverSystem and compares frame checksums. Both build their characters in an
 * ExtrasWorld with Abilities added.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulation/extras/ability_kinds.h"
#include "simulation/extras/ability_system.h"
#include "simulation/extras/extras_world_fixture.h"

namespace ts {
namespace {

using sim::FP;

// The Kick button as the controller leaves it at `tick`: pressed at `press`,
// released at `release` (0: never).
sim::Button KickAt(int32_t tick, int32_t press, int32_t release) { return sim::Button{press, release, tick}; }

TEST(AbilityDriverTest, APressActivatesTheKickSlotAndTheReleaseThrows) {
  test::ExtrasWorld w;
  const sim::EntityRef e = w.AddCharacter({}, [](sim::Frame& f, sim::EntityRef c) {
    AbilityOps::Set(f.Add<Abilities>(c)->abilities[0], 0, sim::AssetRefFromPath("extras/abilities/brick"));
  });
  // The press falls on the next tick to be simulated, so the three calls below run at press, press
  // + 1 and press + 2, and the last one is the tick of the release itself.
  const int32_t press = w.Session().VerifiedTick() + 1;
  auto tick = [&](int32_t release) {
    w.Tick([&](sim::Frame& f) { f.Get<Controller>(e).Input.Kick = KickAt(f.Tick(), press, release); });
  };
  auto bricks = [&] { return w.F().ComponentCount(sim::ComponentIdOf<Brick>()); };
  tick(0);
  EXPECT_TRUE(w.Get<Abilities>(e).abilities[0].data.isActive);
  EXPECT_EQ(w.Get<Abilities>(e).abilities[0].data.instigator, e);
  tick(0);
  EXPECT_EQ(bricks(), 0) << "held";
  tick(press + 2);
  EXPECT_EQ(bricks(), 1);
  EXPECT_FALSE(w.Get<Abilities>(e).abilities[0].data.isActive);
}

TEST(AbilityDriverTest, OnlyAValidCommandSetAbilityChangesTheFrame) {
  test::ExtrasWorld w;
  const auto withSlots = [](sim::Frame& f, sim::EntityRef c) { f.Add<Abilities>(c); };
  const sim::EntityRef mine = w.AddCharacter({.player = 0}, withSlots);
  const sim::EntityRef theirs = w.AddCharacter({.player = 1}, withSlots);
  const sim::EntityRef unready = w.AddCharacter({.player = 0, .ready = false}, withSlots);
  const sim::EntityRef bare = w.AddCharacter({.player = 0});
  sim::EntityRef gone;
  w.Tick([&](sim::Frame& f) { gone = test::CreateBenchCharacter(f, {.player = 0}, {}); });
  // Destroyed a tick after it was made, so `gone` is a reference that was once good and not an
  // empty one.
  w.Tick([&](sim::Frame& f) { f.Destroy(gone); });

  const sim::AssetRef punch = sim::AssetRefFromPath("extras/abilities/punch");
  struct Case {
    const char* what;
    CommandSetAbility command;
    bool applies;
  };
  const Case cases[] = {
      {"another player's character", {theirs, 0, punch}, false},
      {"a character not ready", {unready, 0, punch}, false},
      {"a character without slots", {bare, 0, punch}, false},
      {"slot -1", {mine, -1, punch}, false},
      {"slot 2", {mine, 2, punch}, false},
      {"an asset of another kind", {mine, 0, sim::AssetRefFromPath("characters/default")}, false},
      {"an unknown asset", {mine, 0, sim::AssetRefFromPath("extras/abilities/none")}, false},
      {"a destroyed entity", {gone, 0, punch}, false},
      {"a valid one", {mine, 1, punch}, true},
  };
  // The valid case has to stay last. The loop body sets slot 1's cooldown to 2 each time, so a
  // rejected command after it would leave that 2 in place and fail the final check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.Tick([&](sim::Frame& f) {
      // Slot 1 active with a cooldown: Set must clear it too.
      f.Get<Abilities>(mine).abilities[1].data.cooldownTimer = FP::FromInt(2);
      f.Get<PlayerLink>(unready).Ready = false;  // the late-join rule takes it over after a while
      // Taken after the two writes above, so any difference from here on comes from the command
      // alone.
      const uint64_t prepared = f.Checksum();
      // The 0 is the player who sends the command, which is why the character of player 1 must be
      // refused.
      sim::FindSystem<AbilityDriverSystem>(f)->ApplySetAbility(f, 0, c.command);
      EXPECT_EQ(f.Checksum() != prepared, c.applies);
    });
  }
  const Ability& set = w.Get<Abilities>(mine).abilities[1];
  EXPECT_EQ(set.behaviour, punch);
  EXPECT_EQ(set.slot, 1);
  EXPECT_EQ(set.data.cooldownTimer, sim::fp::Zero);
}

}  // namespace
}  // namespace ts
