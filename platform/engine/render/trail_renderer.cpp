/*
 * Records where an object has been and turns that into a ribbon mesh facing a camera. LateUpdate
 * drops old points and adds new ones; Collect reads them and hands the strip to BuildRibbon.
 */
#include "platform/engine/render/trail_renderer.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/time.h"

namespace engine {

TrailRenderer::TrailRenderer() { SetSharedMaterial(RibbonMaterial()); }

void TrailRenderer::Clear() { points_.clear(); }

// Points left before a disabled spell would otherwise be joined to the new position.
void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
  if (!emitting) return;
  Vector3 here = object().position();
  if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

void TrailRenderer::Collect(const Camera& camera, std::vector<DrawItem>& out) {
  strip_.clear();
  t_.clear();
  const double now = Time::time();
  // From the object (t = 0) back to the oldest point (t by age, 1 at `time`).
  Vector3 head = object().position();
  strip_.push_back(head);
  t_.push_back(0);
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    // A point just left at the object would repeat the head and give a segment of no length.
    if (strip_.size() == 1 && Vector3::Distance(it->position, head) < 1e-6f) continue;
    strip_.push_back(it->position);
    // With time = 2, a point 0.5 s old gets 0.25; a time of 0 cannot be divided by, so t is 1.
    t_.push_back(time > 0 ? std::clamp(static_cast<float>((now - it->born) / time), 0.0f, 1.0f) : 1.0f);
  }
  BuildRibbon(strip_, t_, style, camera.object().position(), mesh_);
  if (mesh_.vertexCount() > 0 && MaterialAt(0)) out.push_back({&mesh_, 0, MaterialAt(0), Matrix4x4::identity()});
}

}  // namespace engine
