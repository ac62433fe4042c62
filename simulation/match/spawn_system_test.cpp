#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/transform.h"
#include "simulation/match/match_flow_test_fixture.h"
#include "simulation/match/spawn_system.h"
#include "simulation/match/team_system.h"

namespace ts {
namespace {

using test::EntityName;
using test::ScriptedMatch;
using ::testing::ElementsAre;

sim::EntityRef PointEntity(const sim::Frame& f, ESpawnPointType type, int32_t index) {
  for (auto [e, spawn] : Reading(f).Filter<SpawnPoint>())
    if (spawn->type == type && spawn->index == index) return e;
  return sim::EntityRef::None();
}

SpawnLocation PlaceOf(const sim::Frame& f, sim::EntityRef e) {
  const auto& t = f.Get<sim::Transform2D>(e);
  const auto* v = f.TryGet<sim::Transform2DVertical>(e);
  return {t.position, t.rotation, v != nullptr ? v->position : sim::FP{}};
}

std::string RespawnedEvent(sim::EntityRef e, const SpawnLocation& at) {
  return "event EventOnEntityRespawned(" + EntityName(e) + ", " + std::to_string(at.position.x.raw) + ", " +
         std::to_string(at.position.y.raw) + ", " + std::to_string(at.height.raw) + ", " +
         std::to_string(at.rotation.raw) + ")";
}

// Moves the entity off its place and sets it moving.
void Displace(sim::Frame& f, sim::EntityRef e) {
  f.Get<sim::Transform2D>(e) = {{sim::FP::FromInt(7), sim::FP::FromInt(-3)}, sim::FP::FromInt(1)};
  f.Get<sim::Transform2DVertical>(e).position = sim::FP::FromInt(2);
  f.Get<Velocity>(e).velocity = {sim::FP::FromInt(1), sim::FP::FromInt(2), sim::FP::FromInt(3)};
}

TEST(SpawnTest, RespawnPutsEachKindOfEntityOnItsPointAndReleasesTheBallFirst) {
  struct Case {
    const char* what;
    bool ball;  // respawn the ball rather than a blue character in slot 1
    bool held;  // the character holds the ball
    int32_t index;
    ESpawnPointType expectedType;
    bool origin;  // no such point: the origin
  };
  const Case cases[] = {
      {"character on slot + team x 3", false, false, 4, ESpawnPointType::Character, false},
      {"character holding the ball", false, true, 4, ESpawnPointType::Character, false},
      {"character without a point", false, false, 7, ESpawnPointType::Character, true},
      {"held ball", true, true, 2, ESpawnPointType::Ball, false},
      {"ball without a point", true, false, 5, ESpawnPointType::Ball, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMatch m;
    sim::EntityRef who, holder, ball;
    SpawnLocation expected;
    m.Tick([&](sim::Frame& f) {
      holder = TeamSystem::GetTeamManager(f).teams[1].entities[1];
      ball = test::TheBall(f);
      who = c.ball ? ball : holder;
      if (!c.origin) expected = PlaceOf(f, PointEntity(f, c.expectedType, c.index));
      if (c.held) test::GiveBall(f, holder);
      Displace(f, who);
      signals::RespawnEntity(f, who, c.index);
    });
    const sim::Frame& f = m.Frame();
    EXPECT_EQ(PlaceOf(f, who).position, expected.position);
    EXPECT_EQ(PlaceOf(f, who).rotation, expected.rotation);
    EXPECT_EQ(PlaceOf(f, who).height, expected.height);
    EXPECT_EQ(f.Get<Velocity>(who).velocity, sim::FPVector3{});

    std::vector<std::string> heard;
    if (c.held) {
      heard.push_back("signal OnBallChangeOwner(" + EntityName(ball) + ", " + EntityName(holder) + ", none)");
      heard.push_back("event EventOnBallOwnerChanged");
    }
    if (!c.ball) heard.push_back("signal SwitchCharacterState(" + EntityName(who) + ", 1)");
    heard.push_back("signal OnEntityRespawned(" + EntityName(who) + ")");
    heard.push_back(RespawnedEvent(who, expected));
    EXPECT_EQ(m.Heard(m.CurrentTick()), heard);
  }
}

TEST(SpawnTest, RespawnAllPlayersPutsEveryCharacterOnItsSlotsPoint) {
  ScriptedMatch m;
  sim::EntityRef holder, ball;
  m.Tick([&](sim::Frame& f) {
    for (sim::EntityRef c : test::Characters(f)) Displace(f, c);
    holder = TeamSystem::GetTeamManager(f).teams[0].entities[2];
    ball = test::TheBall(f);
    test::GiveBall(f, holder);
    signals::RespawnAllPlayers(f);
  });
  const sim::Frame& f = m.Frame();
  const std::vector<std::string> heard = m.Heard(m.CurrentTick());
  for (sim::EntityRef c : test::Characters(f)) {
    const TeamLink& link = f.Get<TeamLink>(c);
    const SpawnLocation point = PlaceOf(f, PointEntity(f, ESpawnPointType::Character, link.index + link.team * 3));
    EXPECT_EQ(PlaceOf(f, c).position, point.position);
    EXPECT_EQ(PlaceOf(f, c).rotation, point.rotation);
    EXPECT_EQ(f.Get<Velocity>(c).velocity, sim::FPVector3{});
    if (c != holder) continue;
    // The holder lets go after its state switch, before its event.
    const std::string n = EntityName(c);
    const auto at = std::find(heard.begin(), heard.end(), "signal OnEntityRespawned(" + n + ")");
    ASSERT_LE(at + 5, heard.end());
    EXPECT_THAT(std::vector<std::string>(at, at + 5),
                ElementsAre("signal OnEntityRespawned(" + n + ")", "signal SwitchCharacterState(" + n + ", 1)",
                            "signal OnBallChangeOwner(" + EntityName(ball) + ", " + n + ", none)",
                            "event EventOnBallOwnerChanged", RespawnedEvent(c, point)));
  }
}

TEST(SpawnTest, ThePitchsPointsAreFoundFirstByTheLookupAndLastByTheLocation) {
  ScriptedMatch m;
  m.Tick([](sim::Frame& f) {
    const std::pair<ESpawnPointType, int32_t> points[] = {
        {ESpawnPointType::Character, 0}, {ESpawnPointType::Character, 1}, {ESpawnPointType::Character, 2},
        {ESpawnPointType::Character, 3}, {ESpawnPointType::Character, 4}, {ESpawnPointType::Character, 5},
        {ESpawnPointType::Ball, 0},      {ESpawnPointType::Ball, 1},      {ESpawnPointType::Ball, 2},
    };
    for (auto [type, index] : points) {
      SCOPED_TRACE(std::to_string(static_cast<int>(type)) + "/" + std::to_string(index));
      sim::EntityRef point;
      ASSERT_TRUE(SpawnSystem::TryGetSpawnPoint(f, type, index, point));
      EXPECT_EQ(f.Get<SpawnPoint>(point).type, type);
      EXPECT_EQ(f.Get<SpawnPoint>(point).index, index);
      EXPECT_EQ(SpawnSystem::GetSpawnLocationOrDefault(f, type, index).position, PlaceOf(f, point).position);
    }
    sim::EntityRef none;
    EXPECT_FALSE(SpawnSystem::TryGetSpawnPoint(f, ESpawnPointType::Ball, 3, none));
    EXPECT_EQ(SpawnSystem::GetSpawnLocationOrDefault(f, ESpawnPointType::Ball, 3).position, sim::FPVector2{});

    // A second point with the same number: the lookup keeps the first, the location takes the last.
    const sim::EntityRef first = PointEntity(f, ESpawnPointType::Ball, 1);
    const sim::EntityRef second = f.Create();
    f.Add<SpawnPoint>(second, SpawnPoint{ESpawnPointType::Ball, 1});
    f.Add<sim::Transform2D>(second, sim::Transform2D{{sim::FP::FromInt(9), sim::FP::FromInt(9)}, {}});
    f.Add<sim::Transform2DVertical>(second);
    sim::EntityRef found;
    ASSERT_TRUE(SpawnSystem::TryGetSpawnPoint(f, ESpawnPointType::Ball, 1, found));
    EXPECT_EQ(found, first);
    EXPECT_EQ(SpawnSystem::GetSpawnLocationOrDefault(f, ESpawnPointType::Ball, 1).position.x, sim::FP::FromInt(9));
  });
}

}  // namespace
}  // namespace ts
