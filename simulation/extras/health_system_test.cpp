/*
 * Checks the health rules by running whole ticks and comparing the text log that the world keeps
 * of events and state changes. The first two tests use a bare entity with a Health component, once
 * with the system in the list and once without it. The last one drives a full character through
 * death, a hit while dead, and respawn. Amounts appear in the log as raw fixed-point numbers, so
 * 50 reads as 3276800 and 100 as 6553600.
 */
#include "simulation/extras/health_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulation/extras/extras_world_fixture.h"

namespace ts {
namespace {

using sim::FP;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The second value is the maximum, so the entity starts at 50 of 100 unless told otherwise.
sim::EntityRef AddHealthy(sim::Frame& f, sim::EntityRef e, int health = 50) {
  *f.Add<Health>(e) = Health{FP::FromInt(health), FP::FromInt(100)};
  return e;
}

TEST(HealthTest, ChangesStayWithinZeroAndTheMaximumAndReportOnlyRealChanges) {
  test::ExtrasWorld w;
  sim::EntityRef thing;
  w.Tick([&](sim::Frame& f) { thing = AddHealthy(f, f.Create()); });
  struct Step {
    const char* what;
    std::function<void(sim::Frame&)> act;
    int health;
    std::vector<std::string> events;
  };
  // The steps share one entity and build on each other, so their order matters: 50 stays 50, 50 +
  // 80 is cut to 100, 100 - 150 to 0, 0 - 10 stays 0, and the respawn refills to 100. The two
  // steps that leave the value alone expect an empty log.
  const Step steps[] = {
      {"the same value", [&](sim::Frame& f) { HealthSystem::SetHealth(f, thing, FP::FromInt(50)); }, 50, {}},
      {"over-healing", [&](sim::Frame& f) { HealthSystem::AddHealth(f, thing, FP::FromInt(80)); }, 100,
       {"health e1 3276800->6553600"}},
      {"over-damage", [&](sim::Frame& f) { HealthSystem::AddHealth(f, thing, FP::FromInt(-150)); }, 0,
       {"health e1 6553600->0"}},
      {"more damage at 0", [&](sim::Frame& f) { HealthSystem::AddHealth(f, thing, FP::FromInt(-10)); }, 0, {}},
      {"a respawn", [&](sim::Frame& f) { signals::OnEntityRespawned(f, thing); }, 100, {"health e1 0->6553600"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Drops the earlier steps' lines, so the comparison sees this step's alone.
    w.log.clear();
    w.Tick(s.act);
    EXPECT_EQ(w.Get<Health>(thing).health, FP::FromInt(s.health));
    std::vector<std::string> expected;
    // The "health e1" in the table is a placeholder of 9 characters; the real entity name takes
    // its place. A longer placeholder would break the cut.
    for (const std::string& text : s.events) expected.push_back("health " + test::Who(thing) + text.substr(9));
    EXPECT_EQ(w.LogFrom(0), expected);
  }
}

TEST(HealthTest, WithoutTheSystemNothingChanges) {
  test::ExtrasWorld w({.health = false});
  sim::EntityRef thing;
  w.Tick([&](sim::Frame& f) { thing = AddHealthy(f, f.Create()); });
  // Had the first call worked, the two together would leave 10, so 50 shows that neither did.
  w.Tick([&](sim::Frame& f) {
    HealthSystem::SetHealth(f, thing, sim::fp::Zero);
    HealthSystem::AddHealth(f, thing, FP::FromInt(10));
  });
  EXPECT_EQ(w.Get<Health>(thing).health, FP::FromInt(50));
  EXPECT_THAT(w.LogFrom(0), IsEmpty());
}

// A character at 0 dies, also from the middle of a kick it charges (a bot's
// record included), and stays dead whatever hits it until its respawn.
TEST(HealthTest, ACharacterAtZeroDiesAndIgnoresHitsUntilItRespawns) {
  struct Hit {
    const char* what;
    std::function<void(sim::Frame&, sim::EntityRef rival, sim::EntityRef dead)> act;
  };
  const Hit hits[] = {
      {"knockback",
       [](sim::Frame& f, sim::EntityRef rival, sim::EntityRef dead) {
         signals::KnockbackPlayer(f, rival, dead, {FP::FromInt(9), {}}, FP::FromInt(10), sim::fp::One, false);
       }},
      {"tackle",
       [](sim::Frame& f, sim::EntityRef rival, sim::EntityRef dead) {
         signals::OnTacklePlayer(f, rival, dead, {sim::fp::One, {}});
       }},
  };
  for (const Hit& hit : hits) {
    SCOPED_TRACE(hit.what);
    test::ExtrasWorld w;
    // The rival is on team 1 and one unit away, to act as the source of either hit.
    const sim::EntityRef rival = w.AddCharacter({.position = {FP::FromInt(-1), {}}, .team = 1});
    const sim::EntityRef e =
        w.AddCharacter({.bot = true}, [](sim::Frame& f, sim::EntityRef c) { AddHealthy(f, c); });
    const std::string name = test::Who(e);
    // Setting up the characters may log too; the exact comparison below must start from nothing.
    w.log.clear();
    w.Tick([&](sim::Frame& f) {
      // Charging a kick: leaving Kicking reads the whole record.
      f.Get<Character>(e).CurrentState = ECharacterState::Kicking;
      f.Get<Kick>(e).Strength = sim::fp::One / 2;
      // 50 - 60 is cut to 0, which triggers the death within the same tick.
      HealthSystem::AddHealth(f, e, FP::FromInt(-60));
    });
    // The order is fixed: SetHealthInternal raises the event before the signal, and it is the
    // signal that switches the state.
    EXPECT_THAT(w.LogFrom(0), ElementsAre("health " + name + " 3276800->0", "StateChanged(" + name + ", Kicking, Dead)"));
    w.Tick([&](sim::Frame& f) { hit.act(f, rival, e); });
    // One tick is 1092 raw, and the extra one covers the remainder. A respawn time of 3 s, 196608
    // raw, would give 181 ticks.
    const int32_t respawn = w.Asset<ASCharacter>("characters/default").respawnTime.raw / 1092 + 1;
    // Stops as soon as the character leaves Dead; if the ticks run out first, the check below
    // fails.
    for (int32_t i = 0; i < respawn && w.Get<Character>(e).CurrentState == ECharacterState::Dead; ++i) w.Tick();
    EXPECT_EQ(w.Get<Character>(e).CurrentState, ECharacterState::SeekBall);
    // A few more ticks would show a hit that was merely put off until after the respawn.
    w.Ticks(3);
    EXPECT_EQ(w.Get<Character>(e).CurrentState, ECharacterState::SeekBall);
    EXPECT_THAT(w.LogFrom(0), ::testing::Contains("StateChanged(" + name + ", Dead, SeekBall)"));
    // The log still reaches back to the death, so this covers the whole time from then on.
    EXPECT_THAT(w.LogFrom(0), ::testing::Not(::testing::Contains(::testing::HasSubstr("Knockbacked"))));
    EXPECT_THAT(w.LogFrom(0), ::testing::Not(::testing::Contains(::testing::HasSubstr("Tackled"))));
  }
}

}  // namespace
}  // namespace ts
