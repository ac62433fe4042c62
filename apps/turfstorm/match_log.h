// What a headless match tells the player, gathered from the events as the
// session delivers them and from the verified frame at the end: the
// timeline (kick-off, goals with scorer, clock and score, the clock's end
// rules, full time), the result, the scoreboard with each character's badges,
// the MVP, and counts of the play: goals, passes, tackles, dodges, emotes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sim/event_dispatcher.h"
#include "platform/sim/fp.h"
#include "platform/sim/frame.h"
#include "simulation/enums.h"

namespace runner {

struct Moment {
  int32_t tick = 0;
  sim::FP gameTime;  // the match clock when it happened
  bool goal = false;
  int32_t team = -1;  // goals: the team credited
  std::string what;   // "kick-off", or the scorer of a goal
  std::array<int32_t, 2> score{};  // after it
};

struct PlayerLine {
  int32_t entity = 0;
  int32_t team = 0;
  int32_t index = 0;  // slot in the team
  std::string name;   // "Red 2"
  int32_t human = -1;  // the controlling player's slot, -1 for a bot
  int32_t points = 0;
  std::array<int32_t, 4> stats{};  // by EScoreboardStats
  std::array<int32_t, 16> badges{};  // by EBadges
};

// What the characters did, counted from the delivered events. A pass is a
// kick by a character after which the ball's next owner is one of the
// kicker's team-mates; a tackle is a tackle that hit (EventCharacterDidTackle);
// a dodge is a character entering Dodging.
struct PlayCounts {
  int32_t goals = 0;
  int32_t passes = 0;
  int32_t tackles = 0;
  int32_t dodges = 0;
  int32_t emotes = 0;
};

class MatchLog {
 public:
  // `matchDuration`: the game mode's playing time, for the clock of overtime.
  explicit MatchLog(sim::FP matchDuration) : matchDuration_(matchDuration) {}

  // Listens to every event delivered to `events`; `line` (if set) hears each
  // as "<tick> <event text>".
  void Attach(sim::EventDispatcher& events, std::function<void(const std::string&)> line = {});
  // Takes the result and the scoreboard from the last verified frame.
  void Finish(const sim::Frame& f);

  // The clock as a player reads it: "4:05", and "5:00+0:12" in overtime.
  std::string Clock(sim::FP gameTime) const;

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
  void CountPass(const sim::Frame& f, sim::EntityRef newOwner);

  sim::FP matchDuration_;
  std::vector<Moment> timeline_;
  std::vector<PlayerLine> players_;
  std::map<int32_t, std::array<int32_t, 16>> badgesByEntity_;  // by entity index
  std::array<int32_t, 2> score_{};
  std::array<std::string, 2> teamNames_{"Red", "Blue"};
  ts::EGameState state_ = ts::EGameState::None;
  ts::EGameClockState clock_ = ts::EGameClockState::Running;
  ts::EGameClockState heardClock_ = ts::EGameClockState::Running;
  sim::FP gameTime_;
  bool hasGame_ = false;
  bool kickedOff_ = false;
  int32_t mvp_ = -1;
  int32_t events_ = 0;
  PlayCounts counts_;
  sim::EntityRef kicker_ = sim::EntityRef::None();  // the last kick's, until the ball's next owner
};

}  // namespace runner
