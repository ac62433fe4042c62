/*
 * Opens an SDL window with an OpenGL context, installs the GL device in Graphics and ties the
 * window to an engine's frames. Start reads the environment and turns a failed Open into a null
 * result; Open goes through the video drivers with TryOpen, which undoes its own steps on failure,
 * and sets up the device once a context is current. After Attach, phase hooks drive the event pump
 * and the buffer swap, and the destructor takes hooks, device, context and window down in that
 * order.
 */
#include "platform/engine/render/display.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/render/gl_device.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/ui/screen.h"
#include "platform/engine/ui/sdl_input.h"

namespace engine {

namespace {

// The GL libraries and Mesa's drivers stay loaded for the life of the
// process once a window has opened: SDL would unload them at every close
// and load them again at the next open, and what the drivers keep for the
// process stays attributable (leak checkers name it instead of an unloaded
// module). A library the machine lacks is skipped.
void KeepDriversLoaded() {
  // The initialiser of a local static runs once per process, so later opens skip the loading.
  // RTLD_NODELETE keeps a library mapped even when SDL closes its own handle.
  static const bool kept = [] {
    for (const char* lib : {"libGL.so.1", "libEGL.so.1", "libGLX_mesa.so.0", "libEGL_mesa.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    return true;
  }();
  (void)kept;
}

// One attempt with one video driver ("" is SDL's own choice).
Result<void> TryOpen(const char* driver, const DisplayOptions& options, SDL_Window** window, void** context) {
  SdlInput::Install();  // its hints must be set before the video starts
  if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{SDL_GetError()};
  // Attributes persist in SDL between attempts and take effect when a window is created, so they
  // are reset and set again before SDL_CreateWindow.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
  if (!w) {
    // The message is copied before the cleanup, since later SDL calls may overwrite it.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Error{why};
  }
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Error{why};
  }
  // epoxy reports ten times the major version plus the minor, so 3.3 is 33. It asks the current
  // context, which SDL_GL_CreateContext has just made current.
  if (epoxy_gl_version() < 33) {
    std::string why = "the context is OpenGL " + std::to_string(epoxy_gl_version()) + ", not 3.3";
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Error{why};
  }
  *window = w;
  *context = c;
  return {};
}

}  // namespace

Result<std::unique_ptr<Display>> Display::Open(const DisplayOptions& options) {
  KeepDriversLoaded();
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<Display> display(new Display());
  std::string tried;
  // The null entry makes TryOpen clear the driver hint; "offscreen" comes second and is reached
  // when that attempt fails.
  std::vector<const char*> drivers = {nullptr};
  if (options.allowOffscreen) drivers.push_back("offscreen");
  for (const char* driver : drivers) {
    auto opened = TryOpen(driver, options, &display->window_, &display->context_);
    if (opened.ok()) {
      display->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
      break;
    }
    if (!tried.empty()) tried += "; ";
    tried += std::string(driver ? driver : "the default video driver") + ": " + opened.error().message;
  }
  // Cleared so that the driver of the last attempt does not bind a later start of SDL video.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  // TryOpen sets the window just on success, so null means that no driver worked. The destructor
  // then returns early, as there is nothing to close.
  if (!display->window_) return Error{"no OpenGL 3.3 core context (" + tried + ")"};
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  auto device = std::make_unique<GlDevice>();
  // The strings are read before the device is moved into Graphics, after which this pointer is
  // empty.
  display->gl_version_ = device->version();
  display->gl_renderer_ = device->renderer();
  Graphics::SetDevice(std::move(device));
  display->UpdateScreenSize();
  return display;
}

std::unique_ptr<Display> Display::Start(const DisplayOptions& options) {
  const char* choice = std::getenv("TURFSTORM_RENDER");
  std::string_view render = choice ? choice : "gl";
  if (render == "record") return nullptr;
  // An unknown value is not fatal: it is logged and treated as "gl".
  if (render != "gl") Log::Warning("TURFSTORM_RENDER=" + std::string(render) + " is neither gl nor record; trying gl");
  auto opened = Open(options);
  if (!opened.ok()) {
    Log::Warning("Render: " + opened.error().message + "; frames are recorded");
    return nullptr;
  }
  Display& d = *opened.value();
  Log::Info("Render: OpenGL " + d.glVersion() + " on " + d.glRenderer() + " (" + d.driver() + ")");
  return std::move(opened).value();
}

Display::~Display() {
  // The stored pointer is compared with the current engine before it is used, so an engine that is
  // no longer current is not called. The hooks capture this display and must not outlive it.
  if (engine_ && Engine::Current() == engine_) {
    engine_->RemovePhaseHook(input_hook_);
    engine_->RemovePhaseHook(present_hook_);
  }
  if (!window_) return;
  Graphics::SetDevice(nullptr);  // GL objects go while the context is current
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::Attach(Engine& engine) {
  engine_ = &engine;
  // The last argument orders hooks within a phase: input is pumped early at -100, and the swap
  // comes late at 1000, after the frame's drawing.
  input_hook_ = engine.AddPhaseHook(FramePhase::Input, [this] { PumpEvents(); }, -100);
  present_hook_ = engine.AddPhaseHook(FramePhase::AfterRender, [this] { Present(); }, 1000);
}

void Display::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      if (engine_) engine_->Quit();
    } else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                                 event.window.event == SDL_WINDOWEVENT_RESIZED)) {
      // One resize by the user can bring both event kinds; the second just sets the same size
      // again.
      UpdateScreenSize();
    }
    SdlInput::Handle(event);
    if (onEvent) onEvent(event);
  }
}

void Display::Present() { SDL_GL_SwapWindow(window_); }

int Display::drawableWidth() const {
  int w = 0, h = 0;
  // The size is in pixels, which on a high-DPI display can exceed the window's own units.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Display::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Display::UpdateScreenSize() {
  Graphics::SetScreenSize(drawableWidth(), drawableHeight());
  float dpi = 0;
  // The DPI is that of the display the window is on; when SDL cannot tell, the earlier value
  // stays.
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) == 0 && dpi > 0) Screen::SetDpi(dpi);
}

}  // namespace engine
