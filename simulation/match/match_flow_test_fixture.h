// Shared by the tests of the match flow, teams, goals and score: the match
// bench on the authored content (pitch, prototypes, game mode, badges), the
// fixed system list with two systems of the test's own:
//
//  - the bench's script system right after the physics system, which runs
//    the test's code for a tick where the physics system's goals would come,
//    before GameSystem's update;
//  - a recorder after it, which writes down the signals it handles. Being
//    ahead of every game system, it hears each signal as it is raised.
//
// Heard(tick) gives that tick's signals and events in the order they were
// raised: a signal sits before the first event raised after it. A sync test
// re-simulates ticks with the script of the tick being made (TickWith), so
// a run with one scripts through `everyTick` alone.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/asset_db.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/tick_context.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/map/map.h"
#include "simulation/match/game_mode.h"
#include "simulation/match/game_system.h"
#include "simulation/session/content_test_fixture.h"
#include "simulation/session/match_session.h"
#include "simulation/session/script_test_fixture.h"
#include "simulation/wire/commands.h"

namespace ts::test {

// "e<index>", or "none".
std::string EntityName(sim::EntityRef e);
// A short text of the event's class and the fields the match tests read.
std::string Describe(const sim::EventBase& e);
// The number of events raised so far in the tick f is simulating.
int32_t EventsRaised(const sim::Frame& f);

struct HeardItem {
  int32_t tick = 0;
  int32_t position = 0;  // signals: events raised before it; events: their index in the tick
  bool signal = false;
  std::string what;
};

// Writes down the signals the match tests follow.
class SignalRecorder : public sim::System,
                       public ISignalOnGameStateChanged,
                       public ISignalOnGoal,
                       public ISignalOnGoalsChanged,
                       public ISignalOnEntityAddedToTeam,
                       public ISignalOnEntityRemovedFromTeam,
                       public ISignalOnEntityRespawned,
                       public ISignalOnBallChangeOwner,
                       public ISignalSwitchCharacterState {
 public:
  SignalRecorder() : System("SignalRecorder") {}

  void OnGameStateChanged(sim::Frame& f, EGameState oldState, EGameState newState) override;
  void OnGoal(sim::Frame& f, sim::EntityRef goal, sim::EntityRef ball, sim::EntityRef scorer) override;
  void OnGoalsChanged(sim::Frame& f, int32_t team, int32_t goals) override;
  void OnEntityAddedToTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) override;
  void OnEntityRemovedFromTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) override;
  void OnEntityRespawned(sim::Frame& f, sim::EntityRef entity) override;
  void OnBallChangeOwner(sim::Frame& f, sim::EntityRef ball, sim::EntityRef oldOwner, sim::EntityRef newOwner) override;
  void SwitchCharacterState(sim::Frame& f, sim::EntityRef entity, ECharacterState state) override;

  std::vector<HeardItem> heard;

 private:
  void Note(const sim::Frame& f, std::string what);
};

struct MatchOptions {
  bool privateMatch = false;
  bool tutorial = false;  // the settings name a training mode
  // Changes to the authored game mode, made before the content is frozen.
  std::function<void(FootballGameMode&)> tune;
  // Systems standing in for those of the fixed list at the same position.
  std::function<std::unique_ptr<sim::System>(size_t index, std::unique_ptr<sim::System> system)> replace;
  int32_t syncTestTicks = 0;
  // Runs in every tick, re-simulations included, before the tick's own script.
  std::function<void(sim::Frame&)> everyTick;
};

class ScriptedMatch : public BenchSession {
 public:
  explicit ScriptedMatch(const MatchOptions& options = {});
  ~ScriptedMatch() { Stop(); }

  const Game& GameState() const { return Reading(Frame()).GetSingleton<Game>(); }
  const FootballGameMode& Mode() const { return *mode_; }

  // The tick's signals and events, in the order they happened. Tick 0 is the
  // set-up.
  std::vector<std::string> Heard(int32_t tick) const;
  // Every event of the run whose text starts with `prefix`, with its tick.
  std::vector<std::pair<int32_t, std::string>> Events(const std::string& prefix) const;
  // The ticks at which the match entered each state, in order.
  std::vector<std::pair<int32_t, EGameState>> StateChanges() const;

 private:
  const FootballGameMode* mode_ = nullptr;
  SignalRecorder* recorder_ = nullptr;
  std::vector<HeardItem> events_;
  std::vector<std::pair<int32_t, EGameState>> states_;
  int32_t deliveredTick_ = -1;
  int32_t deliveredInTick_ = 0;
};

// In a tick's script: the ball enters the goal that scores for `team`, as
// the physics system reports it.
void ScoreInto(sim::Frame& f, int32_t scoringTeam);
// The goal entity that scores for the team.
sim::EntityRef GoalFor(sim::Frame& f, int32_t scoringTeam);
sim::EntityRef TheBall(sim::Frame& f);
// The characters on the pitch, in entity order.
std::vector<sim::EntityRef> Characters(const sim::Frame& f);
// Gives the ball to the character (or to nobody), as a possession change
// would leave it: the holder's Character.Ball and the ball's playerHeld.
void GiveBall(sim::Frame& f, sim::EntityRef holder);

// ---- Inline parts

inline bool IsCharacterBehaviourEvent(int32_t id) {
  switch (id) {
    case EventOnCharacterStateChanged::ID:
    case EventOnTargetChanged::ID:
    case EventCharacterLanded::ID:
    case EventCharacterLandedSynced::ID:
    case EventCharacterJumped::ID:
    case EventCharacterStartFalling::ID:
    case EventStaminaDepleted::ID:
    case EventStaminaRefilled::ID:
    case EventTrySprintWithoutStamina::ID:
      return true;
    default:
      return false;
  }
}

inline std::string EntityName(sim::EntityRef e) { return e.IsValid() ? "e" + std::to_string(e.index) : "none"; }

inline int32_t EventsRaised(const sim::Frame& f) {
  int32_t n = 0;
  for (const sim::EventList::Entry* e = sim::ContextOf(f).events->First(); e != nullptr; e = e->next) ++n;
  return n;
}

namespace detail {
inline const char* StateName(EGameState s) {
  static const char* const kNames[] = {"None",         "MatchWarmup", "MatchStarting", "RoundStarting", "RoundRunning",
                                       "RoundOvertime", "RoundEnding", "RoundFinished", "MatchEnding",   "MatchFinished"};
  const auto i = static_cast<int32_t>(s);
  return i >= 0 && i < 10 ? kNames[i] : "?";
}
inline const char* ClockName(EGameClockState c) {
  static const char* const kNames[] = {"Running", "TimeUp", "Overtime", "LastBall", "LastChance"};
  const auto i = static_cast<int32_t>(c);
  return i >= 0 && i < 5 ? kNames[i] : "?";
}
inline std::string Args(std::initializer_list<std::string> parts) {
  std::string out = "(";
  for (const std::string& p : parts) out += (out.size() > 1 ? ", " : "") + p;
  return out + ")";
}
inline std::string Str(int64_t v) { return std::to_string(v); }
}  // namespace detail

inline std::string Describe(const sim::EventBase& e) {
  using detail::Args;
  using detail::Str;
  const std::string name = GetEventType(e.id).name;
  switch (e.id) {
    case EventOnGameStateChanged::ID: {
      const auto& x = static_cast<const EventOnGameStateChanged&>(e);
      return name + Args({detail::StateName(x.oldState), detail::StateName(x.newState)});
    }
    case EventOnMatchTimerLeft::ID: {
      const auto& x = static_cast<const EventOnMatchTimerLeft&>(e);
      return name + Args({Str(x.time), detail::ClockName(x.clock)});
    }
    case EventOnLastChanceTimerChanged::ID:
      return name + Args({Str(static_cast<const EventOnLastChanceTimerChanged&>(e).normalizedTime.raw)});
    case EventUpdateRoomPropertiesJoinable::ID:
      return name + Args({static_cast<const EventUpdateRoomPropertiesJoinable&>(e).joinable ? "true" : "false"});
    case EventOnGoal::ID: {
      const auto& x = static_cast<const EventOnGoal&>(e);
      return name + Args({EntityName(x.goalEntity), EntityName(x.ballEntity), EntityName(x.scorerEntity)});
    }
    case EventOnGoalsChanged::ID: {
      const auto& x = static_cast<const EventOnGoalsChanged&>(e);
      return name + Args({Str(x.teamIndex), Str(x.newGoals)});
    }
    case EventOnEntityAddedToTeam::ID: {
      const auto& x = static_cast<const EventOnEntityAddedToTeam&>(e);
      return name + Args({EntityName(x.entity), Str(x.team)});
    }
    case EventOnEntityRemovedFromTeam::ID: {
      const auto& x = static_cast<const EventOnEntityRemovedFromTeam&>(e);
      return name + Args({EntityName(x.entity), Str(x.team)});
    }
    case EventOnSetTeamNameProcessed::ID: {
      const auto& x = static_cast<const EventOnSetTeamNameProcessed&>(e);
      return name + Args({Str(x.team), std::string(x.teamName.View())});
    }
    case EventOnEntityRespawned::ID: {
      const auto& x = static_cast<const EventOnEntityRespawned&>(e);
      return name + Args({EntityName(x.respawnedEntity), Str(x.spawnPointPosition.x.raw), Str(x.spawnPointPosition.y.raw),
                          Str(x.spawnPointHeight.raw), Str(x.spawnPointRotation.raw)});
    }
    case EventOnScoreChanged::ID: {
      const auto& x = static_cast<const EventOnScoreChanged&>(e);
      return name + Args({EntityName(x.entity), Str(x.oldScore), Str(x.newScore)});
    }
    case EventOnScoreboardStatChanged::ID: {
      const auto& x = static_cast<const EventOnScoreboardStatChanged&>(e);
      return name + Args({EntityName(x.entity), Str(static_cast<int32_t>(x.stat)), Str(x.oldCount), Str(x.newCount)});
    }
    case EventOnFireChargeAmountChanged::ID: {
      const auto& x = static_cast<const EventOnFireChargeAmountChanged&>(e);
      return name + Args({EntityName(x.entity), Str(x.chargeAmount.raw)});
    }
    case EventOnBallEntitySetup::ID:
      return name + Args({EntityName(static_cast<const EventOnBallEntitySetup&>(e).ballEntity)});
    default:
      return name;
  }
}

inline void SignalRecorder::Note(const sim::Frame& f, std::string what) {
  heard.push_back({f.Tick(), EventsRaised(f), true, std::move(what)});
}
inline void SignalRecorder::OnGameStateChanged(sim::Frame& f, EGameState oldState, EGameState newState) {
  // With the state Game.state still holds.
  Note(f, std::string("OnGameStateChanged(") + detail::StateName(oldState) + ", " + detail::StateName(newState) +
              ") in " + detail::StateName(f.GetSingleton<Game>().state));
}
inline void SignalRecorder::OnGoal(sim::Frame& f, sim::EntityRef goal, sim::EntityRef ball, sim::EntityRef scorer) {
  Note(f, "OnGoal" + detail::Args({EntityName(goal), EntityName(ball), EntityName(scorer)}));
}
inline void SignalRecorder::OnGoalsChanged(sim::Frame& f, int32_t team, int32_t goals) {
  Note(f, "OnGoalsChanged" + detail::Args({detail::Str(team), detail::Str(goals)}));
}
inline void SignalRecorder::OnEntityAddedToTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) {
  Note(f, "OnEntityAddedToTeam" + detail::Args({EntityName(entity), detail::Str(team)}));
}
inline void SignalRecorder::OnEntityRemovedFromTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) {
  Note(f, "OnEntityRemovedFromTeam" + detail::Args({EntityName(entity), detail::Str(team)}));
}
inline void SignalRecorder::OnEntityRespawned(sim::Frame& f, sim::EntityRef entity) {
  Note(f, "OnEntityRespawned" + detail::Args({EntityName(entity)}));
}
inline void SignalRecorder::OnBallChangeOwner(sim::Frame& f, sim::EntityRef ball, sim::EntityRef oldOwner,
                                              sim::EntityRef newOwner) {
  Note(f, "OnBallChangeOwner" + detail::Args({EntityName(ball), EntityName(oldOwner), EntityName(newOwner)}));
}
inline void SignalRecorder::SwitchCharacterState(sim::Frame& f, sim::EntityRef entity, ECharacterState state) {
  Note(f, "SwitchCharacterState" + detail::Args({EntityName(entity), detail::Str(static_cast<int32_t>(state))}));
}

inline ScriptedMatch::ScriptedMatch(const MatchOptions& options) {
  Start({.content =
             [&](sim::AssetDB& assets, MatchSetup& match) {
               // The script drives the characters: the bots take their seats and idle.
               mode_ = SetUpContentMatch(assets, match,
                                         {.privateMatch = options.privateMatch, .tune = options.tune, .idleBots = true});
               if (options.tutorial) match.config.trainingMode = sim::AssetRefFromPath("tutorial/tutorial");
             },
         .replace = options.replace,
         .scriptAt = 1,
         .rules = options.everyTick,
         .arrange = [&](SystemLine& line) { recorder_ = InsertSystem(line, 2, std::make_unique<SignalRecorder>()); },
         .syncTestTicks = options.syncTestTicks});

  Session().Events().Listen<sim::EventBase>([this](const sim::EventBase& e) {
    if (e.tick != deliveredTick_) deliveredInTick_ = 0;
    deliveredTick_ = e.tick;
    // What the characters' own behaviour tells every tick (their stamina,
    // states, jumps and landings) is not the match flow's; it keeps its place.
    if (IsCharacterBehaviourEvent(e.id)) {
      ++deliveredInTick_;
      return;
    }
    events_.push_back({e.tick, deliveredInTick_++, false, Describe(e)});
    if (e.id == EventOnGameStateChanged::ID)
      states_.emplace_back(e.tick, static_cast<const EventOnGameStateChanged&>(e).newState);
  });
}

inline std::vector<std::string> ScriptedMatch::Heard(int32_t tick) const {
  std::vector<std::string> out;
  auto signal = recorder_->heard.begin();
  auto event = events_.begin();
  auto nextOf = [tick](auto it, auto end) {
    while (it != end && it->tick != tick) ++it;
    return it;
  };
  signal = nextOf(signal, recorder_->heard.end());
  event = nextOf(event, events_.end());
  while (signal != recorder_->heard.end() || event != events_.end()) {
    const bool takeSignal = signal != recorder_->heard.end() && (event == events_.end() || signal->position <= event->position);
    if (takeSignal) {
      out.push_back("signal " + signal->what);
      signal = nextOf(signal + 1, recorder_->heard.end());
    } else {
      out.push_back("event " + event->what);
      event = nextOf(event + 1, events_.end());
    }
  }
  return out;
}

inline std::vector<std::pair<int32_t, std::string>> ScriptedMatch::Events(const std::string& prefix) const {
  std::vector<std::pair<int32_t, std::string>> out;
  for (const HeardItem& e : events_)
    if (e.what.rfind(prefix, 0) == 0) out.emplace_back(e.tick, e.what);
  return out;
}

inline std::vector<std::pair<int32_t, EGameState>> ScriptedMatch::StateChanges() const { return states_; }

inline sim::EntityRef GoalFor(sim::Frame& f, int32_t scoringTeam) {
  for (auto [e, goal] : f.Filter<Goal>())
    if (goal->scoringTeam == scoringTeam) return e;
  return sim::EntityRef::None();
}

inline sim::EntityRef TheBall(sim::Frame& f) { return f.GetSingleton<BallManager>().ballEntity; }

inline void ScoreInto(sim::Frame& f, int32_t scoringTeam) {
  sim::Raise(f, &sim::ISignalOnTriggerEnter2D::OnTriggerEnter2D, sim::TriggerInfo2D{GoalFor(f, scoringTeam), TheBall(f)});
}

inline std::vector<sim::EntityRef> Characters(const sim::Frame& f) {
  std::vector<sim::EntityRef> out;
  for (auto [e, c] : Reading(f).Filter<Character>()) out.push_back(e);
  return out;
}

inline void GiveBall(sim::Frame& f, sim::EntityRef holder) {
  const sim::EntityRef ball = TheBall(f);
  Ball& b = f.Get<Ball>(ball);
  if (Character* old = f.TryGet<Character>(b.playerHeld)) old->Ball = sim::EntityRef::None();
  b.playerHeld = holder;
  if (Character* c = f.TryGet<Character>(holder)) c->Ball = ball;
}

}  // namespace ts::test
