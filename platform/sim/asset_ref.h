// AssetRef: names one authored asset by its 64-bit id; 0 is the empty reference.
//
// An asset's id is the XXH3 64-bit hash (seed 0) of its path text: the file's
// path under content/, with '/' separators and without ".json", for example
// "modes/football". XXH3's output is fixed by its own definition, so every
// device and build derives the same id from the same path.
//
// Plain and trivially copyable, so that components in the frame can hold it.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

struct AssetRef {
  uint64_t id = 0;

  constexpr bool IsEmpty() const { return id == 0; }
  friend constexpr bool operator==(AssetRef, AssetRef) = default;
  friend constexpr auto operator<=>(AssetRef, AssetRef) = default;
};

// An AssetRef that must name an EntityPrototype; the loader checks the kind.
struct EntityPrototypeRef {
  uint64_t id = 0;

  constexpr bool IsEmpty() const { return id == 0; }
  constexpr AssetRef Asset() const { return AssetRef{id}; }
  friend constexpr bool operator==(EntityPrototypeRef, EntityPrototypeRef) = default;
};

uint64_t AssetIdFromPath(std::string_view path);
inline AssetRef AssetRefFromPath(std::string_view path) { return AssetRef{AssetIdFromPath(path)}; }

// "0x" and 16 hex digits, for messages.
std::string AssetIdText(AssetRef ref);

}  // namespace sim
