/*
 * Drives a match from the engine's Simulation phase: the hook added in Awake calls RunFrame, which
 * ticks the driver's session, has the entity views placed and then raises the view callbacks.
 * Start listens to the session's started, resynced and destroyed signals, so those callbacks come
 * from within calls into the session or driver. A callback may end the game or start another, so
 * the loops look at game_ and the driver again after calling out. Each game gets a serial;
 * comparing it with a component's heardGame_ tells whether that component has heard this game's
 * start.
 */
#include "platform/view/simulation_runner.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/view/entity_view_updater.h"
#include "platform/view/event_subscriptions.h"
#include "platform/view/guarded_call.h"
#include "platform/view/simulation_callbacks.h"

namespace view {

namespace {
// Raw pointers in the order of Awake, which decides the runner Default() finds first. OnDestroy
// and the destructor both take the runner out, and a second erase finds nothing.
std::vector<SimulationRunner*>& Runners() {
  static std::vector<SimulationRunner*> runners;
  return runners;
}
// Starts at 1 because a component's heardGame_ starts at 0, which must not match a real game.
uint64_t nextSerial = 1;
}  // namespace

SimulationRunner::~SimulationRunner() {
  Shutdown(true);
  std::erase(Runners(), this);
}

void SimulationRunner::Awake() {
  Runners().push_back(this);
  if (engine::Engine* e = engine::Engine::Current()) {
    // The hook holds a weak handle, so a hook that outlasts its runner finds null and does
    // nothing.
    engine::Weak<engine::Component> self(this);
    hook_ = e->AddPhaseHook(engine::FramePhase::Simulation, [self] {
      if (auto* runner = static_cast<SimulationRunner*>(self.get())) runner->RunFrame();
    });
  }
}

void SimulationRunner::OnDestroy() {
  Shutdown(true);
  if (engine::Engine* e = engine::Engine::Current(); e != nullptr && hook_ != 0) e->RemovePhaseHook(hook_);
  hook_ = 0;
  std::erase(Runners(), this);
}

SimulationRunner* SimulationRunner::Default() {
  for (SimulationRunner* r : Runners())
    if (r->Running()) return r;
  return nullptr;
}

void SimulationRunner::ShutdownAll(bool immediate) {
  // A shutdown callback may make or remove runners; the copy keeps that from invalidating this
  // loop.
  const std::vector<SimulationRunner*> runners = Runners();
  for (SimulationRunner* r : runners) r->Shutdown(immediate);
}

void SimulationRunner::Start(std::unique_ptr<SessionDriver> driver) {
  Shutdown(true);
  if (driver == nullptr) return;
  driver_ = std::move(driver);
  game_ = std::make_unique<Game>(*driver_);
  serial_ = nextSerial++;
  backlog_ = 0;
  ticksRun_ = 0;
  started_ = false;
  errorLogged_ = false;
  pollFailureLogged_ = false;
  sim::GameCallbacks& cbs = driver_->session().Callbacks();
  // These must be in place before RunFrame calls Begin, or the start would go unheard. Start
  // itself runs no tick and greets nobody.
  cbs.Listen(sim::GameCallback::Started, [this](const sim::Session&) { OnStarted(); });
  cbs.Listen(sim::GameCallback::Resynced, [this](const sim::Session&) { OnResynced(); });
  cbs.Listen(sim::GameCallback::Destroyed, [this](const sim::Session&) { OnDestroyed(); });
  EventSubscriptions::AttachAll(driver_->session());
}

void SimulationRunner::Shutdown(bool immediate) {
  if (driver_ == nullptr) return;
  // The driver ends the session; its destroyed callback reaches the
  // components while the frames can still be read.
  driver_->Shutdown(immediate);
  EventSubscriptions::DetachAll(driver_->session());
  // RunFrame, and perhaps a tick inside it, is still using this driver further up the stack. Both
  // objects are parked until the next RunFrame, while the emptied pointers tell its loops that the
  // game is over.
  if (inFrame_) {
    retired_.push_back(std::move(driver_));
    retiredGames_.push_back(std::move(game_));
  }
  game_.reset();
  driver_.reset();
  started_ = false;
}

void SimulationRunner::SetInputPoller(engine::Component* owner, InputPoller poll) {
  pollOwner_ = engine::Weak<engine::Component>(owner);
  poll_ = std::move(poll);
}

void SimulationRunner::GatherCallbacks() {
  callbacks_.clear();
  for (engine::Component* c : engine::detail::AllComponents()) {
    auto* cb = dynamic_cast<SimulationCallbacks*>(c);
    if (cb != nullptr && cb->IsActiveAndEnabled()) callbacks_.push_back(cb);
  }
  // The sort is stable, so components with equal execution order keep their order in
  // AllComponents.
  std::stable_sort(callbacks_.begin(), callbacks_.end(), [](const SimulationCallbacks* a, const SimulationCallbacks* b) {
    return a->executionOrder() < b->executionOrder();
  });
}

void SimulationRunner::Greet(SimulationCallbacks& cb) {
  // Marked before the calls, so a callback that throws or leads back here does not cause a second
  // greeting.
  cb.heardGame_ = serial_;
  CallGuarded(&cb, "OnGameStarted", [&] { cb.OnGameStarted(*game_); });
  if (game_ != nullptr && Callable(&cb)) CallGuarded(&cb, "OnSceneLoadDone", [&] { cb.OnSceneLoadDone(*game_); });
}

void SimulationRunner::OnStarted() {
  started_ = true;
  GatherCallbacks();
  // Iterates a copy because a callback that calls Shutdown leads to OnDestroyed, which refills
  // callbacks_ during this loop.
  const std::vector<SimulationCallbacks*> cbs = callbacks_;
  for (SimulationCallbacks* cb : cbs)
    if (game_ != nullptr && Callable(cb) && cb->heardGame_ != serial_) Greet(*cb);
}

void SimulationRunner::OnResynced() {
  resynced_ = true;
  GatherCallbacks();
  const std::vector<SimulationCallbacks*> cbs = callbacks_;
  for (SimulationCallbacks* cb : cbs)
    if (game_ != nullptr && Callable(cb) && cb->heardGame_ == serial_)
      CallGuarded(cb, "OnGameResynced", [&] { cb->OnGameResynced(*game_); });
}

void SimulationRunner::OnDestroyed() {
  // A game shut down before its first frame told nobody of a start, so nobody hears of its end.
  if (!started_ || game_ == nullptr) return;
  GatherCallbacks();
  const std::vector<SimulationCallbacks*> cbs = callbacks_;
  for (SimulationCallbacks* cb : cbs)
    if (game_ != nullptr && Callable(cb) && cb->heardGame_ == serial_)
      CallGuarded(cb, "OnGameDestroyed", [&] { cb->OnGameDestroyed(*game_); });
}

void SimulationRunner::PollInputs() {
  if (driver_ == nullptr || !poll_) return;
  if (!Callable(pollOwner_.get())) {
    // The poller goes with its owner; the session repeats the last input.
    poll_ = nullptr;
    return;
  }
  const sim::Session& session = driver_->session();
  const size_t bytes = std::min<size_t>(driver_->InputBytes(), record_.size());
  const std::span<uint8_t> record(record_.data(), bytes);
  for (int32_t slot = 0; slot < sim::kMaxPlayers; ++slot) {
    if (!session.IsLocalPlayer(slot)) continue;
    // Clears the whole buffer for each slot, so nothing from the previous slot's poll carries
    // over.
    std::memset(record_.data(), 0, record_.size());
    try {
      poll_(slot, record);
    } catch (const std::exception& e) {
      // Drops what the poller wrote before it threw; the zeroed record is still handed to the
      // driver below.
      std::memset(record_.data(), 0, record_.size());
      if (!pollFailureLogged_) {
        pollFailureLogged_ = true;
        engine::Log::Error(std::string("[VIEW] the input poller failed; the tick gets no input: ") + e.what(),
                           pollOwner_.get());
      }
    }
    driver_->SetLocalInput(slot, record);
  }
}

void SimulationRunner::RunFrame() {
  retired_.clear();
  retiredGames_.clear();
  if (driver_ == nullptr || !IsActiveAndEnabled()) return;
  inFrame_ = true;
  // Kept to notice a Start made by a callback. The old driver stays allocated in retired_, so a
  // new one cannot have the same address.
  SessionDriver* driver = driver_.get();
  const TickBudget budget = driver->TicksDue(engine::Time::unscaledDeltaTime());
  backlog_ += budget.ticks;
  const int64_t run = std::min<int64_t>(backlog_, kMaxTicksPerFrame);
  backlog_ -= run;
  const int32_t correctionsBefore = driver->Corrections();
  // The game starts before its first poll, so that callbacks hear the start
  // ahead of anything of its ticks.
  if (!started_) driver->session().Begin();
  for (int64_t i = 0; i < run && driver_.get() == driver; ++i) {
    if (driver->session().Stopped()) break;
    if (poll_) PollInputs();
    if (!driver->Tick()) break;
    ++ticksRun_;
    // Signals raised during the tick may already have ended or replaced the game.
    if (game_ == nullptr || driver_.get() != driver) break;
    GatherCallbacks();
    for (size_t c = 0; c < callbacks_.size() && game_ != nullptr; ++c) {
      SimulationCallbacks* cb = callbacks_[c];
      // Skips a component enabled since the start, which is greeted before its first OnUpdateView.
      // It also skips the rest once a callback has started another game, since serial_ has then
      // moved on.
      if (!Callable(cb) || cb->heardGame_ != serial_) continue;
      CallGuarded(cb, "OnSimulateFinished", [&] { cb->OnSimulateFinished(*game_, driver->session().Predicted()); });
    }
  }
  if (driver_.get() == driver) {
    if (driver->session().Stopped() && !errorLogged_) {
      errorLogged_ = true;
      engine::Log::Error("[VIEW] the match stopped: " + game_->Error(), this);
    }
    fraction_ = budget.fraction;
    rolledBack_ = driver->Corrections() != correctionsBefore;
    // A resync flag raised at any time since the last frame is used up here, so views snap for one
    // frame.
    teleport_ = resynced_;
    resynced_ = false;
    if (started_) {
      updaters_.clear();
      for (engine::Component* c : engine::detail::AllComponents())
        if (auto* u = dynamic_cast<EntityViewUpdater*>(c); u != nullptr && u->IsActiveAndEnabled()) updaters_.push_back(u);
      const ViewFrame vf{fraction_, rolledBack_, teleport_, engine::Time::unscaledDeltaTime()};
      for (size_t u = 0; u < updaters_.size() && game_ != nullptr; ++u) {
        EntityViewUpdater* updater = updaters_[u];
        if (Callable(updater)) CallGuarded(updater, "placing views", [&] { updater->Place(*game_, vf); });
      }
      GatherCallbacks();
      for (size_t c = 0; c < callbacks_.size() && game_ != nullptr; ++c) {
        SimulationCallbacks* cb = callbacks_[c];
        if (!Callable(cb)) continue;
        if (cb->heardGame_ != serial_) Greet(*cb);
        if (game_ != nullptr && Callable(cb)) CallGuarded(cb, "OnUpdateView", [&] { cb->OnUpdateView(*game_); });
      }
    }
  }
  inFrame_ = false;
}

}  // namespace view
