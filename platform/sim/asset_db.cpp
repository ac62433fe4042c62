/*
 * Keeps a match's assets in a vector sorted by id, so lookup and insertion both use a binary
 * search. Freeze validates, runs the Loaded hooks, takes the digest and closes the set; DisposeAll
 * undoes this for the destructor and move assignment.
 */
#include "platform/sim/asset_db.h"

#include <algorithm>
#include <utility>

#include "platform/sim/layer_table.h"

namespace sim {

// The assets keep their heap addresses, so the layer pointer stays valid. The source ends empty
// and not loaded, so its destructor runs no Disposed hooks.
AssetDB::AssetDB(AssetDB&& other) noexcept
    : entries_(std::move(other.entries_)),
      layers_(std::exchange(other.layers_, nullptr)),
      frozen_(std::exchange(other.frozen_, false)),
      loaded_(std::exchange(other.loaded_, false)),
      digest_(std::exchange(other.digest_, 0)) {
  other.entries_.clear();
}

AssetDB& AssetDB::operator=(AssetDB&& other) noexcept {
  if (this != &other) {
    DisposeAll();
    entries_ = std::move(other.entries_);
    other.entries_.clear();
    layers_ = std::exchange(other.layers_, nullptr);
    frozen_ = std::exchange(other.frozen_, false);
    loaded_ = std::exchange(other.loaded_, false);
    digest_ = std::exchange(other.digest_, 0);
  }
  return *this;
}

AssetDB::~AssetDB() { DisposeAll(); }

void AssetDB::DisposeAll() {
  if (loaded_) {
    // A pass of its own before the clear, so every asset still exists while the hooks run.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) it->asset->Disposed();
  }
  loaded_ = false;
  entries_.clear();
  layers_ = nullptr;
}

Asset* AssetDB::FindMutable(AssetRef ref) const {
  if (ref.IsEmpty()) return nullptr;
  auto it = std::lower_bound(entries_.begin(), entries_.end(), ref.id,
                             [](const Entry& e, uint64_t id) { return e.id < id; });
  // For a missing id the search stops at the next greater one, hence the equality check.
  return it != entries_.end() && it->id == ref.id ? it->asset.get() : nullptr;
}

const Asset* AssetDB::Find(AssetRef ref) const { return FindMutable(ref); }

AssetRef AssetDB::Add(std::string path, std::string typeName, std::unique_ptr<Asset> asset, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return AssetRef{};
  };
  if (!asset) return fail("no asset given");
  if (frozen_) return fail("the asset set is frozen for a match");
  const uint64_t id = AssetIdFromPath(path);
  if (id == 0) return fail("the path '" + path + "' hashes to the empty id");
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, uint64_t v) { return e.id < v; });
  if (it != entries_.end() && it->id == id) {
    if (it->asset->Path() == path) return fail("the path '" + path + "' is taken");
    return fail("the path '" + path + "' has the same id as '" + it->asset->Path() + "'");
  }
  asset->ref_ = AssetRef{id};
  asset->path_ = std::move(path);
  asset->typeName_ = std::move(typeName);
  // The first layer table added is kept. This must come before the next line, which moves `asset`
  // away.
  if (layers_ == nullptr) layers_ = dynamic_cast<const LayerTable*>(asset.get());
  entries_.insert(it, Entry{id, std::move(asset)});
  return AssetRef{id};
}

std::vector<AssetError> AssetDB::Freeze() {
  // A repeated call answers like a success and does not run the hooks again.
  if (frozen_) return {};
  std::vector<AssetError> errors = Validate();
  if (!errors.empty()) return errors;
  loaded_ = true;
  for (Entry& e : entries_) e.asset->Loaded(*this);
  digest_ = ComputeDigest();
  frozen_ = true;
  return {};
}

// Until the freeze, values may still change, so the digest is computed anew on each call.
uint64_t AssetDB::Digest() const { return frozen_ ? digest_ : ComputeDigest(); }

}  // namespace sim
