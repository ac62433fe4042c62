// AssetDB: every authored asset of a match, by id.
//
// Life of a match's asset set:
//   1. built: the content loader (or a test) adds assets; a failed load never
//      touches an existing AssetDB;
//   2. overridden: before the match, the device may change a few values
//      through EditAsset (the game mode's timings from remote tuning);
//   3. frozen: Freeze validates everything again, runs each asset's Loaded
//      hook and takes the content digest. From then on nothing changes until
//      the AssetDB is destroyed, which runs the Disposed hooks.
//
// Lookups never fail loudly: FindAsset<T> gives null for the empty reference,
// a missing id, or an asset that is neither T nor derived from T. Use it
// wherever outside input names an asset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/asset.h"
#include "platform/sim/asset_ref.h"

namespace sim {

class LayerTable;

class AssetDB {
 public:
  AssetDB() = default;
  AssetDB(AssetDB&& other) noexcept;
  AssetDB& operator=(AssetDB&& other) noexcept;
  ~AssetDB();

  const Asset* Find(AssetRef ref) const;
  template <class T>
  const T* FindAsset(AssetRef ref) const {
    return AssetAs<T>(Find(ref));
  }

  // Assets in ascending id order.
  size_t Count() const { return entries_.size(); }
  const Asset& At(size_t index) const { return *entries_[index].asset; }

  // The content's table of physics layer names, or null when it has none.
  const LayerTable* Layers() const { return layers_; }

  // Adds an asset under its path (see asset_ref.h for the id). Fails, leaving
  // the set unchanged and saying why in `error`, when the set is frozen, the
  // path is taken, or its id equals another path's (or 0).
  AssetRef Add(std::string path, std::string typeName, std::unique_ptr<Asset> asset, std::string* error = nullptr);

  // Write access for per-match overrides; null once frozen (and as FindAsset).
  template <class T>
  T* EditAsset(AssetRef ref) {
    return frozen_ ? nullptr : dynamic_cast<T*>(FindMutable(ref));
  }

  // Field rules, references and each asset's own Validate, in id order.
  std::vector<AssetError> Validate() const;

  // Validates, then runs the Loaded hooks and takes the digest. On errors the
  // set stays unfrozen and they are returned.
  std::vector<AssetError> Freeze();
  bool IsFrozen() const { return frozen_; }

  // One 64-bit hash over every asset's type, id and field values. Equal on two
  // devices exactly when they hold the same content; taken at Freeze, so it
  // covers the values the match uses.
  uint64_t Digest() const;

 private:
  struct Entry {
    uint64_t id = 0;
    std::unique_ptr<Asset> asset;
  };

  Asset* FindMutable(AssetRef ref) const;
  void DisposeAll();
  uint64_t ComputeDigest() const;

  std::vector<Entry> entries_;  // ascending id
  const LayerTable* layers_ = nullptr;
  bool frozen_ = false;
  bool loaded_ = false;  // Loaded hooks have run
  uint64_t digest_ = 0;
};

}  // namespace sim
