/*
 * Turns device calls into plain data: a change of target opens a pass in the frame being built,
 * and clears, draws and quads are appended to the newest pass. EndFrame hands the built frame over
 * as the finished one and starts an empty one. A map from resource id to the version last seen
 * stands in for GPU memory, so a mesh or texture counts as an upload only when its version differs
 * from the one noted. That map outlives frames, while the upload counts belong to one frame.
 */
#include "platform/engine/render/recording_device.h"

#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/texture_2d.h"

namespace engine {

const RecordedPass* RecordedFrame::Find(std::string_view label) const {
  for (const auto& p : passes)
    if (p.label == label) return &p;
  return nullptr;
}

// The pointers lead into this frame's passes, so they hold only while the frame is neither changed
// nor replaced.
std::vector<const RecordedDraw*> RecordedFrame::DrawsOf(std::string_view object) const {
  std::vector<const RecordedDraw*> out;
  for (const auto& p : passes)
    for (const auto& d : p.draws)
      if (d.object == object) out.push_back(&d);
  return out;
}

void RecordingDevice::BeginFrame(int width, int height) {
  current_.width = width;
  current_.height = height;
}

void RecordingDevice::EndFrame() {
  last_ = std::move(current_);
  // Moving leaves the plain numbers behind, so without this reset the next frame would start with
  // the old upload counts.
  current_ = {};
  ++frames_ended_;
}

void RecordingDevice::SetTarget(RenderTexture* target, PixelRect viewport, std::string_view label) {
  std::uint64_t id = target ? target->id() : 0;
  if (!current_.passes.empty()) {
    const RecordedPass& last = current_.passes.back();
    // Asking again for the same target, viewport and label carries on in the open pass, so two
    // overlays in a row share one. A blit pass is not carried on, even when all three match.
    if (last.target == id && last.viewport == viewport && last.label == label && !last.blit) return;
  }
  RecordedPass pass;
  pass.label = std::string(label);
  pass.target = id;
  pass.targetWidth = target ? target->width() : current_.width;
  pass.targetHeight = target ? target->height() : current_.height;
  pass.viewport = viewport;
  if (target) target->MarkCreated();
  current_.passes.push_back(std::move(pass));
}

RecordedPass& RecordingDevice::Pass() {
  // A command before any SetTarget opens a pass on the active render texture, with an empty
  // viewport.
  if (current_.passes.empty()) SetTarget(RenderTexture::active(), {}, "immediate");
  return current_.passes.back();
}

void RecordingDevice::Clear(bool color, bool depth, Color value) { Pass().clears.push_back({color, depth, value}); }

void RecordingDevice::Touch(const Material* material) {
  if (!material) return;
  auto visit = [&](const MaterialValue& v) {
    if (auto* t = std::get_if<std::shared_ptr<TextureResource>>(&v)) {
      if (auto* image = dynamic_cast<const Texture2D*>(t->get())) {
        // An id not seen before starts at 0, so any other version counts as an upload. Noting the
        // version at once keeps a second use in the frame from counting again.
        auto& version = uploaded_[image->id()];
        if (version != image->version()) {
          version = image->version();
          ++current_.textureUploads;
        }
      }
    }
  };
  for (const auto& [_, v] : material->values()) visit(v);
  for (const auto& [_, v] : material->shader()->defaults()) visit(v);
}

void RecordingDevice::Draw(const DrawCommand& command) {
  RecordedDraw d;
  d.object = std::string(command.object);
  d.layer = command.layer;
  if (command.mesh) {
    d.mesh = command.mesh->id();
    d.submesh = command.submesh;
    d.vertexCount = command.mesh->vertexCount();
    d.indexCount = static_cast<int>(command.mesh->triangles(command.submesh).size());
    auto& version = uploaded_[command.mesh->id()];
    if (version != command.mesh->version()) {
      version = command.mesh->version();
      ++current_.meshUploads;
    }
  }
  d.model = command.model;
  d.view = command.view;
  d.projection = command.projection;
  d.material = command.material;
  if (command.material) {
    d.shader = command.material->shader()->name();
    d.parameters = command.material->values();
    d.state = command.material->state();
    Touch(command.material);
  }
  Pass().draws.push_back(std::move(d));
}

void RecordingDevice::DrawQuads(const QuadBatch& batch) {
  RecordedQuads q;
  q.kind = batch.kind;
  q.material = batch.material;
  q.pass = batch.pass;
  q.projection = batch.projection;
  q.vertices = batch.vertices;
  if (batch.material) {
    q.shader = batch.material->shader()->name();
    q.parameters = batch.material->values();
    Touch(batch.material);
  }
  Pass().quads.push_back(std::move(q));
}

void RecordingDevice::Blit(RenderTexture& source, RenderTexture* destination) {
  RecordedPass pass;
  pass.label = "blit";
  pass.target = destination ? destination->id() : 0;
  pass.targetWidth = destination ? destination->width() : current_.width;
  pass.targetHeight = destination ? destination->height() : current_.height;
  pass.viewport = {0, 0, pass.targetWidth, pass.targetHeight};
  pass.blit = RecordedBlit{source.id(), source.width(), source.height()};
  current_.passes.push_back(std::move(pass));
}

void RecordingDevice::CreateTarget(RenderTexture& target) { target.MarkCreated(); }

// After this the id starts from 0 again, so its next use counts as a fresh upload.
void RecordingDevice::Forget(std::uint64_t resource_id) { uploaded_.erase(resource_id); }

}  // namespace engine
