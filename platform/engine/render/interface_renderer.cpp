/*
 * Turns the current UIDrawList into device batches through two pipeline hooks, one for the screen
 * overlay and one for cameras. Attach registers DrawOverlays and DrawWorld; both pick their
 * canvases, build a projection and call DrawCanvas, which takes glyphs from the font atlases and
 * other materials from MaterialFor, clips the quads and merges neighbours. The static State holds
 * the hook ids and the materials until Detach.
 */
#include "platform/engine/render/interface_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/engine/object.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/render_pipeline.h"
#include "platform/engine/render/text_drawing.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/render/ttf_font_metrics.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/draw_list.h"

namespace engine {

namespace {

struct State {
  // Doubles as the attached flag: 0 means no hooks are registered.
  int overlay = 0;
  int camera = 0;
  // One interface material per texture, made on first use.
  std::map<TextureId, std::unique_ptr<Material>> materials;
  std::vector<QuadVertex> scratch;
};

State& state() {
  static State s;
  return s;
}

// The same id gives the same Material address until Detach, which lets DrawCanvas compare
// materials by pointer.
const Material& MaterialFor(TextureId id) {
  auto& slot = state().materials[id];
  if (!slot) slot = std::make_unique<Material>("UI");
  // Looked up at every draw: the interface holds only the id, and a texture
  // gone since draws plain white.
  TextureResource* texture = id ? TextureResource::Find(id) : nullptr;
  // This shared_ptr has an empty owner, so the material neither keeps the texture alive nor
  // deletes it.
  if (texture) slot->SetMainTexture(std::shared_ptr<TextureResource>(std::shared_ptr<void>(), texture));
  else slot->SetMainTexture(Texture2D::whiteTexture());
  return *slot;
}

// Cuts an axis-aligned quad to the clip rectangle; false when nothing is left.
bool Clip(std::array<QuadVertex, 4>& q, const Rect& clip) {
  // Corners run bottom-left, top-left, top-right, bottom-right, so 0 and 2 span the box.
  const float x0 = q[0].position.x, y0 = q[0].position.y, x1 = q[2].position.x, y1 = q[2].position.y;
  if (q[1].position.x != x0 || q[3].position.y != y0) return true;  // not axis-aligned: drawn whole
  const float cx0 = std::max(x0, clip.xMin()), cx1 = std::min(x1, clip.xMax());
  const float cy0 = std::max(y0, clip.yMin()), cy1 = std::min(y1, clip.yMax());
  if (cx0 >= cx1 || cy0 >= cy1) return false;
  // Blends the four corners at the fractions fx across and fy up. A quad from x 350 to 550 cut at
  // 450 gets fx = 100 / 200 = 0.5 on its right side, so a u running from 0 to 1 ends at 0.5.
  auto lerp = [&](float fx, float fy, QuadVertex& out) {
    const QuadVertex &bl = q[0], &tl = q[1], &tr = q[2], &br = q[3];
    auto mix2 = [&](Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
      return Vector2::LerpUnclamped(Vector2::LerpUnclamped(a, d, fx), Vector2::LerpUnclamped(b, c, fx), fy);
    };
    auto mixc = [&](Color a, Color b, Color c, Color d) {
      return Color::LerpUnclamped(Color::LerpUnclamped(a, d, fx), Color::LerpUnclamped(b, c, fx), fy);
    };
    out.uv = mix2(bl.uv, tl.uv, tr.uv, br.uv);
    out.color = mixc(bl.color, tl.color, tr.color, br.color);
  };
  const float w = x1 - x0, h = y1 - y0;
  // The new corners go into a copy because lerp still reads the original ones from q.
  std::array<QuadVertex, 4> cut = q;
  const float xs[4] = {cx0, cx0, cx1, cx1}, ys[4] = {cy0, cy1, cy1, cy0};
  for (int i = 0; i < 4; ++i) {
    cut[i].position = {xs[i], ys[i], q[0].position.z};
    lerp(w > 0 ? (xs[i] - x0) / w : 0, h > 0 ? (ys[i] - y0) / h : 0, cut[i]);
  }
  q = cut;
  return true;
}

// The quads of one canvas batch, drawn in order, one device batch per run
// of the same material.
void DrawCanvas(const UIDrawList& list, const UICanvasBatch& canvas, const Matrix4x4& projection) {
  RenderDevice& device = Graphics::device();
  QuadBatch batch;
  batch.projection = projection;
  auto flush = [&] {
    if (!batch.vertices.empty()) device.DrawQuads(batch);
    batch.vertices.clear();
  };
  for (std::size_t i = canvas.first; i < canvas.first + canvas.count && i < list.quads.size(); ++i) {
    const UIQuad& quad = list.quads[i];
    std::array<QuadVertex, 4> q;
    const Material* material = nullptr;
    QuadKind kind = QuadKind::Interface;
    if (quad.codepoint) {
      // The atlas needs whole pixels, so a size of 23.6 uses the 24-pixel face, while PlaceInCell
      // still gets 23.6.
      const int pixels = std::max(1, static_cast<int>(std::lround(quad.fontSize)));
      auto atlas = Fonts::Atlas(FontFace{quad.font, pixels, quad.bold, quad.italic});
      if (!atlas.ok()) continue;
      const Glyph* g = atlas.value()->Find(quad.codepoint);
      // Spaces and other glyphs without a bitmap draw nothing.
      if (!g || g->width == 0) continue;
      auto corners = TextDrawing::PlaceInCell(*g, *atlas.value(), quad.corners, quad.fontSize);
      const Rect& uv = g->uv;
      const Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
      for (int k = 0; k < 4; ++k) q[k] = {corners[k], uvs[k], quad.colors[k]};
      material = &TextDrawing::PageMaterial(*atlas.value(), g->page);
      kind = QuadKind::Text;
    } else {
      for (int k = 0; k < 4; ++k) q[k] = {quad.corners[k], quad.uvs[k], quad.colors[k]};
      material = &MaterialFor(quad.texture);
    }
    // Cutting comes before the batch check, so a quad that is clipped away does not split a run.
    if (quad.clipped && !Clip(q, quad.clip)) continue;
    // Only neighbours merge, which keeps the drawing order: materials A, A, B, A make three draws.
    if (material != batch.material || kind != batch.kind) {
      flush();
      batch.material = material;
      batch.kind = kind;
    }
    batch.vertices.insert(batch.vertices.end(), q.begin(), q.end());
  }
  flush();
}

void DrawOverlays(const OverlayTarget& target) {
  const UIDrawList& list = UIDrawList::Current();
  const Matrix4x4 projection =
      Matrix4x4::Ortho(0, static_cast<float>(target.width), 0, static_cast<float>(target.height), -1, 1);
  for (const UICanvasBatch& canvas : list.canvases)
    if (!canvas.worldSpace) DrawCanvas(list, canvas, projection);
}

void DrawWorld(const Camera& camera) {
  const UIDrawList& list = UIDrawList::Current();
  // World points go through the camera's view first, then its projection.
  const Matrix4x4 projection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  for (const UICanvasBatch& canvas : list.canvases)
    if (canvas.worldSpace && canvas.canvas && camera.DrawsLayer(canvas.canvas->object().layer()))
      DrawCanvas(list, canvas, projection);
}

}  // namespace

void InterfaceRenderer::Attach() {
  State& s = state();
  // Without this check a second Attach would register both hooks again and lose the first pair's
  // ids.
  if (s.overlay) return;
  TtfFontMetrics::Install();
  s.overlay = RenderPipeline::AddOverlay(DrawOverlays, 0);
  s.camera = RenderPipeline::AddCameraHook(DrawWorld);
}

void InterfaceRenderer::Detach() {
  State& s = state();
  if (!s.overlay) return;
  RenderPipeline::RemoveHook(s.overlay);
  RenderPipeline::RemoveHook(s.camera);
  s.overlay = s.camera = 0;
  // The hooks are removed first, since drawing through them reaches these materials.
  s.materials.clear();
  SetFontMetrics(nullptr);
}

bool InterfaceRenderer::attached() { return state().overlay != 0; }

}  // namespace engine
