// Shared by the badge and on-fire tests: the match bench on a small asset
// set of its own (every badge worth 10 points, a goal 100; two on-fire
// tunings), the fixed system list with the bench's script system after it. A test builds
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
  // The script system, appended after the fixed list: it runs each tick's
  // test code after every system of the list.
  ScriptOptions script = {.name = "BadgeScript"};
  // Its standing rules, every tick before the tick's code.
  std::function<void(sim::Frame&)> rules = {};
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

// The events that badges and the meter raise, as the log's lines.
inline std::string DescribeBadgeEvent(const sim::EventBase& e) {
  switch (e.id) {
    case EventOnGoal::ID:
      return "goal " + Name(static_cast<const EventOnGoal&>(e).scorerEntity);
    case EventOnGoalsChanged::ID: {
      const auto& x = static_cast<const EventOnGoalsChanged&>(e);
      return "goals " + std::to_string(x.teamIndex) + " " + std::to_string(x.newGoals);
    }
    case EventOnBadgeEarned::ID: {
      const auto& x = static_cast<const EventOnBadgeEarned&>(e);
      return Earned(x.entity, x.badge);
    }
    case EventOnBadgeEarnedLocal::ID: {
      const auto& x = static_cast<const EventOnBadgeEarnedLocal&>(e);
      return EarnedLocal(x.localPlayer, x.badge);
    }
    case EventOnScoreChanged::ID: {
      const auto& x = static_cast<const EventOnScoreChanged&>(e);
      return ScoreOf(x.entity, x.newScore);
    }
    case EventOnScoreboardStatChanged::ID: {
      const auto& x = static_cast<const EventOnScoreboardStatChanged&>(e);
      return StatOf(x.entity, x.stat, x.newCount);
    }
    case EventOnFireChargeAmountChanged::ID: {
      const auto& x = static_cast<const EventOnFireChargeAmountChanged&>(e);
      return ChargeOf(x.entity, x.chargeAmount);
    }
    case EventUpdateRoomPropertiesJoinable::ID:
      return std::string("joinable ") + (static_cast<const EventUpdateRoomPropertiesJoinable&>(e).joinable ? "true" : "false");
    case EventOnGameStateChanged::ID: {
      const auto& x = static_cast<const EventOnGameStateChanged&>(e);
      return "state " + std::to_string(static_cast<int32_t>(x.oldState)) + " " +
             std::to_string(static_cast<int32_t>(x.newState));
    }
    default:
      return {};
  }
}

class BadgeMatch : public BenchSession {
 public:
  explicit BadgeMatch(BadgeMatchOptions options = {}) {
    Start({.content =
               [&](sim::AssetDB& assets, MatchSetup& match) {
                 auto mode = std::make_unique<FootballGameMode>();
                 mode->winScore = options.winScore;
                 match.config.gameMode = assets.Add("modes/football", "FootballGameMode", std::move(mode));
                 match.config.badgesConfig = AddBadges(assets);
                 quick = AddBehaviour(assets, "onfire/quick", 5_fp, 10_fp, 1_fp);
                 slow = AddBehaviour(assets, "onfire/slow", 1_fp, 2_fp, 5_fp);
                 // The ball's signals change its state through the behaviour it names.
                 assets.Add("ball/test", "ASBall", ValidBallAsset());
                 if (options.tutorial)
                   match.config.trainingMode =
                       assets.Add("training/tutorial", "TrainingTutorial", std::make_unique<TrainingTutorial>());
               },
           .script = std::move(options.script),
           .scriptAt = -1,
           .rules = std::move(options.rules),
           .syncTestTicks = options.syncTestTicks,
           .describe = DescribeBadgeEvent});
    // The set-up and the first tick: the match is in its warm-up, with an
    // empty log.
    EXPECT_TRUE(Tick()) << error();
    log.clear();
  }
  ~BadgeMatch() { Stop(); }

  // Simulates the next tick, running `script` in it. False once the session
  // has stopped (error() says why).
  bool Tick(const std::function<void(sim::Frame&)>& script = {}) {
    std::string ignored;
    return TryTick(script, ignored);
  }
  std::string error() const { return ErrorText(); }
  sim::Frame& Frame() { return F(); }

  // The log so far, emptied.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    for (auto& [tick, line] : log) out.push_back(std::move(line));
    log.clear();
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

 private:
  static sim::AssetRef AddBadges(sim::AssetDB& assets) {
    auto table = std::make_unique<BadgesConfig>();
    for (int32_t b = 0; b < static_cast<int32_t>(EBadges::MAX); ++b) {
      const auto badge = static_cast<EBadges>(b);
      auto config = std::make_unique<BadgeConfig>();
      config->score = badge == EBadges::Goal ? 100 : 10;
      table->badgeData.push_back({badge, assets.Add("badges/" + BadgeName(badge), "BadgeConfig", std::move(config))});
    }
    return assets.Add("badges/badges", "BadgesConfig", std::move(table));
  }

  static sim::AssetRef AddBehaviour(sim::AssetDB& assets, const std::string& path, sim::FP fallOff, sim::FP afterOnFire,
                                    sim::FP amount) {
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
    return assets.Add(path, "OnFireBehaviour", std::move(b));
  }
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
