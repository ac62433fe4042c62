// The integrator: the wall push, the snap, landings, the jump arc with its
// apex hover, the kick hover, stomps; the range query; the jumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/physics_queries.h"
#include "simulation/character/character_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using sim::operator""_fp;
using test::CharacterBench;
using test::CharacterSpec;
using test::Who;
using Lines = std::vector<std::string>;

constexpr FP dt = sim::kTickLength;

const ASCharacter& Tuning(const CharacterBench& b) { return b.Tuning(); }

// Runs `body` with the character's record inside the next tick, before the characters move.
void WithRecord(CharacterBench& b, sim::EntityRef e, const std::function<void(sim::Frame&, CharacterFilter&)>& body) {
  b.Tick([&](sim::Frame& f) {
    CharacterFilter c;
    ASSERT_TRUE(CharacterFilter::TryBuild(f, e, c));
    body(f, c);
  });
}

TEST(CharacterMove, SmallVelocityComponentsSnapToZeroAfterMoving) {
  struct Case {
    int64_t raw;
    int64_t after;
  };
  const Case cases[] = {{654, 0}, {-654, 0}, {655, 655}, {-655, -655}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    CharacterBench b;
    const sim::EntityRef e = b.Add({});
    WithRecord(b, e, [&](sim::Frame& f, CharacterFilter& r) {
      r.velocity->setHorizontalVelocity({FP::FromRaw(c.raw), FP::FromRaw(-c.raw)});
      Tuning(b).Move(f, r);
      EXPECT_EQ(r.velocity->horizontalVelocity(), (FPVector2{FP::FromRaw(c.after), FP::FromRaw(-c.after)}));
      // The step itself used the velocity before the snap.
      EXPECT_EQ(r.transform->position.x, FP::FromRaw(c.raw) * dt);
    });
  }
}

TEST(CharacterMove, OnlyAFallThatReachesTheGroundLands) {
  struct Case {
    const char* name;
    FP position, verticalVelocity;
    bool lands;
  };
  const Case cases[] = {
      {"standing", 0_fp, 0_fp, false},
      {"reaching the ground", -0.1_fp, -3_fp, true},
      {"below the ground, still", -0.1_fp, 0_fp, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterBench b;
    const sim::EntityRef e = b.Add({});
    WithRecord(b, e, [&](sim::Frame& f, CharacterFilter& r) {
      r.vertical->position = c.position;
      r.velocity->setVerticalVelocity(c.verticalVelocity);
      r.character->JumpTimer = 0.5_fp;
      r.character->Gravity = -20_fp;
      Tuning(b).Move(f, r);
      EXPECT_EQ(r.vertical->position, 0_fp);
      EXPECT_EQ(r.velocity->verticalVelocity(), 0_fp);
      EXPECT_EQ(r.character->Gravity, 0_fp);
      EXPECT_EQ(r.character->JumpTimer, c.lands ? -0.1_fp : 0.5_fp);
    });
    EXPECT_EQ(b.Log(b.CurrentTick()), c.lands ? (Lines{"Landed(" + Who(e) + ")", "LandedSynced(" + Who(e) + ")"}) : Lines{});
  }
}

struct Sample {
  int32_t tick;
  FP position, velocity, jumpTimer;
};

TEST(CharacterMove, AJumpRisesHoversAtTheApexFallsAndLands) {
  CharacterBench b;
  const sim::EntityRef e = b.Add({});
  const int32_t jump = b.CurrentTick() + 1;
  b.Tick([&](sim::Frame& f) { Tuning(b).TryJump(f, e); });
  EXPECT_EQ(b.C(e).Gravity, -20_fp);  // -(10 x 10) / (2 x 2.5)
  std::vector<Sample> arc{{jump, b.Get<sim::Transform2DVertical>(e).position, b.Get<Velocity>(e).verticalVelocity(),
                           b.C(e).JumpTimer}};
  // The step that reaches below the ground is a fall; the next one lands.
  while (b.Get<sim::Transform2DVertical>(e).position != 0_fp && arc.size() < 400) {
    b.Tick();
    arc.push_back({b.CurrentTick(), b.Get<sim::Transform2DVertical>(e).position,
                   b.Get<Velocity>(e).verticalVelocity(), b.C(e).JumpTimer});
  }
  ASSERT_EQ(arc.back().position, 0_fp);

  size_t i = 1;
  // The rise: the jump's gravity every tick, no apex time. The step that
  // turns the velocity to 0 or below is still one of it.
  for (; arc[i].jumpTimer == 0_fp; ++i) EXPECT_EQ(arc[i].velocity, arc[i - 1].velocity + -20_fp * dt) << arc[i].tick;
  EXPECT_LE(arc[i - 1].velocity, 0_fp);
  // The apex: the velocity damped to a hundredth without gravity while the
  // timer is below JumpApexTime (ten ticks).
  int hover = 0;
  for (; arc[i].jumpTimer < Tuning(b).JumpApexTime; ++i, ++hover)
    EXPECT_EQ(arc[i].velocity, arc[i - 1].velocity * FP::FromRaw(655)) << arc[i].tick;
  EXPECT_EQ(hover, 9);  // the tenth apex tick already falls
  const int32_t falls = arc[i].tick;
  // The fall: GravityFalling until the ground.
  for (; i + 1 < arc.size(); ++i) EXPECT_EQ(arc[i].velocity, arc[i - 1].velocity + -30_fp * dt) << arc[i].tick;
  EXPECT_EQ(arc.back().jumpTimer, -0.1_fp);

  FP peak;
  for (const Sample& s : arc) peak = sim::fp::Max(peak, s.position);
  EXPECT_GT(peak, 2.3_fp);
  EXPECT_LT(peak, 2.5_fp);
  const std::string n = Who(e);
  EXPECT_EQ(b.LogFrom(jump), (Lines{"Jumped(" + n + ")", "StartFalling(" + n + ")", "Landed(" + n + ")",
                                    "LandedSynced(" + n + ")"}));
  EXPECT_EQ(b.Log(falls), (Lines{"StartFalling(" + n + ")"}));
  // On the ground the jump timer stays where the landing put it.
  b.Ticks(30);
  EXPECT_EQ(b.C(e).JumpTimer, -0.1_fp);
}

TEST(CharacterMove, ChargingAKickHoversLongerThenFallsWithItsOwnGravity) {
  // The characters do not run: only the test's own Move calls move this one.
  CharacterBench b({.state = EGameState::None});
  const sim::EntityRef e = b.Add({.state = ECharacterState::Kicking});
  std::vector<FP> velocities;
  for (int i = 0; i < 8; ++i) {
    WithRecord(b, e, [&](sim::Frame& f, CharacterFilter& r) {
      if (i == 0) {
        // Just past the apex hover, falling slowly.
        r.vertical->position = 2_fp;
        r.velocity->setVerticalVelocity(-1_fp);
        r.character->JumpTimer = Tuning(b).JumpApexTime;
      }
      Tuning(b).Move(f, r);
      velocities.push_back(r.velocity->verticalVelocity());
    });
  }
  // JumpKickHoverTime is five ticks: the timer is past the apex by 1 to 4 ticks first.
  FP expected = -1_fp;
  for (int i = 0; i < 4; ++i) {
    expected = expected * FP::FromRaw(655);
    EXPECT_EQ(velocities[static_cast<size_t>(i)], expected) << i;
  }
  for (int i = 4; i < 8; ++i) {
    expected = expected + -15_fp * dt;
    EXPECT_EQ(velocities[static_cast<size_t>(i)], expected) << i;
  }
  EXPECT_TRUE(b.LogFrom(1).empty());  // no fall event while kicking
}

TEST(CharacterMove, AFallOntoCharactersStompsEachInTurnWithoutGravity) {
  for (const bool victims : {true, false}) {
    SCOPED_TRACE(victims);
    CharacterBench b;
    sim::EntityRef jumper, first, second, far;
    b.Tick([&](sim::Frame& f) {
      jumper = b.Create(f, {.state = ECharacterState::Idle});  // Idle does not move by itself
      if (victims) {
        first = b.Create(f, {.position = {0.3_fp, 0_fp}, .team = 1});
        second = b.Create(f, {.position = {-0.3_fp, 0_fp}});  // a team-mate counts too
      }
      far = b.Create(f, {.position = {1.1_fp, 0_fp}, .team = 1});
    });
    b.Signals().clear();
    WithRecord(b, jumper, [&](sim::Frame& f, CharacterFilter& r) {
      // Falling, past the apex hover: the query runs.
      r.vertical->position = 1_fp;
      r.velocity->setVerticalVelocity(-1_fp);
      r.character->JumpTimer = 1_fp;
      Tuning(b).Move(f, r);
      EXPECT_EQ(r.velocity->verticalVelocity(), victims ? -1_fp : -1_fp + -30_fp * dt);
    });
    const std::string at = ") at tick " + std::to_string(b.CurrentTick());
    EXPECT_EQ(b.Signals(), victims ? (Lines{"signal Stomp(" + Who(jumper) + ", " + Who(first) + at,
                                            "signal Stomp(" + Who(jumper) + ", " + Who(second) + at})
                                   : Lines{});
  }
}

TEST(CharacterMove, NoStompWhileHoveringAtTheApex) {
  CharacterBench b;
  sim::EntityRef jumper;
  b.Tick([&](sim::Frame& f) {
    jumper = b.Create(f, {.state = ECharacterState::Idle});
    b.Create(f, {.position = {0.3_fp, 0_fp}, .team = 1});
  });
  WithRecord(b, jumper, [&](sim::Frame& f, CharacterFilter& r) {
    r.vertical->position = 1_fp;
    r.velocity->setVerticalVelocity(-1_fp);
    r.character->JumpTimer = 0_fp;
    Tuning(b).Move(f, r);
  });
  EXPECT_TRUE(b.Signals().empty());
}

TEST(CharacterJump, TakesOffOnlyFromTheGround) {
  struct Case {
    const char* name;
    FP height, jumpHeight;
    bool jumps;
    FP gravity;
  };
  const Case cases[] = {
      {"on the ground", 0_fp, 2.5_fp, true, -20_fp},
      {"below the ground", -0.5_fp, 2.5_fp, true, -20_fp},
      {"in the air", 0.5_fp, 2.5_fp, false, 0_fp},
      {"without a jump height", 0_fp, 0_fp, true, 0_fp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterBench b({.tune = [&](ASCharacter& a) {
      test::BenchTuning(a);
      a.JumpHeight = c.jumpHeight;
      a.JumpStaminaCost = 0.25_fp;
    }});
    const sim::EntityRef e = b.Add({.state = ECharacterState::Idle});  // a state that does not move
    b.Tick([&](sim::Frame& f) {
      f.Get<sim::Transform2DVertical>(e).position = c.height;
      f.Get<Character>(e).JumpTimer = -0.1_fp;
      Tuning(b).TryJump(f, e);
    });
    const Character& ch = b.C(e);
    EXPECT_EQ(b.Get<sim::Transform2DVertical>(e).position, c.jumps ? FP::FromRaw(655) : c.height);
    EXPECT_EQ(b.Get<Velocity>(e).verticalVelocity(), c.jumps ? 10_fp : 0_fp);
    EXPECT_EQ(ch.Gravity, c.gravity);
    EXPECT_EQ(ch.JumpTimer, c.jumps ? 0_fp : -0.1_fp);
    EXPECT_EQ(ch.Stamina, c.jumps ? 0.75_fp : 1_fp);
    EXPECT_EQ(b.Count("Jumped(" + Who(e) + ")"), c.jumps ? 1 : 0);
  }
}

TEST(CharacterMove, WallsPushBackByHowDeepTheNextStepReaches) {
  // A corner: a wall to the right (face at x = 1) and one above (face at y = 1).
  std::vector<sim::StaticCollider2D> walls(2);
  walls[0].shape = sim::Shape2D::Box({1_fp, 10_fp});
  walls[0].position = {2_fp, 0_fp};
  walls[1].shape = sim::Shape2D::Box({10_fp, 1_fp});
  walls[1].position = {0_fp, 2_fp};
  for (auto& w : walls) w.layer = 2;
  // The push divides by the radius (the collider's shape finds the hits).
  for (const FP radius : {0.5_fp, 1_fp}) {
    SCOPED_TRACE(radius.raw);
    CharacterBench b({.walls = walls, .tune = [&](ASCharacter& a) {
      test::BenchTuning(a);
      a.Radius = radius;
      a.WallSeparateForce = 10_fp;
      a.ArenaCollisionMask = sim::LayerMask::Of(2);
    }});
    const sim::EntityRef e = b.Add({.position = {0.55_fp, 0.6_fp}, .state = ECharacterState::Kicking});
    WithRecord(b, e, [&](sim::Frame& f, CharacterFilter& r) {
      const FPVector2 start = r.transform->position;
      const FPVector2 v{1_fp, 1_fp};
      r.velocity->setHorizontalVelocity(v);
      // The hits the step would have, as the physics returns them.
      sim::Hits2D hits;
      sim::QueryOptions o;
      o.layers = sim::LayerMask::Of(2);
      o.ignore = e;
      sim::Physics2D::Of(f).OverlapShape(sim::Shape2D::Circle(0.5_fp), start + v * dt, 0_fp, o, hits);
      ASSERT_EQ(hits.Count(), 2);
      FPVector2 pushed = v;
      for (const sim::Hit2D& hit : hits)
        pushed += sim::Normalized(start - hit.point) * 10_fp * (hit.penetration / radius);
      Tuning(b).Move(f, r);
      EXPECT_EQ(r.velocity->horizontalVelocity(), pushed);
      EXPECT_EQ(r.transform->position, start + pushed * dt);
      EXPECT_LT(pushed.x, v.x);
      EXPECT_LT(pushed.y, v.y);
    });
  }
}

TEST(CharacterRange, FindsOtherCharactersWhoseSpansMeetWithinReach) {
  CharacterBench b;
  sim::EntityRef self, atReach, beyond, above, tooHigh, enemy, noTeam, lone, loneNear;
  b.Tick([&](sim::Frame& f) {
    self = b.Create(f, {});
    atReach = b.Create(f, {.position = {1.5_fp, 0_fp}});  // radius 1 + the collider's 0.5
    beyond = b.Create(f, {.position = {1.5_fp + FP::FromRaw(1), 0_fp}});
    above = b.Create(f, {.position = {0_fp, 1_fp}});
    f.Get<sim::Transform2DVertical>(above).position = 2_fp;  // its span touches [0, 2]
    tooHigh = b.Create(f, {.position = {0_fp, -1_fp}});
    f.Get<sim::Transform2DVertical>(tooHigh).position = 2_fp + FP::FromRaw(1);
    enemy = b.Create(f, {.position = {1_fp, 0_fp}, .team = 1});
    noTeam = b.Create(f, {.position = {0.5_fp, 0_fp}});
    f.Remove<TeamLink>(noTeam);
  });
  struct Case {
    int32_t team;
    FP height;
    std::vector<sim::EntityRef> found;
  };
  const Case cases[] = {
      {-1, 2_fp, {atReach, above, enemy}},
      {0, 2_fp, {atReach, above}},
      {1, 2_fp, {enemy}},
      {-1, -1_fp, {}},  // an upside-down span meets nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.team) + " " + std::to_string(c.height.raw));
    b.Tick([&](sim::Frame& f) {
      const CharacterList list = Tuning(b).GetCharactersInRange(f, self, 1_fp, c.team, 0_fp, c.height);
      EXPECT_EQ(std::vector<sim::EntityRef>(list.begin(), list.end()), c.found);
    });
  }
  (void)beyond;
  (void)tooHigh;
  // Without a collider the reach adds Radius instead.
  CharacterBench alone;
  alone.Tick([&](sim::Frame& f) {
    lone = alone.Create(f, {.collider = false});
    loneNear = alone.Create(f, {.position = {0_fp, 0.75_fp}, .collider = false});
    const CharacterList list = Tuning(alone).GetCharactersInRange(f, lone, 0.25_fp, -1, 0_fp, 2_fp);
    EXPECT_EQ(std::vector<sim::EntityRef>(list.begin(), list.end()), std::vector<sim::EntityRef>{loneNear});
  });
}

TEST(CharacterRange, TheListGrowsPastSix) {
  CharacterBench b;
  sim::EntityRef self;
  std::vector<sim::EntityRef> others;
  b.Tick([&](sim::Frame& f) {
    self = b.Create(f, {});
    for (int i = 0; i < 7; ++i) others.push_back(b.Create(f, {.position = {FP::FromRatio(i, 10), 0_fp}}));
    const CharacterList list = Tuning(b).GetCharactersInRange(f, self, 1_fp, -1, 0_fp, 1_fp);
    EXPECT_EQ(list.Count(), 7);
    EXPECT_EQ(std::vector<sim::EntityRef>(list.begin(), list.end()), others);
  });
}

}  // namespace
}  // namespace ts
