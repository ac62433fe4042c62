/*
 * Answers questions about the build, the device and the user's surroundings from compile-time
 * macros, the Systems/Device resource and environment variables. The device settings are loaded on
 * first use and then kept for the whole run, while the language and the data path read the
 * environment on each call. The frame rate is the one value that callers can change here, and
 * quitting is passed on to the current engine.
 */
#include "platform/engine/application.h"

#include <cstdlib>
#include <string_view>

#include "platform/engine/device_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

#ifndef TURFSTORM_VERSION
#error "TURFSTORM_VERSION is set by platform/engine/CMakeLists.txt"
#endif

namespace engine {

namespace {
int g_target_frame_rate = 60;

// Unset and empty variables both come back as an empty string, so the callers treat them alike and
// move on to their next choice.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// ISO 639-1 codes to the names the game's language lookups use.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},  {"id", "Indonesian"},
    {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"},
    {"nb", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},   {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"}, {"hi", "Hindi"},
};

// The match is exact and case-sensitive. A locale without a separator is used whole, so "POSIX"
// finds no entry and gives English.
std::string LanguageOfLocale(std::string_view locale) {
  // "de_DE.UTF-8", "pt_BR", "zh_TW@...": the code before '_', '.' or '@'.
  std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
  // Chinese is settled by region before the table, which has no "zh" entry: "zh_TW.UTF-8" is
  // traditional, and "zh_CN" or a bare "zh" is simplified.
  if (code == "zh") {
    bool traditional = locale.find("_TW") != std::string_view::npos || locale.find("_HK") != std::string_view::npos;
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  for (auto [iso, name] : kLanguages)
    if (code == iso) return std::string(name);
  return "English";
}

}  // namespace

const DeviceSettings& DeviceSettings::Current() {
  // The initialiser runs once, even with several threads calling. A failed load is therefore
  // warned about once, and the built-in values stay until the process ends.
  static const DeviceSettings settings = [] {
    auto loaded = Resources::Load<DeviceSettings>("Systems/Device");
    if (loaded.ok()) return *loaded.value();
    Log::Warning("[Device] Systems/Device does not load; the built-in identity stands in: " + loaded.error().message);
    return DeviceSettings{"com.quillfern.turfstorm", "Turfstorm", "market://details?id={identifier}"};
  }();
  return settings;
}

std::string Application::version() { return TURFSTORM_VERSION; }
std::string Application::identifier() { return DeviceSettings::Current().identifier; }
std::string Application::productName() { return DeviceSettings::Current().productName; }
RuntimePlatform Application::platform() { return RuntimePlatform::Linux; }
// The macro has to expand to a number; defined but blank, it would not compile here.
bool Application::isDevelopmentBuild() { return TURFSTORM_DEV_TOOLS != 0; }

std::string Application::systemLanguage() {
  // The first variable that is not empty decides, even if its language is unknown: LC_ALL=C with
  // LANG=de_DE gives English.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (std::string value = Env(name); !value.empty()) return LanguageOfLocale(value);
  return "English";
}

std::string Application::persistentDataPath() {
  // This directory is used as it stands, whereas the XDG one gets "/turfstorm" added. Without HOME
  // the path is relative to the working directory.
  if (std::string dir = Env("TURFSTORM_DATA_DIR"); !dir.empty()) return dir;
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return xdg + "/turfstorm";
  std::string home = Env("HOME");
  return (home.empty() ? std::string(".") : home) + "/.local/share/turfstorm";
}

int Application::targetFrameRate() { return g_target_frame_rate; }

// Zero and negative rates return to 60, so targetFrameRate is always positive.
void Application::SetTargetFrameRate(int fps) { g_target_frame_rate = fps > 0 ? fps : 60; }

void Application::Quit() {
  // Without a current engine the call does nothing.
  if (Engine* engine = Engine::Current()) engine->Quit();
}

}  // namespace engine
