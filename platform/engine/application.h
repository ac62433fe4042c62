// Application: where the game keeps its files, the frame rate, quitting, and
// what the build and the device are.
#pragma once

#include <string>

namespace engine {

enum class RuntimePlatform { Linux, Android, IOS };

class Application {
 public:
  // $TURFSTORM_DATA_DIR, else $XDG_DATA_HOME/turfstorm, else
  // ~/.local/share/turfstorm. Read afresh on every call; not created here.
  static std::string persistentDataPath();

  // Frames per second of Engine::Run; 60 unless set.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Asks the running engine to stop after the current frame.
  static void Quit();

  // The build's version (the CMake project version, "0.1.0").
  static std::string version();
  // The package identifier and product name (Systems/Device.json).
  static std::string identifier();
  static std::string productName();
  static RuntimePlatform platform();
  static bool isAndroid() { return platform() == RuntimePlatform::Android; }
  static bool isIOS() { return platform() == RuntimePlatform::IOS; }
  // There is no editor: always false.
  static bool isEditor() { return false; }
  // Built with TURFSTORM_DEV_TOOLS (the check configuration).
  static bool isDevelopmentBuild();
  // The user's language in English words ("English", "German", ...), from
  // LC_ALL, LC_MESSAGES or LANG; "English" when unknown.
  static std::string systemLanguage();
};

}  // namespace engine
