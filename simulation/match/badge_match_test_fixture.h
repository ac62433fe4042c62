// Shared by the badge and on-fire tests: a match on a small asset set of its
// own (every badge worth 10 points, a goal 100; two on-fire tunings), run in
// a LocalSession with a script system after the fixed list. A test builds
// its characters, ball and goals in a script and raises the signals there,
// as the systems that own them would; the log holds the events that badges
// and the meter raise, in the order they were raised.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/asset_db.h"
#include "platform/sim/fp_decimal.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/transform.h"
#include "simulation/ball/ball_asset.h"
#include "simulation/events/events.h"
#include "simulation/match/badges_config.h"
#include "simulation/match/game_mode.h"
#include "simulation/match/game_system.h"
#include "simulation/match/on_fire_behaviour.h"
#include "simulation/session/match_session.h"
#include "simulation/session/script_test_fixture.h"
#include "simulation/session/test_assets.h"
#include "simulation/training/training_tutorial.h"

namespace ts::test {

using namespace sim::literals;

inline constexpr int32_t kRed = 0;
inline constexpr int32_t kBlue = 1;
inline constexpr int32_t kBot = -1;  // no PlayerLink

struct BadgeMatchOptions {
  bool tutorial = false;
  int32_t winScore = 10;
  int32_t syncTestTicks = 0;
  // The system appended after the fixed list; when none, a script system
  // that runs each tick's test code after every system of the list.
  std::unique_ptr<sim::System> script;
};

inline std::string Name(sim::EntityRef e) { return !e.IsValid() ? "none" : "e" + std::to_string(e.index); }

inline std::string BadgeName(EBadges badge) {
  return std::string(sim::EnumNameOf(EnumNames(badge), static_cast<int32_t>(badge)));
}

// The log's lines.
inline std::string Earned(sim::EntityRef e, EBadges badge) { return "badge " + Name(e) + " " + BadgeName(badge); }
inline std::string EarnedLocal(PlayerRef player, EBadges badge) {
  return "local p" + std::to_string(player) + " " + BadgeName(badge);
}
inline std::string ScoreOf(sim::EntityRef e, int32_t score) { return "score " + Name(e) + " " + std::to_string(score); }
inline std::string StatOf(sim::EntityRef e, EScoreboardStats stat, int32_t count) {
  static constexpr const char* kNames[] = {"Goals", "Saves", "Assists", "Steals"};
  return "stat " + Name(e) + " " + kNames[static_cast<int32_t>(stat)] + " " + std::to_string(count);
}
inline std::string ChargeOf(sim::EntityRef e, sim::FP charge) {
  return "charge " + Name(e) + " " + sim::FormatDecimal(charge);
}

class BadgeMatch {
 public:
  explicit BadgeMatch(BadgeMatchOptions options = {}) {
    auto mode = std::make_unique<FootballGameMode>();
    mode->winScore = options.winScore;
    setup_.config.gameMode = assets_.Add("modes/football", "FootballGameMode", std::move(mode));
    setup_.config.badgesConfig = AddBadges();
    quick = AddBehaviour("onfire/quick", 5_fp, 10_fp, 1_fp);
    slow = AddBehaviour("onfire/slow", 1_fp, 2_fp, 5_fp);
    // The ball's signals change its state through the behaviour it names.
    assets_.Add("ball/test", "ASBall", ValidBallAsset());
    if (options.tutorial) setup_.config.trainingMode = assets_.Add("training/tutorial", "TrainingTutorial", std::make_unique<TrainingTutorial>());
    const auto errors = assets_.Freeze();
    EXPECT_TRUE(errors.empty()) << errors.front().Text();
    setup_.assets = &assets_;

    sim::SessionSetup s = MakeSessionSetup(setup_);
    if (!options.script) options.script = std::make_unique<ScriptSystem>(ScriptOptions{.name = "BadgeScript"});
    script_ = dynamic_cast<ScriptSystem*>(options.script.get());
    s.systems.push_back(std::move(options.script));
    s.syncTestTicks = options.syncTestTicks;
    s.checksumInterval = 1;
    s.onVerifiedChecksum = [this](int32_t, uint64_t sum) { checksums.push_back(sum); };
    session_ = std::make_unique<sim::LocalSession>(std::move(s));
    Listen();
    // The set-up and the first tick: the match is in its warm-up, with an
    // empty log.
    EXPECT_TRUE(Tick()) << error();
    log.clear();
  }

  // Simulates the next tick, running `script` in it. False once the session
  // has stopped (error() says why).
  bool Tick(std::function<void(sim::Frame&)> script = {}) {
    return script_ != nullptr ? TickWith(*session_, *script_, script) : session_->Tick();
  }
  void Ticks(int32_t n) {
    for (int32_t i = 0; i < n; ++i) ASSERT_TRUE(Tick()) << error();
  }
  std::string error() const { return sim::Describe(session_->Error()); }

  sim::Frame& Frame() { return const_cast<sim::Frame&>(session_->Verified()); }
  sim::LocalSession& Session() { return *session_; }

  // The log so far, emptied.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  // The badge lines of the log so far, emptied.
  std::vector<std::string> TakeBadges() {
    std::vector<std::string> out;
    for (std::string& line : Take())
      if (line.starts_with("badge ")) out.push_back(std::move(line));
    return out;
  }

  sim::AssetRef quick;  // timerFallOff 5, timerFallOffAfterOnFire 10, 1 per tick
  sim::AssetRef slow;   // 1, 2, 5 per tick
  std::vector<std::string> log;
  std::vector<uint64_t> checksums;

 private:
  sim::AssetRef AddBadges() {
    auto table = std::make_unique<BadgesConfig>();
    for (int32_t b = 0; b < static_cast<int32_t>(EBadges::MAX); ++b) {
      const auto badge = static_cast<EBadges>(b);
      auto config = std::make_unique<BadgeConfig>();
      config->score = badge == EBadges::Goal ? 100 : 10;
      table->badgeData.push_back({badge, assets_.Add("badges/" + BadgeName(badge), "BadgeConfig", std::move(config))});
    }
    return assets_.Add("badges/badges", "BadgesConfig", std::move(table));
  }

  sim::AssetRef AddBehaviour(const std::string& path, sim::FP fallOff, sim::FP afterOnFire, sim::FP amount) {
    auto b = std::make_unique<OnFireBehaviour>();
    b->timerFallOff = fallOff;
    b->timerFallOffAfterOnFire = afterOnFire;
    b->timerFallOffAmount = amount;
    b->ChargeGainGoal = 30_fp;
    b->ChargeGainGoalAerial = 15_fp;
    b->ChargeGainGoalLob = 15_fp;
    b->ChargeGainAssist = 20_fp;
    b->ChargeGainSave = 20_fp;
    b->ChargeGainSteal = 15_fp;
    b->ChargeGainTapPass = 10_fp;
    b->ChargeGainDodge = 10_fp;
    b->ChargeGainKnockback = 10_fp;
    b->ChargeGainStomp = 10_fp;
    b->ChargeLostStolen = -15_fp;
    b->ChargeLostStomped = -10_fp;
    b->ChargeLostKnockbacked = -10_fp;
    b->ChargeLostGoal = -20_fp;
    return assets_.Add(path, "OnFireBehaviour", std::move(b));
  }

  void Listen() {
    sim::EventDispatcher& d = session_->Events();
    d.Listen<EventOnGoal>([this](const EventOnGoal& e) { log.push_back("goal " + Name(e.scorerEntity)); });
    d.Listen<EventOnGoalsChanged>([this](const EventOnGoalsChanged& e) {
      log.push_back("goals " + std::to_string(e.teamIndex) + " " + std::to_string(e.newGoals));
    });
    d.Listen<EventOnBadgeEarned>([this](const EventOnBadgeEarned& e) { log.push_back(Earned(e.entity, e.badge)); });
    d.Listen<EventOnBadgeEarnedLocal>(
        [this](const EventOnBadgeEarnedLocal& e) { log.push_back(EarnedLocal(e.localPlayer, e.badge)); });
    d.Listen<EventOnScoreChanged>([this](const EventOnScoreChanged& e) { log.push_back(ScoreOf(e.entity, e.newScore)); });
    d.Listen<EventOnScoreboardStatChanged>(
        [this](const EventOnScoreboardStatChanged& e) { log.push_back(StatOf(e.entity, e.stat, e.newCount)); });
    d.Listen<EventOnFireChargeAmountChanged>(
        [this](const EventOnFireChargeAmountChanged& e) { log.push_back(ChargeOf(e.entity, e.chargeAmount)); });
    d.Listen<EventUpdateRoomPropertiesJoinable>([this](const EventUpdateRoomPropertiesJoinable& e) {
      log.push_back(std::string("joinable ") + (e.joinable ? "true" : "false"));
    });
    d.Listen<EventOnGameStateChanged>([this](const EventOnGameStateChanged& e) {
      log.push_back("state " + std::to_string(static_cast<int32_t>(e.oldState)) + " " +
                    std::to_string(static_cast<int32_t>(e.newState)));
    });
  }

  sim::AssetDB assets_;
  MatchSetup setup_;
  ScriptSystem* script_ = nullptr;
  std::unique_ptr<sim::LocalSession> session_;
};

// ---- Building the pitch in a script

// A character on a team (kRed, kBlue, or -1 for none), linked to a player
// slot unless `player` is kBot, with a score, an on-fire meter and a place.
inline sim::EntityRef AddCharacter(sim::Frame& f, int32_t team, PlayerRef player, sim::AssetRef behaviour) {
  const sim::EntityRef e = f.Create();
  f.Add<Character>(e);
  f.Add<Score>(e);
  f.Add<OnFire>(e)->Behaviour = behaviour;
  f.Add<sim::Transform2D>(e);
  f.Add<sim::Transform2DVertical>(e)->height = 1.8_fp;
  if (team >= 0) *f.Add<TeamLink>(e) = {0, team};
  if (player != kBot) f.Add<PlayerLink>(e)->Player = player;
  return e;
}

inline sim::EntityRef AddBall(sim::Frame& f) {
  const sim::EntityRef e = f.Create();
  Ball* ball = f.Add<Ball>(e);
  ball->CurrentState = EBallState::Kick;
  ball->Behaviour = sim::AssetRefFromPath("ball/test");
  f.Add<sim::Transform2D>(e);
  f.Add<sim::Transform2DVertical>(e);
  return e;
}

// The goal the ball enters to score for `scoringTeam`; it stands in the other
// team's half.
inline sim::EntityRef AddGoal(sim::Frame& f, int32_t scoringTeam) {
  const sim::EntityRef e = f.Create();
  f.Add<Goal>(e)->scoringTeam = scoringTeam;
  *f.Add<TeamLink>(e) = {0, 1 - scoringTeam};
  return e;
}

inline Game& TheGame(sim::Frame& f) { return f.GetSingleton<Game>(); }

}  // namespace ts::test
