#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulation/match/goal_system.h"
#include "simulation/match/match_flow_test_fixture.h"
#include "simulation/match/team_system.h"

namespace ts {
namespace {

using test::EntityName;
using test::ScriptedMatch;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const TeamData& Team(const ScriptedMatch& m, int32_t team) {
  return TeamSystem::GetTeamManager(m.Frame()).teams[team];
}

// The team's members, slot by slot, with "none" for a free slot.
std::vector<std::string> Slots(const ScriptedMatch& m, int32_t team) {
  std::vector<std::string> out;
  for (sim::EntityRef e : Team(m, team).entities) out.push_back(EntityName(e));
  return out;
}

// Every member's TeamLink names its slot.
void ExpectLinksMatchSlots(const ScriptedMatch& m) {
  for (int32_t team = 0; team < 2; ++team) {
    const TeamData& data = Team(m, team);
    for (int32_t slot = 0; slot < data.entityCount; ++slot) {
      const TeamLink* link = m.Frame().TryGet<TeamLink>(data.entities[slot]);
      ASSERT_NE(link, nullptr) << "team " << team << " slot " << slot;
      EXPECT_EQ(link->team, team);
      EXPECT_EQ(link->index, slot);
    }
  }
}

TEST(TeamsTest, TheBotFillGivesThreeAndThreeAndAFullTeamTakesNoOneMore) {
  ScriptedMatch m;
  m.Tick();
  for (int32_t team = 0; team < 2; ++team) {
    EXPECT_EQ(Team(m, team).entityCount, 3);
    for (sim::EntityRef e : Team(m, team).entities) EXPECT_TRUE(m.Frame().Has<Character>(e));
  }
  ExpectLinksMatchSlots(m);
  // Each add is announced as a signal, then as an event.
  const std::vector<std::string> setUp = m.Heard(0);
  int adds = 0;
  for (size_t i = 0; i < setUp.size(); ++i) {
    if (setUp[i].rfind("signal OnEntityAddedToTeam", 0) != 0) continue;
    ++adds;
    ASSERT_LT(i + 1, setUp.size());
    EXPECT_EQ(setUp[i + 1], "event Event" + setUp[i].substr(7));
  }
  EXPECT_EQ(adds, 6);

  const auto red = Slots(m, 0);
  const auto blue = Slots(m, 1);
  m.Tick([](sim::Frame& f) {
    const sim::EntityRef newcomer = f.Create();
    signals::AddEntityToTeam(f, newcomer, 0);
    signals::AddEntityToTeam(f, newcomer, 1);
    EXPECT_FALSE(f.Has<TeamLink>(newcomer));
  });
  EXPECT_THAT(m.Heard(m.CurrentTick()), IsEmpty());
  EXPECT_EQ(Slots(m, 0), red);
  EXPECT_EQ(Slots(m, 1), blue);
}

TEST(TeamsTest, LeavingAndChangingTeamCloseTheGap) {
  ScriptedMatch m;
  m.Tick();
  const TeamData red = Team(m, 0);
  const TeamData blue = Team(m, 1);

  // Blue's first member leaves: the others move up and their links follow.
  m.Tick([&](sim::Frame& f) {
    signals::RemoveEntityFromTeam(f, blue.entities[0]);
    signals::RemoveEntityFromTeam(f, f.Create());  // no TeamLink: nothing happens
    EXPECT_FALSE(f.Has<TeamLink>(blue.entities[0]));
    signals::AddEntityToTeam(f, blue.entities[1], 1);  // already in that team: nothing happens
  });
  const std::string left = EntityName(blue.entities[0]) + ", 1)";
  EXPECT_THAT(m.Heard(m.CurrentTick()),
              ElementsAre("signal OnEntityRemovedFromTeam(" + left, "event EventOnEntityRemovedFromTeam(" + left));
  EXPECT_THAT(Slots(m, 1), ElementsAre(EntityName(blue.entities[1]), EntityName(blue.entities[2]), "none"));
  ExpectLinksMatchSlots(m);

  // Red's slot 1 moves to blue: red keeps slots 0 and 1, blue gains slot 2.
  const sim::EntityRef mover = red.entities[1];
  m.Tick([&](sim::Frame& f) { signals::AddEntityToTeam(f, mover, 1); });
  EXPECT_THAT(m.Heard(m.CurrentTick()),
              ElementsAre("signal OnEntityRemovedFromTeam(" + EntityName(mover) + ", 0)",
                          "event EventOnEntityRemovedFromTeam(" + EntityName(mover) + ", 0)",
                          "signal OnEntityAddedToTeam(" + EntityName(mover) + ", 1)",
                          "event EventOnEntityAddedToTeam(" + EntityName(mover) + ", 1)"));
  EXPECT_EQ(Team(m, 0).entityCount, 2);
  EXPECT_THAT(Slots(m, 0), ElementsAre(EntityName(red.entities[0]), EntityName(red.entities[2]), "none"));
  EXPECT_THAT(Slots(m, 1), ElementsAre(EntityName(blue.entities[1]), EntityName(blue.entities[2]), EntityName(mover)));
  ExpectLinksMatchSlots(m);
}

TEST(TeamsTest, ResetTeamsRemovesEveryMemberInSlotOrder) {
  ScriptedMatch m;
  m.Tick();
  const TeamData red = Team(m, 0);
  const TeamData blue = Team(m, 1);
  m.Tick([](sim::Frame& f) { TeamSystem::ResetTeams(f); });

  std::vector<std::string> expected;
  for (int32_t team = 0; team < 2; ++team)
    for (sim::EntityRef e : (team == 0 ? red : blue).entities) {
      const std::string args = "(" + EntityName(e) + ", " + std::to_string(team) + ")";
      expected.push_back("signal OnEntityRemovedFromTeam" + args);
      expected.push_back("event EventOnEntityRemovedFromTeam" + args);
    }
  EXPECT_EQ(m.Heard(m.CurrentTick()), expected);
  for (int32_t team = 0; team < 2; ++team) {
    EXPECT_EQ(Team(m, team).entityCount, 0);
    EXPECT_THAT(Slots(m, team), ElementsAre("none", "none", "none"));
  }
  for (sim::EntityRef e : red.entities) EXPECT_FALSE(m.Frame().Has<TeamLink>(e));
}

TEST(TeamsTest, TeamNamesAreCutToSixteenBytesOfWholeCharacters) {
  struct Case {
    const char* what;
    int32_t team;
    std::string name;
    std::vector<std::string> redBlue;  // the names afterwards
    std::vector<std::string> heard;
  };
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  // 15 ASCII letters and a two-byte character across byte 16.
  const std::string across = "ABCDEFGHIJKLMNO\xC3\xA9";
  const Case cases[] = {
      {"20 letters", 1, twenty, {"Red", "ABCDEFGHIJKLMNOP"}, {"event EventOnSetTeamNameProcessed(1, ABCDEFGHIJKLMNOP)"}},
      {"multibyte across byte 16", 0, across, {"ABCDEFGHIJKLMNO", "Blue"},
       {"event EventOnSetTeamNameProcessed(0, ABCDEFGHIJKLMNO)"}},
      {"team 2", 2, "Green", {"Red", "Blue"}, {}},
      {"team -1", -1, "Green", {"Red", "Blue"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMatch m;
    m.Tick([&](sim::Frame& f) { TeamSystem::SetTeamNameByIndex(f, c.name, c.team); });
    EXPECT_EQ(m.Heard(m.CurrentTick()), c.heard);
    EXPECT_EQ(std::string(Team(m, 0).teamName.View()), c.redBlue[0]);
    EXPECT_EQ(std::string(Team(m, 1).teamName.View()), c.redBlue[1]);
  }
}

TEST(TeamsTest, APrivateMatchRenamesTeamsByCommandFromAnyPlayer) {
  test::MatchOptions options;
  options.privateMatch = true;
  ScriptedMatch m(options);
  m.Tick();
  CommandSetTeamName rename;
  rename.team = 1;
  rename.SetTeamName("Owls");
  ASSERT_TRUE(m.Session().SendCommand(5, rename).ok());
  CommandSetTeamName nameless;  // no name on the wire renames nothing
  nameless.team = 0;
  ASSERT_TRUE(m.Session().SendCommand(2, nameless).ok());
  m.Tick();
  EXPECT_THAT(m.Heard(m.CurrentTick()), ElementsAre("event EventOnSetTeamNameProcessed(1, Owls)"));
  EXPECT_EQ(std::string(Team(m, 0).teamName.View()), "Red");
  EXPECT_EQ(std::string(Team(m, 1).teamName.View()), "Owls");
}

TEST(TeamsTest, QueriesAnswerFromTheLinksAndRefuseOtherTeams) {
  ScriptedMatch m;
  m.Tick([](sim::Frame& f) {
    const TeamManager& teams = TeamSystem::GetTeamManager(f);
    const TeamData& red = teams.teams[0];
    const TeamData& blue = teams.teams[1];
    const sim::EntityRef loner = f.Create();
    const sim::EntityRef r1 = red.entities[1];
    const TeamLink link = f.Get<TeamLink>(r1);

    EXPECT_EQ(teams.GetTeamMate(f, r1, link, false), red.entities[2]);
    EXPECT_EQ(teams.GetTeamMate(f, r1, link, true), red.entities[0]);
    EXPECT_EQ(teams.GetEnemy(f, r1, link, 2), blue.entities[2]);
    EXPECT_EQ(teams.GetEnemy(f, r1, link, 3), sim::EntityRef::None());
    EXPECT_EQ(teams.GetTeamMate(f, r1, TeamLink{1, 2}, false), sim::EntityRef::None());

    EXPECT_EQ(TeamSystem::GetTeamIndexOfEntity(f, r1), 0);
    EXPECT_EQ(TeamSystem::GetTeamIndexOfEntity(f, loner), -1);
    EXPECT_EQ(TeamSystem::TryGetIndexOfEntityInTeam(f, r1, 1), 1);
    EXPECT_EQ(TeamSystem::TryGetIndexOfEntityInTeam(f, loner, 0), -1);
    EXPECT_TRUE(TeamSystem::AreOnSameTeam(f, r1, red.entities[0]));
    EXPECT_FALSE(TeamSystem::AreOnSameTeam(f, r1, blue.entities[0]));
    EXPECT_FALSE(TeamSystem::AreOnSameTeam(f, loner, loner));
    EXPECT_TRUE(TeamSystem::IsOnTeam(f, r1, 0));
    EXPECT_FALSE(TeamSystem::IsOnTeam(f, r1, 1));

    // Humans are members with a PlayerLink.
    f.Add<PlayerLink>(blue.entities[0]);
    EXPECT_EQ(TeamSystem::GetPlayersInTeam(f, 0), 0);
    EXPECT_EQ(TeamSystem::GetPlayersInTeam(f, 1), 1);
    for (int32_t bad : {2, -1}) {
      EXPECT_EQ(TeamSystem::GetPlayersInTeam(f, bad), 0);
      EXPECT_EQ(GoalSystem::GetGoals(f, bad), 0);
    }
    // With three humans in a team the random pick goes to the other.
    for (sim::EntityRef e : blue.entities) f.Set<PlayerLink>(e, PlayerLink{});
    for (int i = 0; i < 8; ++i) EXPECT_EQ(TeamSystem::GetRandomTeamIndex(f), 0);
  });
}

}  // namespace
}  // namespace ts
