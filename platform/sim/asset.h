// Asset: the base of every authored simulation asset.
//
// Assets live outside the frame, in the match's AssetDB, and nothing writes
// them while a match runs. A behaviour asset may carry virtual operations
// (a `CharacterBehaviour` base with `ASCharacter` derived): systems find it
// with FindAsset<CharacterBehaviour> and call through the base.
//
// A concrete type registers with an AssetRegistry under its type name; the
// content loader creates it default-constructed (its code defaults) and fills
// it through VisitFields.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/sim/asset_fields.h"
#include "platform/sim/asset_ref.h"

namespace sim {

class AssetDB;

// One problem found in content: the file (or asset path) it lies in, the
// field, and what is wrong.
struct AssetError {
  std::string file;
  std::string field;  // may be empty when the problem is the whole file
  std::string message;

  std::string Text() const;
};

// What an asset's own Validate sees: the content around it, and a sink for
// errors that names the asset's file.
class AssetValidation {
 public:
  virtual const AssetDB& Assets() const = 0;
  virtual void Fail(std::string_view field, std::string message) = 0;

 protected:
  ~AssetValidation() = default;
};

class Asset {
 public:
  Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;
  virtual ~Asset() = default;

  AssetRef Ref() const { return ref_; }
  const std::string& Path() const { return path_; }
  const std::string& TypeName() const { return typeName_; }
  // The file the asset came from, for messages: the path plus ".json".
  std::string File() const { return path_ + ".json"; }

  // Every authored field, with its rules; see asset_fields.h.
  virtual void VisitFields(FieldVisitor&) {}
  // Rules that span several fields or other assets; field rules come first.
  virtual void Validate(AssetValidation&) const {}

  // Called once when the match's asset set is frozen, after every override:
  // build lookup tables here. Other assets' fields may be read, not their tables.
  virtual void Loaded(const AssetDB&) {}
  // Called before the asset goes away, for every asset that was Loaded.
  virtual void Disposed() {}

 private:
  friend class AssetDB;
  AssetRef ref_;
  std::string path_;
  std::string typeName_;
};

// The asset as a T, or null when it is null or neither a T nor derived from
// one. An asset of exactly type T, the usual case in a tick, is told by its
// type's identity alone, which costs far less than a dynamic_cast.
template <class T>
const T* AssetAs(const Asset* asset) {
  if (asset == nullptr) return nullptr;
  if constexpr (std::is_base_of_v<Asset, T>) {
    if (&typeid(*asset) == &typeid(T)) return static_cast<const T*>(asset);
  }
  return dynamic_cast<const T*>(asset);
}

}  // namespace sim
