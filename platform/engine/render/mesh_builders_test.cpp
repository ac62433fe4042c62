#include "platform/engine/render/mesh_builders.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// Every triangle of every builder is clockwise seen from outside: its
// (b - a) x (c - a) points away from the centre (up for the plane), and the
// normals given agree.
TEST(MeshBuildersTest, TrianglesFaceOutward) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<Mesh>()> build;
  };
  const Case cases[] = {
      {"plane", [] { return MeshBuilders::Plane(4, 2, 3); }},
      {"box", [] { return MeshBuilders::Box({1, 2, 3}); }},
      {"sphere", [] { return MeshBuilders::Sphere(1); }},
      {"capsule", [] { return MeshBuilders::Capsule(0.5f, 2); }},
      {"cylinder", [] { return MeshBuilders::Cylinder(0.5f, 1); }},
  };
  for (const Case& c : cases) {
    auto mesh = c.build();
    auto v = mesh->vertices();
    auto n = mesh->normals();
    auto t = mesh->triangles();
    ASSERT_GT(t.size(), 0u) << c.what;
    ASSERT_EQ(n.size(), v.size()) << c.what;
    int wrong = 0, degenerate = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
      Vector3 a = v[t[i]], b = v[t[i + 1]], cc = v[t[i + 2]];
      Vector3 face = Vector3::Cross(b - a, cc - a);
      if (face.magnitude() < 1e-7f) {
        ++degenerate;  // a pole of a revolved shape
        continue;
      }
      Vector3 centroid = (a + b + cc) * (1.0f / 3);
      Vector3 outward = std::string(c.what) == "plane" ? Vector3::up() : centroid;
      if (Vector3::Dot(face, outward) <= 0 || Vector3::Dot(face, n[t[i]]) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << c.what;
    EXPECT_LT(degenerate, static_cast<int>(t.size() / 3)) << c.what;
  }
}

TEST(MeshBuildersTest, SizesAreAsAsked) {
  auto box = MeshBuilders::Box({1, 2, 3});
  EXPECT_EQ(box->boundsMax(), (Vector3{0.5f, 1, 1.5f}));
  auto capsule = MeshBuilders::Capsule(0.5f, 2);
  EXPECT_NEAR(capsule->boundsMax().y, 1, 1e-5f);
  EXPECT_NEAR(capsule->boundsMin().y, -1, 1e-5f);
  EXPECT_NEAR(capsule->boundsMax().x, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace engine
