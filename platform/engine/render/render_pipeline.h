// RenderPipeline: one frame of drawing, run in the engine's Render phase.
//
//   1. Cameras by depth draw the renderers of their layers (and the hooks
//      for world-space canvases) into their targets: a camera's render
//      texture, else the scene target. The scene target is the screen at
//      renderScale 1, else a texture of the drawable size × renderScale
//      (rounded), stretched over the screen bilinearly afterwards.
//   2. Overlays follow at the screen's full size: the interface canvases,
//      then the debug overlay (hooks by order).
// Opaque queues draw first in the order collected; from the transparent
// queue on, back to front.
#pragma once

#include <functional>
#include <memory>

namespace engine {

class Camera;
class Engine;
class RenderTexture;

struct OverlayTarget {
  RenderTexture* texture = nullptr;  // nullptr: the screen
  int width = 0;
  int height = 0;
};

class RenderPipeline {
 public:
  // 1 unless set, or as content/client/render/pipeline.json says.
  static float renderScale();
  // Clamped to 0.1-2.
  static void SetRenderScale(float scale);
  // True when content/client/render/pipeline.json loads.
  static bool HasSettingsAsset();

  // Draws every frame in the engine's Render phase.
  static void Attach(Engine& engine);
  static void Detach();
  // One frame into the output (nullptr: the screen).
  static void RenderFrame(RenderTexture* output = nullptr);

  // Called after each camera's renderers, into that camera's target (world-space canvases).
  static int AddCameraHook(std::function<void(const Camera&)> hook);
  // Called after the cameras at the output's full size; lower orders first
  // (the interface at 0, the debug overlay above).
  static int AddOverlay(std::function<void(const OverlayTarget&)> overlay, int order = 0);
  static void RemoveHook(int id);
};

}  // namespace engine
