/*
 * Generates vertices, normals, texture coordinates and indices for simple solids and hands them to
 * a new Mesh. Each public function fills a local Builder, either directly or through Revolve and
 * Cap, and ends with Build. Round shapes come from a profile turned about the y axis; the winding
 * depends on that profile running from the bottom up. Vertices are shared only where the surface
 * has one normal and one texture coordinate, so flat faces and caps get their own.
 */
#include "platform/engine/render/mesh_builders.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

// Collects a mesh in parts. Add pushes to v, n and uv together, so one index is good for all
// three, and returns that index for use in t.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> t;

  std::uint32_t Add(Vector3 p, Vector3 normal, Vector2 coords) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(coords);
    return static_cast<std::uint32_t>(v.size() - 1);
  }
  // a, b, c, d around a face, clockwise seen from its front.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // Splits the face along the diagonal a to c; both halves keep the clockwise order.
    t.insert(t.end(), {a, b, c, a, c, d});
  }
  std::shared_ptr<Mesh> Build() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(v);
    mesh->SetNormals(n);
    mesh->SetUVs(uv);
    // Comes after SetVertices, which supplies the count the indices are checked against.
    mesh->SetTriangles(t);
    return mesh;
  }
};

// A surface of revolution about y: profile points (radius, height) from the
// bottom up, with the normals given.
void Revolve(Builder& b, const std::vector<Vector2>& profile, const std::vector<Vector2>& normals, int segments) {
  // Indices are offset by the vertices already in the builder, so a shape can be put together from
  // several calls. The profile needs at least two rows, as the texture coordinate divides by rows
  // - 1, and one normal for each row.
  const auto base = static_cast<std::uint32_t>(b.v.size());
  const int rows = static_cast<int>(profile.size());
  for (int r = 0; r < rows; ++r) {
    // Runs to segments inclusive: the last column repeats the first one's place but has u = 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * std::numbers::pi_v<float> * s / segments;
      float c = std::cos(a), sn = std::sin(a);
      b.Add({profile[r].x * c, profile[r].y, profile[r].x * sn}, Vector3{normals[r].x * c, normals[r].y, normals[r].x * sn}.normalized(),
            {static_cast<float>(s) / segments, static_cast<float>(r) / (rows - 1)});
    }
  }
  const int stride = segments + 1;
  for (int r = 0; r + 1 < rows; ++r)
    for (int s = 0; s < segments; ++s) {
      // With 4 segments the stride is 5; for base 0, row 1 and column 2, a is 7 and up is 12,
      // giving the quad 7, 12, 13, 8.
      std::uint32_t a = base + r * stride + s, up = a + stride;
      // Seen from outside the angle grows to the right: a, up, up + 1, a + 1
      // is bottom-left, top-left, top-right, bottom-right.
      b.Quad(a, up, up + 1, a + 1);
    }
}

// Adds a flat disc as a fan about a centre vertex. Its rim vertices are its own and not those of
// the side, because they need a vertical normal.
void Cap(Builder& b, float radius, float y, bool top, int segments) {
  Vector3 normal = top ? Vector3::up() : Vector3::down();
  std::uint32_t centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
  const auto first = static_cast<std::uint32_t>(b.v.size());
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * std::numbers::pi_v<float> * s / segments;
    b.Add({radius * std::cos(a), y, radius * std::sin(a)}, normal, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) {
    // The angle grows from +x towards +z, which is anticlockwise seen from above, so the top takes
    // each rim pair in reverse and the bottom takes it in order.
    if (top) b.t.insert(b.t.end(), {centre, first + s + 1, first + s});
    else b.t.insert(b.t.end(), {centre, first + s, first + s + 1});
  }
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilders::Plane(float width, float length, int segments) {
  // At least one segment also keeps the divisions below from dividing by zero.
  segments = std::max(1, segments);
  Builder b;
  for (int z = 0; z <= segments; ++z)
    for (int x = 0; x <= segments; ++x) {
      float u = static_cast<float>(x) / segments, w = static_cast<float>(z) / segments;
      b.Add({(u - 0.5f) * width, 0, (w - 0.5f) * length}, Vector3::up(), {u, w});
    }
  const int stride = segments + 1;
  for (int z = 0; z < segments; ++z)
    for (int x = 0; x < segments; ++x) {
      std::uint32_t a = z * stride + x;
      // Seen from above (+y, looking down with +z ahead): a, a+stride (ahead), +1, right.
      b.Quad(a, a + stride, a + stride + 1, a + 1);
    }
  return b.Build();
}

std::shared_ptr<Mesh> MeshBuilders::Box(Vector3 size) {
  Builder b;
  const Vector3 h = size * 0.5f;
  // Each face: its normal, and the right and up axes as seen from outside.
  const Vector3 faces[6][3] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const auto& f : faces) {
    Vector3 n = f[0], r = f[1], u = f[2];
    auto corner = [&](float sx, float sy) {
      // The corner is found on a cube from -1 to 1, then scaled by the half size. For size (1, 2,
      // 3) the +x face's first corner is (1, -1, -1), which becomes (0.5, -1, -1.5).
      return Vector3::Scale(n + r * sx + u * sy, h);
    };
    std::uint32_t a = b.Add(corner(-1, -1), n, {0, 0});
    std::uint32_t c1 = b.Add(corner(-1, 1), n, {0, 1});
    std::uint32_t c2 = b.Add(corner(1, 1), n, {1, 1});
    std::uint32_t d = b.Add(corner(1, -1), n, {1, 0});
    b.Quad(a, c1, c2, d);
  }
  return b.Build();
}

std::shared_ptr<Mesh> MeshBuilders::Sphere(float radius, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  std::vector<Vector2> profile, normals;
  for (int r = 0; r <= rings; ++r) {
    // The angle climbs from -90 to 90 degrees, so the first and last rows shrink to the poles;
    // with 2 rings the rows lie at -90, 0 and 90.
    float a = std::numbers::pi_v<float> * (static_cast<float>(r) / rings - 0.5f);
    profile.push_back({radius * std::cos(a), radius * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  Builder b;
  Revolve(b, profile, normals, segments);
  return b.Build();
}

std::shared_ptr<Mesh> MeshBuilders::Capsule(float radius, float height, int segments) {
  segments = std::max(3, segments);
  // Half the length of the straight part: radius 0.5 and height 2 give 0.5, so the ends reach y =
  // -1 and 1. A height below twice the radius gives 0, which leaves a sphere of that radius,
  // taller than the height asked for.
  const float half = std::max(0.0f, height / 2 - radius);
  const int cap_rings = std::max(2, segments / 4);
  std::vector<Vector2> profile, normals;
  for (int r = 0; r <= cap_rings; ++r) {  // bottom half-sphere
    float a = std::numbers::pi_v<float> / 2 * (static_cast<float>(r) / cap_rings - 1);
    profile.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  // Starts with a second equator row at +half; the quads between it and the last row of the lower
  // half form the straight wall.
  for (int r = 0; r <= cap_rings; ++r) {  // top half-sphere
    float a = std::numbers::pi_v<float> / 2 * static_cast<float>(r) / cap_rings;
    profile.push_back({radius * std::cos(a), half + radius * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  Builder b;
  Revolve(b, profile, normals, segments);
  return b.Build();
}

std::shared_ptr<Mesh> MeshBuilders::Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  Builder b;
  Revolve(b, {{radius, -height / 2}, {radius, height / 2}}, {{1, 0}, {1, 0}}, segments);
  Cap(b, radius, height / 2, true, segments);
  Cap(b, radius, -height / 2, false, segments);
  return b.Build();
}

}  // namespace engine
