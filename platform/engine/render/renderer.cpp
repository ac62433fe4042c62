/*
 * Keeps two parallel arrays, the materials and a flag for each slot saying whether it already
 * holds this renderer's own copy, so both must change together.
 */
#include "platform/engine/render/renderer.h"

#include <algorithm>

namespace engine {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  // New shared materials clear the flags, so the next PrivateCopy copies again.
  private_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    private_.push_back(false);
  } else {
    materials_[0] = std::move(material);
    private_[0] = false;
  }
}

Material* Renderer::PrivateCopy(std::size_t index) {
  if (index >= materials_.size() || !materials_[index]) return nullptr;
  if (!private_[index]) {
    materials_[index] = std::make_shared<Material>(*materials_[index]);
    private_[index] = true;
  }
  return materials_[index].get();
}

Material* Renderer::material() { return PrivateCopy(0); }

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (std::size_t i = 0; i < materials_.size(); ++i) out.push_back(PrivateCopy(i));
  return out;
}

Material* Renderer::MaterialAt(int index) const {
  if (materials_.empty()) return nullptr;
  // Clamps the index: with two materials, 5 picks slot 1 and -1 picks slot 0.
  return materials_[std::min<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), materials_.size() - 1)].get();
}

}  // namespace engine
