// Mesh: vertices with optional normals, texture coordinates and colours, and
// one or more lists of 32-bit triangles (submeshes, one per material of a
// MeshRenderer). Setters copy into the arrays already held, so a rewrite of
// the same size allocates nothing; each change bumps the version and the
// device uploads once per version.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/vector.h"

namespace engine {

class Mesh {
 public:
  Mesh();
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::span<const Vector3> vertices() const { return vertices_; }
  std::span<const Vector3> normals() const { return normals_; }
  std::span<const Vector2> uv() const { return uv_; }
  std::span<const Color> colors() const { return colors_; }
  std::span<const std::uint32_t> triangles(int submesh = 0) const;
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int subMeshCount() const { return static_cast<int>(submeshes_.size()); }

  void SetVertices(std::span<const Vector3> v);
  void SetNormals(std::span<const Vector3> n);
  void SetUVs(std::span<const Vector2> uv);
  void SetColors(std::span<const Color> c);
  // Indices at or beyond the vertex count are refused (the list is left
  // empty) with a warning.
  void SetTriangles(std::span<const std::uint32_t> triangles, int submesh = 0);
  void SetSubMeshCount(int count);
  // Normals from the triangles, averaged per vertex.
  void RecalculateNormals();
  // Empties every array (capacity is kept).
  void Clear();

  // Bounds of the vertices in the mesh's own space.
  Vector3 boundsMin() const;
  Vector3 boundsMax() const;

  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<std::vector<std::uint32_t>> submeshes_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
