// ModelShape: a simple model part for object templates. On Awake it builds
// its mesh and gives the object a MeshFilter and a MeshRenderer with the
// material asset named:
//
//   {"type": "ModelShape", "shape": "capsule", "size": {"x": 0.6, "y": 1.8, "z": 0.6},
//    "material": "materials/character_body"}
//
// Shapes and what `size` means: "plane" (x by z), "box" (x, y, z), "sphere"
// (radius x), "capsule" and "cylinder" (radius x, height y, along y).
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/render/material.h"
#include "platform/engine/template_refs.h"
#include "platform/engine/vector.h"

namespace engine {

class ModelShape : public Component {
 public:
  std::string shape = "box";
  Vector3 size = Vector3::one();
  int segments = 24;
  AssetPath<Material> material;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("shape", self.shape);
    v("size", self.size);
    v("segments", self.segments);
    v("material", self.material);
  }

 protected:
  void Awake() override;
};

// Makes the render components known to object templates (ModelShape).
void RegisterRenderComponents();

}  // namespace engine
