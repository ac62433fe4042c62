// Canvas: the root of an interface tree. An overlay canvas covers the screen
// and its world space is screen pixels (bottom-left origin, y up); a
// world-space canvas is placed like any object and drawn by the cameras.
//
// Scaling (overlays): a constant pixel size uses `scaleFactor` as set; with a
// reference resolution the factor blends the width and height ratios
// logarithmically by `matchWidthOrHeight` (0 width, 1 height). The canvas's
// own rectangle is the screen divided by the factor, so layout works in
// canvas units and one unit is `scaleFactor` pixels.
#pragma once

#include <functional>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/ray.h"
#include "platform/engine/vector.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0;
  // World-space canvases: the ray a screen point casts (the renderer's
  // event camera sets it); without it such a canvas takes no hits.
  std::function<std::optional<Ray>(Vector2 screen)> screenRay;
  // Handed to ray filters of this canvas (the event camera; nullptr for overlays).
  const Component* eventCamera = nullptr;

  float scaleFactor() const;
  void SetScaleFactor(float factor);

  // The nearest canvas above (nullptr for a root canvas).
  Canvas* parentCanvas() const;
  bool isRootCanvas() const { return parentCanvas() == nullptr; }
  // Root canvases in draw order: sorting order, then the order they were enabled.
  static std::vector<Canvas*> RootsInDrawOrder();

  // Pixels to canvas units and back (overlays).
  float PixelsToUnits(float pixels) const { return pixels / scaleFactor(); }
  float UnitsToPixels(float units) const { return units * scaleFactor(); }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("renderMode", self.renderMode);
    v("sortingOrder", self.sortingOrder);
    v("scaleMode", self.scaleMode);
    v("referenceResolution", self.referenceResolution);
    v("matchWidthOrHeight", self.matchWidthOrHeight);
    v("scaleFactor", self.scale_factor_);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float scale_factor_ = 1;
};

}  // namespace engine
