// The game's systems of the fixed list (positions 4 to 22), in list order.
// Each says whether it runs every tick or only reacts to signals, and whether
// it starts enabled (WaypointSystem and TrainingSystem start disabled; the
// game enables both in a tutorial match). Their behaviour comes with the
// match rules they own; ControllerSystem, CharacterSystem and EmoteSystem
// have their own headers.
#pragma once

#include <string_view>

#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "simulation/game_mode.h"
#include "simulation/match_setup.h"
#include "simulation/system_handlers.h"

namespace ts {

enum class SystemKind { PerTick, Signals };

// Match flow, clock, players and bots. Reads the match settings.
class GameSystem : public sim::System, public GameSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  explicit GameSystem(const MatchSetup& match) : System("GameSystem"), match_(match) {}

  // Refuses (SimError, which stops the session) settings whose game mode is
  // not a FootballGameMode.
  void Init(sim::Frame& f) override;

  const MatchSetup& Match() const { return match_; }

  // The game mode the match settings name, for a frame a session is
  // simulating; null for any other frame.
  static const GameMode* GetGameMode(const sim::Frame& f);
  // The same as T; null when it is not a T.
  template <class T>
  static const T* GetGameMode(const sim::Frame& f) {
    return dynamic_cast<const T*>(GetGameMode(f));
  }

 private:
  const MatchSetup& match_;
};

class TeamSystem : public sim::System, public TeamSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  TeamSystem() : System("TeamSystem") {}
};
class ScoreSystem : public sim::System, public ScoreSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  ScoreSystem() : System("ScoreSystem") {}
};
class SpawnSystem : public sim::System, public SpawnSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  SpawnSystem() : System("SpawnSystem") {}
};
class BadgeSystem : public sim::System, public BadgeSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  BadgeSystem() : System("BadgeSystem") {}
};
class GoalSystem : public sim::System, public GoalSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  GoalSystem() : System("GoalSystem") {}
};
class BallSignalsSystem : public sim::System, public BallSignalsSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  BallSignalsSystem() : System("BallSignalsSystem") {}
};
class CharacterSignalsSystem : public sim::System, public CharacterSignalsSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  CharacterSignalsSystem() : System("CharacterSignalsSystem") {}
};
class KickSignalsSystem : public sim::System, public KickSignalsSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  KickSignalsSystem() : System("KickSignalsSystem") {}
};
// Once per tick for the ball.
class BallSystem : public sim::System, public BallSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  BallSystem() : System("BallSystem") {}
};
class GrabBallSystem : public sim::System {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  GrabBallSystem() : System("GrabBallSystem") {}
};
class BackboardSystem : public sim::System, public BackboardSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  BackboardSystem() : System("BackboardSystem") {}
};
class SeparationSystem : public sim::System {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  SeparationSystem() : System("SeparationSystem") {}
};
class OnFireSystem : public sim::System, public OnFireSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  OnFireSystem() : System("OnFireSystem") {}
};
class WaypointSystem : public sim::System, public WaypointSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  WaypointSystem() : System("WaypointSystem", false) {}
};
class TrainingSystem : public sim::System, public TrainingSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  TrainingSystem() : System("TrainingSystem", false) {}
};

}  // namespace ts
