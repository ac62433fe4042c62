// AssetRegistry: the asset types that content may name, by type name.
//
// The game registers each concrete asset type once at start-up:
//   registry.RegisterAsset<FootballGameMode>("FootballGameMode");
// Its fields, code defaults and validation are the type's own (see asset.h);
// the registry only maps the name written in a file to the type to create.
// The platform's own types (LayerTable, EntityPrototype) are always there.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/sim/asset.h"

namespace sim {

class AssetRegistry {
 public:
  AssetRegistry();

  // Registering a name twice is a programming error and throws std::logic_error.
  template <class T>
  void RegisterAsset(std::string_view typeName) {
    static_assert(std::is_base_of_v<Asset, T> && std::is_default_constructible_v<T>);
    AddAssetType(typeName, [] { return std::unique_ptr<Asset>(new T()); });
  }

  // A new asset of the named type with its code defaults, or null for an unknown name.
  std::unique_ptr<Asset> CreateAsset(std::string_view typeName) const;

 private:
  using Factory = std::unique_ptr<Asset> (*)();
  void AddAssetType(std::string_view typeName, Factory create);

  std::map<std::string, Factory, std::less<>> assetTypes_;
};

}  // namespace sim
