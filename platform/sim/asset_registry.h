// AssetRegistry: the asset types that content may name, by type name.
//
// The game registers each concrete asset type once at start-up:
//   registry.RegisterAsset<FootballGameMode>("FootballGameMode");
// Its fields, code defaults and validation are the type's own (see asset.h);
// the registry only maps the name written in a file to the type to create.
// The platform's own types (LayerTable, EntityPrototype, and the prototypes
// of its components, platform_prototypes.h) are always there.
//
// Component prototypes register the same way, under their component's name
// (see component_prototype.h); entity templates name them in content.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/sim/asset.h"
#include "platform/sim/component_prototype.h"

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

  template <class P>
  void RegisterComponentPrototype(std::string_view componentName) {
    static_assert(std::is_base_of_v<ComponentPrototype, P> && std::is_default_constructible_v<P>);
    AddComponentPrototype(componentName, [] { return std::unique_ptr<ComponentPrototype>(new P()); });
  }

  // A new prototype of the named component with its code defaults, or null.
  std::unique_ptr<ComponentPrototype> CreateComponentPrototype(std::string_view componentName) const;

 private:
  using Factory = std::unique_ptr<Asset> (*)();
  void AddAssetType(std::string_view typeName, Factory create);
  using PrototypeFactory = std::unique_ptr<ComponentPrototype> (*)();
  void AddComponentPrototype(std::string_view componentName, PrototypeFactory create);

  struct PrototypeType {
    PrototypeFactory create;
    int order;
  };
  std::map<std::string, Factory, std::less<>> assetTypes_;
  std::map<std::string, PrototypeType, std::less<>> prototypeTypes_;
};

}  // namespace sim
