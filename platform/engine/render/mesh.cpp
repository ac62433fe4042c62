/*
 * Stores vertex arrays and per-submesh index lists, and counts changes in version_ so that users
 * of the mesh can tell when it differs. Setters copy from the caller's span and bump the version.
 * SetTriangles checks its indices against the vertices held at that moment, so vertices go in
 * first; RecalculateNormals then relies on those checked indices.
 */
#include "platform/engine/render/mesh.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/texture_resource.h"

namespace engine {

namespace {
// The span must not view the same vector, as assign does not accept iterators into its own
// container.
template <class T>
void CopyInto(std::vector<T>& into, std::span<const T> from) {
  into.assign(from.begin(), from.end());  // reuses the capacity held
}
}  // namespace

// Starts with one empty submesh, so that submesh 0, the default argument, exists from the
// beginning.
Mesh::Mesh() : submeshes_(1), id_(NextResourceId()) {}

Mesh::~Mesh() { Graphics::Forget(id_); }

std::span<const std::uint32_t> Mesh::triangles(int submesh) const {
  if (submesh < 0 || submesh >= subMeshCount()) return {};
  return submeshes_[submesh];
}

void Mesh::SetVertices(std::span<const Vector3> v) {
  CopyInto(vertices_, v);
  ++version_;
}
void Mesh::SetNormals(std::span<const Vector3> n) {
  CopyInto(normals_, n);
  ++version_;
}
void Mesh::SetUVs(std::span<const Vector2> uv) {
  CopyInto(uv_, uv);
  ++version_;
}
void Mesh::SetColors(std::span<const Color> c) {
  CopyInto(colors_, c);
  ++version_;
}

void Mesh::SetSubMeshCount(int count) {
  submeshes_.resize(static_cast<std::size_t>(std::max(1, count)));
  ++version_;
}

// A negative submesh is ignored, while one past the end grows the list: submesh 3 on a new mesh
// makes four, with 1 and 2 empty. The version goes up before the checks because a refused list is
// also a change: the old one is cleared.
void Mesh::SetTriangles(std::span<const std::uint32_t> triangles, int submesh) {
  if (submesh < 0) return;
  if (submesh >= subMeshCount()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
  auto& list = submeshes_[submesh];
  ++version_;
  if (triangles.size() % 3 != 0) {
    Log::Warning("Mesh: a triangle list of " + std::to_string(triangles.size()) + " indices is not whole triangles");
    list.clear();
    return;
  }
  for (std::uint32_t i : triangles) {
    if (i >= vertices_.size()) {
      Log::Warning("Mesh: triangle index " + std::to_string(i) + " is beyond the " +
                   std::to_string(vertices_.size()) + " vertices");
      list.clear();
      return;
    }
  }
  CopyInto(list, triangles);
}

void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vector3{});
  for (const auto& list : submeshes_) {
    for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
      Vector3 a = vertices_[list[t]], b = vertices_[list[t + 1]], c = vertices_[list[t + 2]];
      // Clockwise triangles face the viewer (left-handed): (b - a) x (c - a) points at it.
      Vector3 n = Vector3::Cross(b - a, c - a);
      // The cross product is summed unnormalized; its length is twice the triangle's area, so
      // larger triangles weigh more in a shared vertex.
      for (int k = 0; k < 3; ++k) normals_[list[t + k]] = normals_[list[t + k]] + n;
    }
  }
  for (auto& n : normals_) n = n.normalized();
  ++version_;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  for (auto& list : submeshes_) list.clear();
  ++version_;
}

Vector3 Mesh::boundsMin() const {
  if (vertices_.empty()) return {};
  // Starting from a vertex and not from zero keeps the origin out of the bounds: x values 2 and 5
  // give a minimum of 2.
  Vector3 m = vertices_[0];
  for (auto v : vertices_) m = Vector3::Min(m, v);
  return m;
}

Vector3 Mesh::boundsMax() const {
  if (vertices_.empty()) return {};
  Vector3 m = vertices_[0];
  for (auto v : vertices_) m = Vector3::Max(m, v);
  return m;
}

}  // namespace engine
