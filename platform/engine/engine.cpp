/*
 * Runs a frame as a fixed series of phases over one world, which holds the objects and their
 * schedulers. Stepping advances the clock first and ends with deferred work, and running repeats
 * that against the real clock until a quit request or a signal ends the loop. The engine and its
 * world are published through globals while the engine lives, so other code can reach them without
 * a reference.
 */
#include "platform/engine/engine.h"

#include <csignal>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/engine/animator.h"
#include "platform/engine/application.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace engine {

namespace {

Engine* g_engine = nullptr;
volatile std::sig_atomic_t g_signalled = 0;

// A signal can interrupt the program at almost any point, so the handler only sets a flag that the
// loop reads between frames.
extern "C" void OnQuitSignal(int) { g_signalled = 1; }

// Installs the SIGINT and SIGTERM handlers for the life of Run.
class QuitSignals {
 public:
  QuitSignals() {
    g_signalled = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &old_int_);
    sigaction(SIGTERM, &action, &old_term_);
  }
  ~QuitSignals() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
  }

 private:
  struct sigaction old_int_ {};
  struct sigaction old_term_ {};
};

}  // namespace

Engine::Engine(EngineOptions options) {
  if (g_engine) throw std::logic_error("engine: only one Engine runs at a time");
  MainThread::SetMainThreadToCurrent();
  detail::ResetTime();
  world_ = std::make_unique<detail::World>(options);
  detail::World::current = world_.get();
  g_engine = this;
}

Engine::~Engine() {
  // The world is torn down while both globals are still set, so an OnDestroy can reach them. The
  // owning pointer is already null by then, which is what hook removal checks.
  world_.reset();
  detail::World::current = nullptr;
  g_engine = nullptr;
}

Engine* Engine::Current() { return g_engine; }

AudioMixer& Engine::audio() { return *world_->mixer; }

AudioMixer* CurrentMixer() { return detail::World::current ? detail::World::current->mixer.get() : nullptr; }

void Engine::Step(float dt) {
  detail::World& w = *world_;
  using P = FramePhase;
  w.RunPhase(P::Time, [&] { detail::AdvanceTime(dt); });
  // The empty phases have no work of the engine's own but must still run, since running a phase is
  // what calls its hooks.
  w.RunPhase(P::Input, [] {});
  w.RunPhase(P::Timers, [&] {
    w.TickTimers(Time::unscaledDeltaTime());
    // Posted work runs before Start and Update, so components see its effects in the same frame.
    MainThread::Drain();
  });
  w.RunPhase(P::Start, [&] { w.RunStarts(); });
  w.RunPhase(P::Update, [&] { w.RunUpdates(); });
  w.RunPhase(P::Simulation, [] {});
  w.RunPhase(P::Routines, [&] {
    w.routines.Tick(static_cast<std::uint64_t>(Time::frameCount()), Time::deltaTime(), Time::unscaledDeltaTime());
  });
  w.RunPhase(P::Tweens, [&] { w.tweens.Tick(Time::deltaTime(), Time::unscaledDeltaTime()); });
  w.RunPhase(P::Animators, [] { detail::TickAnimators(Time::deltaTime(), Time::unscaledDeltaTime()); });
  w.RunPhase(P::LateUpdate, [&] { w.RunLateUpdates(); });
  w.RunPhase(P::Layout, [] {});
  w.RunPhase(P::Render, [] {});
  w.RunPhase(P::AfterRender, [] {});
  w.RunPhase(P::Audio, [&] { w.mixer->MixFrame(Time::deltaTime(), Time::unscaledDeltaTime()); });
  w.RunPhase(P::EndOfFrame, [&] { w.EndOfFrame(); });
}

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook, int order) {
  return world_->AddPhaseHook(phase, std::move(hook), order);
}

void Engine::RemovePhaseHook(int id) {
  // A component may remove its hook from OnDestroy while the engine tears its
  // world down; the hooks go with the world then.
  if (world_) world_->RemovePhaseHook(id);
}

void Engine::Run() {
  using Clock = std::chrono::steady_clock;
  QuitSignals signals;
  world_->quit_requested = false;
  const auto period = std::chrono::duration<double>(1.0 / Application::targetFrameRate());
  auto last = Clock::now();
  auto next = last;
  // No frame has been measured yet, so the first step uses the nominal length.
  float dt = static_cast<float>(period.count());
  detail::UseRealClock(true);
  while (!world_->quit_requested && !g_signalled) {
    Step(dt);
    // The due time moves on by whole periods rather than from now, so small oversleeps do not add
    // up. At 60 frames a second a step of 100 ms leaves it about 83 ms behind, more than one
    // period, and it is reset.
    next += std::chrono::duration_cast<Clock::duration>(period);
    auto now = Clock::now();
    if (next < now - std::chrono::duration_cast<Clock::duration>(period)) next = now;  // fell behind: do not race
    std::this_thread::sleep_until(next);
    now = Clock::now();
    // A long stall (a debugger, a suspended process) counts as at most 1/3 s.
    dt = static_cast<float>(std::min(std::chrono::duration<double>(now - last).count(), 1.0 / 3.0));
    last = now;
  }
  detail::UseRealClock(false);
  RaiseQuit();
}

void Engine::Quit() { world_->quit_requested = true; }

bool Engine::quitRequested() const { return world_->quit_requested; }

void Engine::RaisePause(bool paused) {
  world_->ForEachLive([&](Component& c) { world_->Call(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
  // Saving comes after the callbacks, here and for focus and quit, so preferences the components
  // set in them are included.
  if (paused) Preferences::Save();
}

void Engine::RaiseFocus(bool focused) {
  world_->ForEachLive([&](Component& c) { world_->Call(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); }); });
  if (!focused) Preferences::Save();
}

void Engine::RaiseQuit() {
  world_->ForEachLive([&](Component& c) { world_->Call(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
  Preferences::Save();
}

}  // namespace engine
