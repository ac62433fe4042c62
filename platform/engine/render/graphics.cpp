/*
 * Holds the one current render device and sends clears and blits to it. The device lives in a
 * static State that device() fills with a RecordingDevice when it is empty, so drawing code needs
 * no check for a missing device. The screen's size is kept by Screen and raised here to at least 1
 * by 1.
 */
#include "platform/engine/render/graphics.h"

#include <algorithm>

#include "platform/engine/render/recording_device.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/ui/screen.h"

namespace engine {

namespace {
struct State {
  std::unique_ptr<RenderDevice> device;
  bool gone = false;  // static destruction has passed
  ~State() {
    device.reset();
    gone = true;
  }
};
State& state() {
  static State s;
  return s;
}

PixelRect Whole(RenderTexture* target) {
  if (target) return {0, 0, target->width(), target->height()};
  return {0, 0, Graphics::screenWidth(), Graphics::screenHeight()};
}
}  // namespace

RenderDevice& Graphics::device() {
  State& s = state();
  if (!s.device) s.device = std::make_unique<RecordingDevice>();
  return *s.device;
}

std::unique_ptr<RenderDevice> Graphics::SetDevice(std::unique_ptr<RenderDevice> device) {
  State& s = state();
  // The old device is moved out first, so it outlives the switch and is the caller's to destroy;
  // it is null if no device was made yet.
  std::unique_ptr<RenderDevice> old = std::move(s.device);
  s.device = device ? std::move(device) : std::make_unique<RecordingDevice>();
  return old;
}

RecordingDevice* Graphics::recorder() { return dynamic_cast<RecordingDevice*>(&device()); }

void Graphics::Forget(std::uint64_t resource_id) {
  State& s = state();
  if (!s.gone && s.device) s.device->Forget(resource_id);
}

int Graphics::screenWidth() { return std::max(1, Screen::width()); }
int Graphics::screenHeight() { return std::max(1, Screen::height()); }
void Graphics::SetScreenSize(int width, int height) { Screen::SetSize(std::max(1, width), std::max(1, height)); }

void Graphics::ClearRenderTarget(bool clear_depth, bool clear_color, Color color) {
  RenderTexture* target = RenderTexture::active();
  device().SetTarget(target, Whole(target), "immediate");
  // Clear takes colour before depth, the reverse of this function's parameters, and acts on the
  // target set just before.
  device().Clear(clear_color, clear_depth, color);
}

void Graphics::Blit(RenderTexture& source, RenderTexture* destination) { device().Blit(source, destination); }

}  // namespace engine
