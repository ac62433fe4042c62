// The shipped character on the authored pitch: how it plays, and a scripted
// two-character run through its states that every device repeats exactly.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "simulation/character/character_test_fixture.h"
#include "simulation/session/content_test_fixture.h"
#include "simulation/map/map.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using sim::operator""_fp;
using test::CharacterBench;
using test::Hold;

// The authored content, frozen, with the pitch's walls.
struct ShippedContent {
  sim::AssetDB assets;
  std::vector<sim::StaticCollider2D> walls;
  // Load must come before Freeze, and the pitch is looked up last, in the frozen database. The
  // expectations don't stop the constructor, so after a failed load the lookup still runs and the
  // joined error texts are the first thing to read.
  ShippedContent() {
    test::ContentFiles files;
    auto errors = files.Load(assets);
    EXPECT_TRUE(errors.empty()) << test::Joined(errors);
    errors = assets.Freeze();
    EXPECT_TRUE(errors.empty()) << test::Joined(errors);
    walls = assets.FindAsset<Map>(sim::AssetRefFromPath("maps/pitch"))->StaticColliders();
  }
  // The options carry a pointer to this object's `assets`, so the ShippedContent has to outlive
  // the bench built from them. The tests declare the content first, which makes it the last to be
  // destroyed.
  test::CharacterBenchOptions Options(int32_t syncTestTicks = 0) const {
    return {.syncTestTicks = syncTestTicks,
            .walls = walls,
            .content = &assets,
            .contentBehaviour = sim::AssetRefFromPath("characters/default")};
  }
};

// Horizontal speed alone; rising or falling does not count.
FP Speed(const CharacterBench& b, sim::EntityRef e) { return sim::Length(b.Get<Velocity>(e).horizontalVelocity()); }

TEST(ShippedCharacter, SprintsToNearlyFullSpeedWithinASecond) {
  ShippedContent content;
  CharacterBench b(content.Options());
  const ASCharacter& a = b.Tuning();
  const sim::EntityRef e = b.Add({});
  b.SetRules([e](sim::Frame& f) {
    f.Get<Controller>(e).Input.MoveDirection = {1_fp, 0_fp};
    Hold(f, f.Get<Controller>(e).Input.Dash, true);
  });
  int32_t ticks = 0;
  // The target is 90% of walk plus rush speed. The cap of 60 ticks, one second, keeps a character
  // that never gets there from looping forever, and ending at 60 is what the last expectation
  // rejects.
  while (Speed(b, e) < (a.SpeedWalk + a.SpeedRush) * 0.9_fp && ticks < 60) {
    b.Tick();
    ++ticks;
  }
  EXPECT_EQ(b.State(e), ECharacterState::Sprinting);
  EXPECT_LT(ticks, 60);
}

TEST(ShippedCharacter, AFullSprintLastsTwoSecondsOrSo) {
  ShippedContent content;
  CharacterBench b(content.Options());
  // Starting at x = -20 leaves more of the pitch ahead of a run towards +x.
  const sim::EntityRef e = b.Add({.position = {-20_fp, 0_fp}});
  b.SetRules([e](sim::Frame& f) {
    f.Get<Controller>(e).Input.MoveDirection = {1_fp, 0_fp};
    Hold(f, f.Get<Controller>(e).Input.Dash, true);
  });
  int32_t ticks = 0;
  // The cap of 600 lies far above the accepted 240, so a sprint that never tires ends the loop and
  // fails the upper bound.
  while (b.State(e) != ECharacterState::Exhausted && ticks < 600) {
    b.Tick();
    ++ticks;
  }
  // At 60 ticks a second, 90 to 240 ticks is 1.5 to 4 seconds.
  EXPECT_GE(ticks, 90);
  EXPECT_LE(ticks, 240);
  EXPECT_EQ(b.C(e).Stamina, 0_fp);
}

TEST(ShippedCharacter, StopsWithinHalfASecondOfLettingGo) {
  for (const bool sprint : {false, true}) {
    SCOPED_TRACE(sprint ? "sprinting" : "running");
    ShippedContent content;
    CharacterBench b(content.Options());
    const sim::EntityRef e = b.Add({.position = {-20_fp, 0_fp}});
    // With T the current tick, release is T + 60. The first 59 ticks, T + 1 to T + 59, run with
    // the stick held, and the following 30 start exactly at the release, which gives the half
    // second to stop.
    const int32_t release = b.CurrentTick() + 60;
    b.SetRules([=](sim::Frame& f) {
      const bool held = f.Tick() < release;
      f.Get<Controller>(e).Input.MoveDirection = held ? FPVector2{1_fp, 0_fp} : FPVector2{};
      Hold(f, f.Get<Controller>(e).Input.Dash, held && sprint);
    });
    b.Ticks(59);
    EXPECT_GE(Speed(b, e), b.Tuning().SpeedWalk);
    b.Ticks(30);
    // Exactly zero, so friction has to bring the character to a full stop and not just close to
    // one.
    EXPECT_EQ(Speed(b, e), 0_fp);
  }
}

TEST(ShippedCharacter, AJumpPeaksNearItsJumpHeight) {
  ShippedContent content;
  CharacterBench b(content.Options());
  const sim::EntityRef e = b.Add({});
  b.Tick([&](sim::Frame& f) { b.Tuning().TryJump(f, e); });
  FP peak;
  // 180 ticks are three seconds, time for both the rise and the landing, so the same loop serves
  // the peak and the final height.
  for (int i = 0; i < 180; ++i) {
    b.Tick();
    peak = sim::fp::Max(peak, b.Get<sim::Transform2DVertical>(e).position);
  }
  const FP height = b.Tuning().JumpHeight;
  EXPECT_GE(peak, height * 0.8_fp);
  EXPECT_LE(peak, height * 1.2_fp);
  // Exactly 0, because AtGroundLevel compares with zero and a character left slightly above it
  // would count as airborne.
  EXPECT_EQ(b.Get<sim::Transform2DVertical>(e).position, 0_fp);
}

// Two characters, a human and a bot, driven from the tick number alone so
// that re-simulations repeat it: running, sprinting into a wall until
// exhausted, tapping a tackle, dribbling in the own goal area, dodging,
// jumping onto the other, the bot's tackle and sprint, and a round's end.
void ScriptedRun(sim::Frame& f, const ASCharacter& a) {
  // Everything below is decided by this number and by the frame's own contents. A counter kept
  // outside the frame would not be rolled back with it, and re-simulated ticks would then differ.
  const int32_t t = f.Tick();
  if (t == 1) {
    for (int32_t i = 0; i < 2; ++i) {
      const sim::EntityRef e = f.Create();
      Character c{};
      c.Behaviour = sim::AssetRefFromPath("characters/default");
      c.Stamina = 1_fp;
      f.Add<Character>(e, c);
      f.Add<Controller>(e);
      // The human (i = 0) starts at x = 30 and the bot (i = 1) at x = -10, both at y = 20.
      f.Add<sim::Transform2D>(e, sim::Transform2D{{FP::FromInt(30 - 40 * i), 20_fp}, {}});
      f.Add<sim::Transform2DVertical>(e, sim::Transform2DVertical{{}, 1.8_fp});
      f.Add<Velocity>(e);
      *f.Add<TeamLink>(e) = TeamLink{0, i};
      if (i == 1) f.Add<Bot>(e)->Enabled = true;
      signals::SwitchCharacterState(f, e, ECharacterState::SeekBall);
    }
    return;
  }
  sim::EntityRef human, bot;
  // The two are found by team in each tick, so no entity reference has to be kept outside the
  // frame.
  for (auto [e, character, link] : f.Filter<Character, TeamLink>()) (link->team == 0 ? human : bot) = e;
  InputData& h = f.Get<Controller>(human).Input;
  InputData& b = f.Get<Controller>(bot).Input;
  Character& hc = f.Get<Character>(human);
  // The angle grows by 3000 raw, about 0.046, per tick: near 2.7 at t = 59, so the human's first
  // second is one long turn. The bot uses the negated angle and turns the other way.
  const sim::FP angle = FP::FromRaw(int64_t{t} * 3000);

  h.MoveDirection = t < 60 ? sim::FromAngle(angle) : t < 330 ? FPVector2{0.6_fp, 0.8_fp} : FPVector2{};
  // Dash is the one button the human gets. Held from 60 to 239 it is the sprint; the press at 250
  // comes after exhaustion and gives the tackle, and the one at 340, with the ball held, gives the
  // dodge.
  Hold(f, h.Dash, (t >= 60 && t < 240) || t == 250 || t == 251 || t == 340);
  if (t == 265 || t == 345) signals::SwitchCharacterState(f, human, ECharacterState::SeekBall);  // leaves the tackle or dodge
  if (t == 300) {
    f.Get<sim::Transform2D>(human).position = {35_fp, 0_fp};
    hc.InGoalArea = true;
    // A bare entity is enough here, since HoldsBall asks just whether the referenced entity
    // exists.
    hc.Ball = f.Create();
  }
  if (t == 338) hc.Stamina = 1_fp;  // full, for the dodge
  if (t == 380) {
    // The entity is destroyed while the reference still names it, and the reference is cleared
    // afterwards.
    f.Destroy(hc.Ball);
    hc.Ball = {};
    hc.InGoalArea = false;
  }
  if (t == 420) {
    // The bot has been standing still since 410, so 0.3 units beside it the jumper comes down on
    // top of it.
    f.Get<sim::Transform2D>(human).position = f.Get<sim::Transform2D>(bot).position + FPVector2{0.3_fp, 0_fp};
    a.TryJump(f, human);
  }

  // The bot stands still to be landed on, then walks away from under the jumper.
  b.MoveDirection = t < 410 ? sim::FromAngle(-angle) : t < 480 ? FPVector2{} : FPVector2{-1_fp, 0_fp};
  Hold(f, b.Tackle, t == 100);
  Hold(f, b.Dash, t >= 130 && t < 170);
  if (t == 120) signals::SwitchCharacterState(f, bot, ECharacterState::SeekBall);
  if (t == 500) f.GetSingleton<Game>().state = EGameState::RoundEnding;
}

std::vector<uint64_t> PlayScript(const ShippedContent& content, int32_t syncTestTicks,
                                 std::set<std::string>* seen = nullptr) {
  CharacterBench b(content.Options(syncTestTicks));
  const ASCharacter& a = b.Tuning();
  // Each call builds a fresh bench, so two plays share the content but no frame state.
  b.SetRules([&a](sim::Frame& f) { ScriptedRun(f, a); });
  b.Ticks(600);
  if (seen != nullptr) {
    // Without the entity names: "StateChanged, SeekBall, Sprinting)", "Jumped".
    for (const auto& [tick, text] : b.log) {
      // "StateChanged(X, SeekBall, Sprinting)" is cut to "StateChanged" plus the text from the
      // first comma on; a text without a comma keeps just its name.
      const size_t comma = text.find(',');
      seen->insert(text.substr(0, text.find('(')) + (comma == std::string::npos ? "" : text.substr(comma)));
    }
    for (const std::string& s : b.Signals()) seen->insert(s.substr(0, s.find('(')));
  }
  return b.checksums;
}

TEST(ShippedCharacter, AScriptedRunRepeatsExactlyAndPassesTheSyncTest) {
  ShippedContent content;
  std::set<std::string> seen;
  const std::vector<uint64_t> first = PlayScript(content, 0, &seen);
  // One checksum per tick; a shorter list would mean that the comparisons cover less than the
  // whole script.
  ASSERT_EQ(first.size(), 600u);
  EXPECT_EQ(PlayScript(content, 0), first);
  // Same script with the sync test over 8 ticks; the checksums have to match those of the plain
  // run.
  EXPECT_EQ(PlayScript(content, 8), first);
  // Equal checksums alone would also come from a script in which nothing happens. This list proves
  // that the run did reach the states and events it is written for.
  for (const char* expected :
       {"StateChanged, SeekBall, Sprinting)", "StateChanged, Sprinting, Exhausted)", "StateChanged, Exhausted, TackleBall)",
        "StateChanged, SeekBall, HoldBall)", "StateChanged, HoldBall, Dodging)", "StateChanged, SeekBall, TackleBall)",
        "StateChanged, Sprinting, SeekBall)", "Jumped", "StartFalling", "Landed", "StaminaDepleted", "signal Stomp"})
    EXPECT_TRUE(seen.count(expected)) << expected;
}

}  // namespace
}  // namespace ts
