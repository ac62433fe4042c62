/*
 * Draws a frame: cameras first, each sorting and issuing its own draws, then a blit when the scene
 * was drawn at another scale, then the overlays at full output size. Cameras share one scene
 * target unless they have a texture of their own. Settings, scene target, hooks and the attached
 * engine are kept in one function-local static, and the settings are read from a JSON file at
 * first use. Attaching to an engine makes its render phase run a frame; RenderFrame can also be
 * called directly.
 */
#include "platform/engine/render/render_pipeline.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/renderer.h"

namespace engine {

namespace {

struct Settings {
  bool read = false;
  bool has_asset = false;
  float scale = 1;
};

struct Overlay {
  int id;
  int order;
  std::function<void(const OverlayTarget&)> draw;
};

struct PipelineState {
  Settings settings;
  std::unique_ptr<RenderTexture> scene_target;
  std::vector<std::pair<int, std::function<void(const Camera&)>>> camera_hooks;
  std::vector<Overlay> overlays;
  int next_id = 1;
  Engine* engine = nullptr;
  int render_hook = 0;
  std::vector<DrawItem> items;  // reused across frames
};

PipelineState& state() {
  static PipelineState s;
  return s;
}

Settings& settings() {
  Settings& s = state().settings;
  if (s.read) return s;
  // Set before the file is tried, so a missing or broken file is not read again on each call.
  s.read = true;
  std::string file = Resources::root() + "/render/pipeline.json";
  std::ifstream in(file);
  if (!in) return s;
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = ParseJson(text.str());
  if (!parsed.ok() || !parsed.value().is_object()) {
    Log::Error("RenderPipeline: " + file + " is not a JSON object");
    return s;
  }
  s.has_asset = true;
  const Json& j = parsed.value();
  if (j.contains("renderScale") && j["renderScale"].is_number())
    s.scale = std::clamp(j["renderScale"].get<float>(), 0.1f, 2.0f);
  return s;
}

void DrawCamera(Camera& camera, RenderTexture* scene_target, int target_w, int target_h) {
  RenderTexture* target = camera.targetTexture ? camera.targetTexture.get() : scene_target;
  int w = camera.targetTexture ? camera.targetTexture->width() : target_w;
  int h = camera.targetTexture ? camera.targetTexture->height() : target_h;
  Rect r = camera.rect;
  auto px = [](float v, int size) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * size)); };
  // Width is the difference of two rounded edges, so neighbouring views meet exactly. At 1535
  // pixels, two halves split at 767.5, rounded to 768, and become 768 and 767 wide.
  PixelRect viewport{px(r.xMin(), w), px(r.yMin(), h), px(r.xMax(), w) - px(r.xMin(), w),
                     px(r.yMax(), h) - px(r.yMin(), h)};
  RenderDevice& device = Graphics::device();
  device.SetTarget(target, viewport, camera.object().name());
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor: device.Clear(true, true, camera.backgroundColor); break;
    case CameraClearFlags::Depth: device.Clear(false, true, {}); break;
    case CameraClearFlags::Nothing: break;
  }
  auto& items = state().items;
  items.clear();
  struct Keyed {
    std::size_t index;
    int queue;
    float distance;
    const Object* object;
  };
  std::vector<Keyed> keyed;
  std::vector<const Object*> owners;
  for (Renderer* renderer : FindObjectsOfType<Renderer>()) {
    if (!renderer->enabled() || !camera.DrawsLayer(renderer->object().layer())) continue;
    std::size_t before = items.size();
    renderer->Collect(camera, items);
    // A renderer may add no items or several, so one owner is pushed per item to keep both lists
    // in step.
    for (std::size_t i = before; i < items.size(); ++i) owners.push_back(&renderer->object());
  }
  const Vector3 eye = camera.object().position();
  for (std::size_t i = 0; i < items.size(); ++i) {
    Vector3 at = items[i].model.MultiplyPoint3x4(Vector3::zero());
    // Distance is measured to the model's origin, not its nearest point. The queue is read from
    // the material, so each collected item needs one.
    keyed.push_back({i, items[i].material->renderQueue(), Vector3::Distance(at, eye), owners[i]});
  }
  // Lower queues draw first. Within a queue at or above kTransparentQueue the farther item goes
  // first, so one at distance 9 precedes one at 4 and blending lands on what is behind it. Below
  // that, the stable sort keeps the order of collection.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue >= kTransparentQueue) return a.distance > b.distance;
    return false;
  });
  const Matrix4x4 view = camera.worldToCameraMatrix();
  const Matrix4x4 projection = camera.projectionMatrix();
  for (const Keyed& k : keyed) {
    const DrawItem& item = items[k.index];
    DrawCommand command;
    command.mesh = item.mesh;
    command.submesh = item.submesh;
    command.material = item.material;
    command.model = item.model;
    command.view = view;
    command.projection = projection;
    command.layer = k.object->layer();
    command.object = k.object->name();
    device.Draw(command);
  }
  for (auto& [_, hook] : state().camera_hooks) hook(camera);
}

}  // namespace

float RenderPipeline::renderScale() { return settings().scale; }

// Going through settings() reads the file first, so a later read cannot overwrite the scale set
// here.
void RenderPipeline::SetRenderScale(float scale) { settings().scale = std::clamp(scale, 0.1f, 2.0f); }

bool RenderPipeline::HasSettingsAsset() { return settings().has_asset; }

void RenderPipeline::Attach(Engine& engine) {
  Detach();
  state().engine = &engine;
  state().render_hook = engine.AddPhaseHook(FramePhase::Render, [] { RenderFrame(nullptr); });
}

void RenderPipeline::Detach() {
  PipelineState& s = state();
  // The hook is removed only while the attached engine is still the current one; otherwise the
  // pointer is just dropped, unused.
  if (s.engine && Engine::Current() == s.engine) s.engine->RemovePhaseHook(s.render_hook);
  s.engine = nullptr;
  s.scene_target.reset();
}

void RenderPipeline::RenderFrame(RenderTexture* output) {
  PipelineState& s = state();
  const int w = output ? output->width() : Graphics::screenWidth();
  const int h = output ? output->height() : Graphics::screenHeight();
  RenderDevice& device = Graphics::device();
  device.BeginFrame(w, h);
  const float scale = renderScale();
  RenderTexture* scene = output;
  int scene_w = w, scene_h = h;
  if (scale != 1.0f) {
    // Rounding could give 0 for a tiny output, so each side is at least 1 pixel.
    scene_w = std::max(1, static_cast<int>(std::lround(w * scale)));
    scene_h = std::max(1, static_cast<int>(std::lround(h * scale)));
    if (!s.scene_target) s.scene_target = std::make_unique<RenderTexture>(scene_w, scene_h, 24);
    s.scene_target->SetSize(scene_w, scene_h);
    scene = s.scene_target.get();
  } else {
    s.scene_target.reset();
  }
  // Screen points stay in the output's pixels whatever the scale.
  const int screen_w = Graphics::screenWidth(), screen_h = Graphics::screenHeight();
  // While rendering into a texture, the screen size is the texture's, so code that asks for it
  // works in output pixels; the old size returns at the end.
  if (output) Graphics::SetScreenSize(w, h);
  for (Camera* camera : Camera::allCameras()) {
    if (!camera->object().activeInHierarchy()) continue;
    DrawCamera(*camera, scene, scene_w, scene_h);
  }
  // The blit comes before the overlays, which then draw on the stretched scene at full resolution.
  if (scene != output) device.Blit(*scene, output);
  std::vector<Overlay> overlays = s.overlays;  // a hook may add or remove hooks
  OverlayTarget target{output, w, h};
  for (const Overlay& overlay : overlays) {
    device.SetTarget(output, {0, 0, w, h}, "overlay");
    overlay.draw(target);
  }
  device.EndFrame();
  if (output) Graphics::SetScreenSize(screen_w, screen_h);
}

int RenderPipeline::AddCameraHook(std::function<void(const Camera&)> hook) {
  int id = state().next_id++;
  state().camera_hooks.emplace_back(id, std::move(hook));
  return id;
}

int RenderPipeline::AddOverlay(std::function<void(const OverlayTarget&)> overlay, int order) {
  PipelineState& s = state();
  int id = s.next_id++;
  // The new overlay goes after those of equal order, so they run in the order they were added:
  // with orders 0, 0 and 5, another 0 lands at index 2.
  auto at = std::upper_bound(s.overlays.begin(), s.overlays.end(), order,
                             [](int o, const Overlay& x) { return o < x.order; });
  s.overlays.insert(at, Overlay{id, order, std::move(overlay)});
  return id;
}

// Ids come from one counter for both kinds of hook, so an id matches at most one entry and an
// unknown one does nothing.
void RenderPipeline::RemoveHook(int id) {
  PipelineState& s = state();
  std::erase_if(s.camera_hooks, [id](const auto& h) { return h.first == id; });
  std::erase_if(s.overlays, [id](const Overlay& o) { return o.id == id; });
}

}  // namespace engine
