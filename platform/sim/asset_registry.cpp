#include "platform/sim/asset_registry.h"

#include <stdexcept>

#include "platform/sim/layer_table.h"

namespace sim {

AssetRegistry::AssetRegistry() { RegisterAsset<LayerTable>("LayerTable"); }

void AssetRegistry::AddAssetType(std::string_view typeName, Factory create) {
  if (!assetTypes_.emplace(std::string(typeName), create).second) {
    throw std::logic_error("asset type registered twice: " + std::string(typeName));
  }
}

std::unique_ptr<Asset> AssetRegistry::CreateAsset(std::string_view typeName) const {
  auto it = assetTypes_.find(typeName);
  return it == assetTypes_.end() ? nullptr : it->second();
}

}  // namespace sim
