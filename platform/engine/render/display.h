// Display: the game's window, an SDL2 window with an OpenGL 3.3 core
// context, and the GL device drawing into it. While it lives the device is
// GlDevice; closing it puts a recorder back.
//
// Attached to an engine, the Input phase pumps the window's events (a close
// quits the engine: quit hooks, then preferences saved; a resize sets the
// screen size; every event also goes to onEvent, the interface's input) and
// the end of AfterRender presents the frame. The interface's SdlInput takes
// every event (pointers, keys, text, focus) before onEvent.
//
// $TURFSTORM_RENDER picks the device for Start: "gl" (the default) opens a
// window, "record" draws into a recording; when no 3.3 core context can be
// made, one line is logged and frames are recorded.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/result.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Engine;

struct DisplayOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Turfstorm";
  bool hidden = false;
  bool vsync = true;  // swap interval 1
  // Also try SDL's offscreen video driver (surfaceless EGL) when the default
  // driver has no display: tests and tools that only read pixels back.
  bool allowOffscreen = false;
};

class Display {
 public:
  // A window with a current 3.3 core context and GlDevice installed, or an
  // error naming each driver tried and why it failed.
  static Result<std::unique_ptr<Display>> Open(const DisplayOptions& options);
  // As $TURFSTORM_RENDER says; nullptr means frames are recorded.
  static std::unique_ptr<Display> Start(const DisplayOptions& options);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Hooks the window into the engine's Input and AfterRender phases.
  void Attach(Engine& engine);
  // Handles the pending window events (Attach calls it every frame).
  void PumpEvents();
  // Shows the drawn frame.
  void Present();

  int drawableWidth() const;
  int drawableHeight() const;
  SDL_Window* window() const { return window_; }
  const std::string& driver() const { return driver_; }
  const std::string& glVersion() const { return gl_version_; }
  const std::string& glRenderer() const { return gl_renderer_; }

  std::function<void(const SDL_Event&)> onEvent;

 private:
  Display() = default;
  void UpdateScreenSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string driver_;
  std::string gl_version_;
  std::string gl_renderer_;
  Engine* engine_ = nullptr;
  int input_hook_ = 0;
  int present_hook_ = 0;
};

}  // namespace engine
