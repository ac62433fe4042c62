/*
 * Builds a mesh from the shape's name and size when the component awakes, and sets up the filter
 * and renderer that draw it. Registration makes the type available by name to object templates.
 */
#include "platform/engine/render/model_shape.h"

#include "platform/engine/component_types.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/render/mesh_builders.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/mesh_renderer.h"

namespace engine {

void ModelShape::Awake() {
  std::shared_ptr<Mesh> mesh;
  if (shape == "plane") mesh = MeshBuilders::Plane(size.x, size.z);
  else if (shape == "box") mesh = MeshBuilders::Box(size);
  else if (shape == "sphere") mesh = MeshBuilders::Sphere(size.x, segments, segments / 2);
  else if (shape == "capsule") mesh = MeshBuilders::Capsule(size.x, size.y, segments);
  else if (shape == "cylinder") mesh = MeshBuilders::Cylinder(size.x, size.y, segments);
  // Still null when the name matched no shape; returning here leaves the object's filter and
  // renderer as they were.
  if (!mesh) {
    Log::Error("ModelShape: no shape \"" + shape + "\"", this);
    return;
  }
  auto* filter = GetComponent<MeshFilter>();
  // A filter or renderer already on the object is reused, and its mesh or material is replaced.
  if (!filter) filter = object().AddComponent<MeshFilter>();
  filter->mesh = std::move(mesh);
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = object().AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(material.asset ? material.asset : std::make_shared<Material>("Lit/Directional"));
}

void RegisterRenderComponents() {
  // The static's initializer runs once, so repeated calls register the type a single time.
  static const bool once = [] {
    ComponentTypes::Register<ModelShape>("ModelShape");
    return true;
  }();
  (void)once;
}

}  // namespace engine
