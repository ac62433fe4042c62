/*
 * Holds the screen's size, dpi and orientation in file-wide variables, starting at 1280 by 720 and
 * 96 dpi; of the setters, only a changed size marks the layout dirty.
 */
#include "platform/engine/ui/screen.h"

#include <algorithm>

#include "platform/engine/ui/ui_runtime.h"

namespace engine {

namespace {
int g_width = 1280;
int g_height = 720;
float g_dpi = 96;
ScreenOrientation g_orientation = ScreenOrientation::Unknown;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpi() { return g_dpi; }

ScreenOrientation Screen::orientation() {
  if (g_orientation != ScreenOrientation::Unknown) return g_orientation;
  return g_width > g_height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void Screen::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Compared after the clamp: the window sets the size each frame, and an unchanged one must not
  // cost a new layout.
  if (width == g_width && height == g_height) return;
  g_width = width;
  g_height = height;
  detail::MarkLayoutDirty();
}

void Screen::SetDpi(float dpi) { g_dpi = dpi; }
void Screen::SetOrientation(ScreenOrientation orientation) { g_orientation = orientation; }

}  // namespace engine
