// Graphics: the device the renderer draws with, the screen's size, and the
// calls that draw outside a camera (clears, blits into render textures).
//
// Until a device is installed (Display::Open does it), a RecordingDevice
// stands in, so headless code and tests draw into a recording.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/color.h"
#include "platform/engine/render/render_device.h"

namespace engine {

class RecordingDevice;
class RenderTexture;

class Graphics {
 public:
  static RenderDevice& device();
  // Installs a device and returns the one it replaces; nullptr installs a
  // fresh recorder.
  static std::unique_ptr<RenderDevice> SetDevice(std::unique_ptr<RenderDevice> device);
  // The device when it records, else nullptr.
  static RecordingDevice* recorder();
  // The device drops its copy of a resource; safe at any time.
  static void Forget(std::uint64_t resource_id);

  // The drawable size in pixels: the interface's Screen, which the window
  // sets (or a test or tool).
  static int screenWidth();
  static int screenHeight();
  static void SetScreenSize(int width, int height);

  // Clears RenderTexture::active (the screen when none).
  static void ClearRenderTarget(bool clear_depth, bool clear_color, Color color);
  // Copies the source over the whole destination (nullptr: the screen), bilinearly.
  static void Blit(RenderTexture& source, RenderTexture* destination);
};

}  // namespace engine
