#include "platform/engine/application.h"

#include <cstdlib>

#include "platform/engine/engine.h"

namespace engine {

namespace {
int g_target_frame_rate = 60;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

std::string Application::persistentDataPath() {
  if (std::string dir = Env("TURFSTORM_DATA_DIR"); !dir.empty()) return dir;
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return xdg + "/turfstorm";
  std::string home = Env("HOME");
  return (home.empty() ? std::string(".") : home) + "/.local/share/turfstorm";
}

int Application::targetFrameRate() { return g_target_frame_rate; }

void Application::SetTargetFrameRate(int fps) { g_target_frame_rate = fps > 0 ? fps : 60; }

void Application::Quit() {
  if (Engine* engine = Engine::Current()) engine->Quit();
}

}  // namespace engine
