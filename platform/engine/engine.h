// Engine: the frame loop. One engine runs at a time; it owns the objects,
// scenes, routines, timers, tweens, animators and the audio mixer.
//
// A frame, in order (FramePhase):
//   Time         the frame clock advances;
//   Input        devices are polled (the interface layer's hook);
//   Timers       due timers and delays, then the main-thread queue;
//   Start        pending Starts;
//   Update       Update;
//   Simulation   the match steps and its views follow (the view layer's hook);
//   Routines     routines resume;
//   Tweens       tweens and sequences advance;
//   Animators    animators advance and fire their clip events;
//   LateUpdate   LateUpdate;
//   Layout       the interface tree lays itself out (hook);
//   Render       cameras draw (hook);
//   AfterRender  device services that read the drawn frame (hook);
//   Audio        the mixer renders the frame's sound;
//   EndOfFrame   deferred destroys, then a requested scene load.
// Start, Update and LateUpdate go through the components by their type's
// execution order (static constexpr int kExecutionOrder, default 0; lower
// first), then in creation order.
//
// Layers plug into a phase with AddPhaseHook. A phase's hooks run lowest
// order first (ties in the order added); the engine's own work of the phase
// counts as order 0 and runs before the hooks of order 0 and above. A hook
// that throws is logged and the frame goes on.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/audio_sink.h"
#include "platform/engine/frame_phase.h"

namespace engine {

class AudioMixer;
namespace detail {
class World;
}

struct EngineOptions {
  // Auto follows $TURFSTORM_AUDIO (sdl, null or capture), else tries SDL and
  // falls back to null. Any other value is used as given.
  AudioOutput audio = AudioOutput::Auto;
  // Also keep every rendered frame in a CaptureSink beside the main sink.
  bool record_audio = false;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  // Destroys every object (OnDisable, OnDestroy), ends routines and tasks.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  // One frame of dt seconds on the manual clock (tests, tools).
  void Step(float dt);
  // Frames on the real clock at Application::targetFrameRate until Quit(),
  // SIGINT or SIGTERM; then the quit hooks run and preferences are saved.
  void Run();
  // Run stops after the current frame.
  void Quit();
  bool quitRequested() const;

  // Raised by the host loop (and by tests): every component hears it, then
  // preferences are saved on pause, focus loss and quit.
  void RaisePause(bool paused);
  void RaiseFocus(bool focused);
  void RaiseQuit();

  AudioMixer& audio();

  // Returns an id for RemovePhaseHook. A hook added while its phase runs
  // waits for the next frame.
  int AddPhaseHook(FramePhase phase, std::function<void()> hook, int order = 0);
  // An unknown or removed id does nothing.
  void RemovePhaseHook(int id);

 private:
  std::unique_ptr<detail::World> world_;
};

}  // namespace engine
