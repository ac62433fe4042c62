// Application: where the game keeps its files, the frame rate, and quitting.
#pragma once

#include <string>

namespace engine {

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
};

}  // namespace engine
