/*
 * Adds a DrawItem for each submesh that has both triangles and a material, placed by the object's
 * matrix; without a MeshFilter or its mesh it adds nothing.
 */
#include "platform/engine/render/mesh_renderer.h"

#include "platform/engine/object.h"
#include "platform/engine/render/mesh_filter.h"

namespace engine {

void MeshRenderer::Collect(const Camera&, std::vector<DrawItem>& out) {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return;
  const Mesh& mesh = *filter->mesh;
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    Material* m = MaterialAt(s);
    if (!m || mesh.triangles(s).empty()) continue;
    out.push_back({&mesh, s, m, object().localToWorldMatrix()});
  }
}

}  // namespace engine
