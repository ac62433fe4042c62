/*
 * Turns a line of points into a flat strip facing the eye: each point is pushed out to both sides,
 * neighbouring pairs become two triangles, and the mesh arrays are then replaced together.
 */
#include "platform/engine/render/ribbon.h"

#include <vector>

#include "platform/engine/mathf.h"

namespace engine {

std::shared_ptr<Material> RibbonMaterial() {
  static auto shared = std::make_shared<Material>("Particles");
  return shared;
}

void BuildRibbon(std::span<const Vector3> points, std::span<const float> t, const RibbonStyle& style, Vector3 eye,
                 Mesh& mesh) {
  // Scratch arrays kept between calls: the mesh copies from them.
  thread_local std::vector<Vector3> vertices;
  thread_local std::vector<Vector2> uvs;
  thread_local std::vector<Color> colors;
  thread_local std::vector<std::uint32_t> triangles;
  vertices.clear();
  uvs.clear();
  colors.clear();
  triangles.clear();
  const std::size_t n = points.size();
  if (n >= 2) {
    for (std::size_t i = 0; i < n; ++i) {
      // Neighbours on both sides give the direction, clamped at the ends: of three points, the
      // first uses p1 - p0, the middle p2 - p0, the last p2 - p1.
      Vector3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
      Vector3 side = Vector3::Cross(tangent, eye - points[i]).normalized();
      float width = Mathf::Lerp(style.startWidth, style.endWidth, t[i]);
      Color c = style.colorGradient.Evaluate(t[i]);
      vertices.push_back(points[i] - side * (width / 2));
      vertices.push_back(points[i] + side * (width / 2));
      uvs.push_back({t[i], 0});
      uvs.push_back({t[i], 1});
      colors.push_back(c);
      colors.push_back(c);
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
      std::uint32_t a = 2 * i;
      // Point i owns vertices 2i and 2i + 1; for i = 1 this adds 2, 3, 5 and 2, 5, 4.
      triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
  mesh.SetVertices(vertices);
  mesh.SetUVs(uvs);
  mesh.SetColors(colors);
  mesh.SetTriangles(triangles);
}

}  // namespace engine
