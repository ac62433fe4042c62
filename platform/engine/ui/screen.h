// Screen: the drawable surface the interface lays itself out on. Pixels count
// from the bottom-left corner with y up. The window sets the size and dpi
// each frame; tests set them directly.
#pragma once

namespace engine {

enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  FaceUp = 5,
  FaceDown = 6,
};

struct Screen {
  static int width();
  static int height();
  static float dpi();
  // Set explicitly, or else LandscapeLeft while width > height and Portrait
  // otherwise.
  static ScreenOrientation orientation();

  // Sizes below 0 are taken as 0.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  // Unknown returns to the orientation that follows the size.
  static void SetOrientation(ScreenOrientation orientation);
};

}  // namespace engine
