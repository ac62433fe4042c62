// The progression on the real match: the authored content, the fixed system
// list, a human on this device, and the session ticked from the engine's
// frame loop, as the match scene runs it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "profile/badge_count_system.h"
#include "profile/badge_granter.h"
#include "profile/experience_config.h"
#include "profile/experience_granter.h"
#include "profile/progression_test_fixture.h"
#include "profile/rating_granter.h"
#include "simulation/match/game_system.h"
#include "simulation/match/goal_system.h"

namespace ts {
namespace {

// Ticks the running game from Update, a number of ticks per frame.
class GameLoop : public engine::Component {
 public:
  sim::LocalSession* session = nullptr;
  int ticksPerFrame = 60;

 protected:
  void Update() override {
    for (int i = 0; session && i < ticksPerFrame && !session->Stopped(); ++i) session->Tick();
  }
};

// The match's rule of this test, decided by the frame alone (so that a sync
// test's re-simulation does the same): 2 s into the first round, the
// device's player scores the winning goal.
void ScoreTheWinningGoal(sim::Frame& f) {
  const Game* game = f.TryGetSingleton<Game>();
  if (!game || game->state != EGameState::RoundRunning || game->stateTime < sim::FP::FromInt(2)) return;
  if (GoalSystem::GetGoals(f, 0) > 0) return;
  sim::EntityRef scorer;
  if (!GameSystem::TryGetPlayerEntity(f, 0, scorer)) return;
  const sim::EntityRef ball = f.GetSingleton<BallManager>().ballEntity;
  f.Get<Ball>(ball).lastPlayerHeld = scorer;
  for (auto [goal, g] : f.Filter<Goal>())
    if (g->scoringTeam == 0) sim::Raise(f, &sim::ISignalOnTriggerEnter2D::OnTriggerEnter2D, sim::TriggerInfo2D{goal, ball});
}

struct Outcome {
  int32_t experience = 0;
  int32_t rating = 0;
  std::vector<int32_t> badges;
  int saves = 0;
};

class MatchProgressTest : public test::ProgressionTest {
 protected:
  MatchProgressTest() {
    AddSystems();
    test::SetUpContentMatch(assets, setup, {.tune = [](FootballGameMode& m) {
                                        m.winScore = 1;
                                        m.matchWarmupTime = sim::FP::FromInt(1);
                                        m.matchStartDelay = sim::FP::FromInt(1);
                                        m.roundStartDelay = sim::FP::FromInt(1);
                                      }});
    InPublicRoom();
    time->SetTime(TimeTrackingSystem::ETimes::InMatch, 200);
    Score().rating = 300;
  }

  // Plays the match to its end and a little beyond; the game is kept.
  Outcome Play(bool granterOrderReversed, int32_t syncTestTicks) {
    Enter("scn_field_basic");
    engine::Object* granters = engine::Object::Create("Granters");
    if (granterOrderReversed) {
      granters->AddComponent<BadgeGranter>();
      granters->AddComponent<RatingGranter>();
      granters->AddComponent<ExperienceGranter>();
    } else {
      AddMatchGranters(*granters);
    }
    sim::SessionSetup s = MakeSessionSetup(setup);
    s.syncTestTicks = syncTestTicks;
    auto rule = std::make_unique<test::TickScript>();
    rule->script = ScoreTheWinningGoal;
    s.systems.insert(s.systems.begin() + 4, std::move(rule));  // before GameSystem
    session = std::make_unique<sim::LocalSession>(std::move(s), 0b1);
    MatchGame::Attach(*session, &setup);
    session->SetConnected(0, true);
    session->SetPlayerRecord(0, test::RecordBytes(300));
    loop = granters->AddComponent<GameLoop>();
    loop->session = session.get();

    const int before = spy.Writes(UserProfile::kSaveKey);
    Outcome out;
    for (int frame = 0; frame < 200; ++frame) {
      engine_.Step(1.0f / 60);
      EXPECT_FALSE(session->Stopped()) << sim::Describe(session->Error());
      if (GameSystem::GetGameState(const_cast<sim::Frame&>(session->Verified())) == EGameState::MatchFinished) break;
    }
    EXPECT_EQ(GameSystem::GetGameState(const_cast<sim::Frame&>(session->Verified())), EGameState::MatchFinished);
    out.experience = Score().experience;
    out.rating = Score().rating;
    out.badges = Score().badgesEarned;
    out.saves = spy.Writes(UserProfile::kSaveKey) - before;
    return out;
  }

  // The game goes, as the match scene's end takes it.
  void EndGame() {
    loop->session = nullptr;
    session.reset();
  }

  std::unique_ptr<sim::LocalSession> session;
  GameLoop* loop = nullptr;
};

int32_t Badge(const Outcome& o, EBadges b) { return o.badges[static_cast<size_t>(b)]; }

TEST_F(MatchProgressTest, APublicMatchWrittenOnceWithEveryGrantInBothRegistrationOrders) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "badges, rating, experience" : "experience, rating, badges");
    const Outcome start{Score().experience, Score().rating, Score().badgesEarned, 0};
    const Outcome end = Play(reversed, 0);
    EXPECT_EQ(end.saves, 1);
    // The winning goal's badges came before MatchEnding: Goal, then MVP, Lose and Win.
    EXPECT_EQ(Badge(end, EBadges::Goal) - Badge(start, EBadges::Goal), 1);
    EXPECT_EQ(Badge(end, EBadges::MVP) - Badge(start, EBadges::MVP), 1);
    EXPECT_EQ(Badge(end, EBadges::Win) - Badge(start, EBadges::Win), 1);
    EXPECT_EQ(Badge(end, EBadges::Lose) - Badge(start, EBadges::Lose), 1);
    // Every badge of the match is worth its authored experience, no bonus running.
    int32_t worth = 0;
    for (size_t b = 0; b < end.badges.size(); ++b)
      worth += (end.badges[b] - start.badges[b]) *
               BadgeExperience(assets, sim::AssetRefFromPath("badges/badges"), static_cast<EBadges>(b));
    EXPECT_GE(worth, 100 + 100 + 50 + 100);
    EXPECT_EQ(end.experience - start.experience, worth) << ::testing::PrintToString(end.badges);
    EXPECT_GT(end.rating, start.rating);
    // The one save holds all three grants.
    const std::string stored = Stored();
    EXPECT_NE(stored.find("\"experience\":" + std::to_string(end.experience)), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"rating\":" + std::to_string(end.rating)), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"badgesEarned\":[0," + std::to_string(Badge(end, EBadges::Goal)) + ","), std::string::npos)
        << stored;

    const int written = spy.Writes(UserProfile::kSaveKey);
    EndGame();  // nothing more to grant or save
    engine_.Step(0.01f);
    EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), written);
  }
}

TEST_F(MatchProgressTest, TheSyncTestsReSimulationsGrantNothingMore) {
  const Outcome plain = Play(false, 0);
  EndGame();
  Score() = UserScore{};
  Score().rating = 300;
  const Outcome resimulated = Play(false, 8);
  EXPECT_EQ(resimulated.experience, plain.experience);
  EXPECT_EQ(resimulated.rating, plain.rating);
  EXPECT_EQ(resimulated.badges, plain.badges);
  EXPECT_EQ(resimulated.saves, 1);
}

}  // namespace
}  // namespace ts
