// What a headless match tells the player, gathered from the events as the
// session delivers them and from the verified frame at the end: the
// timeline (kick-off, goals with scorer, clock and score, the clock's end
// rules, full time), the result, the scoreboard with each character's badges,
// the MVP, and counts of the play, for the match and for each character.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sim/asset_db.h"
#include "platform/sim/event_dispatcher.h"
#include "platform/sim/fp.h"
#include "platform/sim/frame.h"
#include "simulation/match/bot_names.h"
#include "simulation/state/enums.h"

namespace runner {

struct Moment {
  int32_t tick = 0;
  sim::FP gameTime;  // the match clock when it happened
  bool goal = false;
  int32_t team = -1;  // goals: the team credited
  std::string what;   // "kick-off", or the scorer of a goal
  std::array<int32_t, 2> score{};  // after it
};

// What the characters did, counted from the delivered events. A pass is a
// kick aimed at a team-mate (the kicker's automatic target was one, or the
// kick left within 20 degrees of one and nearer to it than to the goal the
// kicker attacks); it is received when the ball's next owner is one of the kicker's team-mates. Every
// other kick is a shot, sorted by the strength it was charged to. A tackle is
// a tackle that hit (EventCharacterDidTackle); a steal a tackle that took the
// ball; a dodge is a character entering Dodging.
struct PlayCounts {
  // Shots by charged strength: below 0.25, 0.5, 0.75, 1, and the full charge.
  static constexpr size_t kChargeBuckets = 5;

  int32_t goals = 0;
  int32_t passes = 0;
  int32_t passesReceived = 0;
  int32_t shots = 0;
  std::array<int32_t, kChargeBuckets> shotCharge{};
  int32_t perfectKicks = 0;
  int32_t tackles = 0;
  int32_t steals = 0;
  int32_t dodges = 0;
  int32_t emotes = 0;

  int32_t FullCharge() const { return shotCharge[kChargeBuckets - 1]; }
};

struct PlayerLine {
  int32_t entity = 0;
  int32_t team = 0;
  int32_t index = 0;  // slot in the team
  std::string name;   // "Red 2"
  int32_t human = -1;  // the controlling player's slot, -1 for a bot
  std::string botName;  // a bot's display name (BotNames), empty without one
  int32_t points = 0;
  std::array<int32_t, 4> stats{};  // by EScoreboardStats
  std::array<int32_t, 16> badges{};  // by EBadges
  std::string personality;  // a bot's configuration set (its asset path), empty for a human
  PlayCounts play;
};

class MatchLog {
 public:
  // `matchDuration`: the game mode's playing time, for the clock of overtime.
  explicit MatchLog(sim::FP matchDuration) : matchDuration_(matchDuration) {}

  // Listens to every event delivered to `events`; `line` (if set) hears each
  // as "<tick> <event text>".
  void Attach(sim::EventDispatcher& events, std::function<void(const std::string&)> line = {});
  // Reads the clock of a verified frame after its tick's events: a change of
  // the clock goes on the timeline at the tick it happened (the clock event
  // comes only when a whole second passes).
  void See(const sim::Frame& f);
  // Takes the result and the scoreboard from the last verified frame;
  // `assets` (if given) names each bot's personality, `botNames` each bot.
  void Finish(const sim::Frame& f, const sim::AssetDB* assets = nullptr, const ts::BotNames* botNames = nullptr);

  // The clock as a player reads it: "4:05", and "5:00+0:12" in overtime.
  std::string Clock(sim::FP gameTime) const;
  sim::FP MatchDuration() const { return matchDuration_; }

  const std::vector<Moment>& Timeline() const { return timeline_; }
  const std::vector<PlayerLine>& Players() const { return players_; }
  bool HasGame() const { return hasGame_; }
  ts::EGameState State() const { return state_; }
  ts::EGameClockState ClockState() const { return clock_; }
  sim::FP GameTime() const { return gameTime_; }
  std::array<int32_t, 2> Score() const { return score_; }
  const std::array<std::string, 2>& TeamNames() const { return teamNames_; }
  // The character awarded the MVP badge, or -1.
  int32_t MvpEntity() const { return mvp_; }
  const PlayerLine* Player(int32_t entity) const;
  int32_t EventCount() const { return events_; }
  const PlayCounts& Counts() const { return counts_; }

 private:
  void Heard(const sim::EventBase& e);
  std::string Who(const sim::Frame& f, sim::EntityRef e) const;
  void Note(const sim::EventBase& e, std::string what);
  void CountKick(const sim::Frame& f, sim::EntityRef kicker, bool perfect);
  void Note(int32_t tick, sim::FP gameTime, std::string what);
  // A new clock state, with how a last chance ended when it did.
  void ClockChanged(int32_t tick, sim::FP gameTime, ts::EGameClockState clock);
  void TakeTeamNames(const sim::Frame& f);
  void CountPass(const sim::Frame& f, sim::EntityRef newOwner);
  // Adds one to a count of the match and of the character `e`.
  void Add(sim::EntityRef e, int32_t PlayCounts::*count);

  sim::FP matchDuration_;
  std::vector<Moment> timeline_;
  std::vector<PlayerLine> players_;
  std::map<int32_t, std::array<int32_t, 16>> badgesByEntity_;  // by entity index
  std::array<int32_t, 2> score_{};
  std::array<std::string, 2> teamNames_{"Red", "Blue"};
  ts::EGameState state_ = ts::EGameState::None;
  ts::EGameClockState clock_ = ts::EGameClockState::Running;
  ts::EGameClockState heardClock_ = ts::EGameClockState::Running;
  std::array<int32_t, 2> lastChanceScore_{};  // the score when the last chance began
  sim::FP gameTime_;
  bool hasGame_ = false;
  bool kickedOff_ = false;
  int32_t mvp_ = -1;
  int32_t events_ = 0;
  PlayCounts counts_;
  std::map<int32_t, PlayCounts> playByEntity_;  // by entity index
  sim::EntityRef passer_ = sim::EntityRef::None();  // the last pass's kicker, until the ball's next owner
};

}  // namespace runner
