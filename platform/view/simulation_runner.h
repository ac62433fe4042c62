// SimulationRunner: the component that runs a match inside the frame loop.
// In the frame's Simulation phase it asks its driver how many ticks are due
// (at most kMaxTicksPerFrame run in one frame; a driver's larger count is
// carried to the next frames), and for each tick polls every local slot,
// runs the tick and raises OnSimulateFinished; then every enabled
// EntityViewUpdater places its entity views, and OnUpdateView is raised on every enabled
// SimulationCallbacks in the frame's execution order.
//
// Every listener, callback and poller call is guarded (guarded_call.h). A
// session that stops (a failed tick, a sync-test mismatch) stops the ticking;
// its error is logged once and Game::Error() reads it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/weak.h"
#include "platform/sim/session/session.h"
#include "platform/view/game.h"
#include "platform/view/session_driver.h"

namespace view {

class EntityViewUpdater;
class SimulationCallbacks;

class SimulationRunner : public engine::Component {
 public:
  // fn(slot, record): fills a local slot's input record for the next tick;
  // the record is zeroed before each call.
  using InputPoller = std::function<void(int32_t slot, std::span<uint8_t> record)>;

  ~SimulationRunner() override;

  // Runs a game on the driver; a game already running here ends first, at once.
  void Start(std::unique_ptr<SessionDriver> driver);
  // Ends the game, if any: the driver gets the flag, the callbacks hear
  // OnGameDestroyed, and the runner is free for the next Start.
  void Shutdown(bool immediate);
  SessionDriver* driver() const { return driver_.get(); }
  Game* game() const { return game_.get(); }
  bool Running() const { return driver_ != nullptr; }

  // The first runner with a game, or nullptr.
  static SimulationRunner* Default();
  // The only stop-all: every runner shuts its game down with the flag.
  static void ShutdownAll(bool immediate);

  // One poller per runner; a later call replaces it. It is never called once
  // its owner is destroyed.
  void SetInputPoller(engine::Component* owner, InputPoller poll);

  // Polls every local slot into the driver: what the runner does before each
  // tick (public for tests and tools).
  void PollInputs();

  // This frame's: how far the present lies past the newest predicted frame's
  // predecessor (0 to 1), whether its ticks replaced frames already shown,
  // and whether views should snap (a resync since the last frame).
  float InterpolationFraction() const { return fraction_; }
  bool RolledBackThisFrame() const { return rolledBack_; }
  bool TeleportThisFrame() const { return teleport_; }
  // Ticks run so far in this game.
  int64_t TicksRun() const { return ticksRun_; }

 protected:
  using engine::Component::Start;  // the engine's hook, beside Start(driver)
  void Awake() override;
  void OnDestroy() override;

 private:
  void RunFrame();
  // The enabled callbacks in the frame's order, into callbacks_.
  void GatherCallbacks();
  // Started and scene-load-done to one that has not heard this game's start.
  void Greet(SimulationCallbacks& cb);
  void OnStarted();
  void OnResynced();
  void OnDestroyed();

  std::unique_ptr<SessionDriver> driver_;
  std::unique_ptr<Game> game_;
  std::vector<std::unique_ptr<SessionDriver>> retired_;  // shut down while the frame ran
  std::vector<std::unique_ptr<Game>> retiredGames_;
  std::vector<SimulationCallbacks*> callbacks_;
  std::vector<EntityViewUpdater*> updaters_;
  engine::Weak<engine::Component> pollOwner_;
  InputPoller poll_;
  std::array<uint8_t, sim::kMaxInputBytes> record_{};
  uint64_t serial_ = 0;
  int64_t backlog_ = 0;
  int64_t ticksRun_ = 0;
  int hook_ = 0;
  float fraction_ = 0;
  bool started_ = false;
  bool rolledBack_ = false;
  bool teleport_ = false;
  bool resynced_ = false;
  bool errorLogged_ = false;
  bool pollFailureLogged_ = false;
  bool inFrame_ = false;
};

}  // namespace view
