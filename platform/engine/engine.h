// Engine: the frame loop. One engine runs at a time; it owns the objects,
// scenes, routines, timers and the audio mixer.
//
// A frame, in order: time; timers and the main-thread queue; pending Starts;
// Update; routines; LateUpdate; the audio mix; end of frame (deferred
// destroys, then a requested scene load).
#pragma once

#include <memory>

#include "platform/engine/audio_sink.h"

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

 private:
  std::unique_ptr<detail::World> world_;
};

}  // namespace engine
