// Renderer: what a camera draws of an object: its materials (one per
// submesh) and the geometry each kind of renderer makes. The shared
// materials may be used by many renderers; material() gives this renderer a
// private copy on first use, which never changes the shared one and goes
// with the renderer.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/matrix4x4.h"
#include "platform/engine/render/material.h"

namespace engine {

class Camera;
class Mesh;

// One draw a renderer asks of a camera.
struct DrawItem {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  Matrix4x4 model;
};

class Renderer : public Component {
 public:
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // The private copy of the first material (made on first use); nullptr
  // when the renderer has no material.
  Material* material();
  // Private copies of every material.
  std::vector<Material*> materials();

  // Adds what it draws for the camera (the camera faces camera-facing geometry).
  virtual void Collect(const Camera& camera, std::vector<DrawItem>& out) = 0;

 protected:
  Material* MaterialAt(int index) const;
  Material* PrivateCopy(std::size_t index);

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> private_;
};

}  // namespace engine
