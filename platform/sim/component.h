// Component types and their registry.
//
// A component is a plain struct stored by value in the frame: trivially
// copyable and without padding (std::has_unique_object_representations), so
// that copying a frame is a memcpy and its checksum sees only field bytes.
// Where the layout would leave a gap, declare an explicit filler field.
// Components start zeroed when added.
//
// The registry lists the component types of a match in a fixed order, and the
// position of a type in it is its type index. A new registry already holds the
// platform's own types (Transform2D, Transform2DVertical, PhysicsCollider2D,
// PhysicsState2D); the game then registers its own after them, always in the
// same order.
// A type keeps one index for the whole process: registering it again, in
// another registry, at another position is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/sim/checksum.h"
#include "platform/sim/entity.h"

namespace sim {

class Frame;

// Plain data that may live in the frame: components, records inside them,
// heap-collection elements, the game's globals and input record.
template <class T>
concept FrameData = std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T> &&
                    alignof(T) <= 8;

using ComponentTypeId = int32_t;

// The platform's own types come first in every registry: Transform2D (0),
// Transform2DVertical (1), PhysicsCollider2D (2), PhysicsState2D (3).
inline constexpr int kPlatformComponentCount = 4;

// Upper bound on registered types; it sizes the per-entity component mask.
inline constexpr int kMaxComponentTypes = 128;

struct ComponentMask {
  uint64_t words[kMaxComponentTypes / 64] = {};

  constexpr bool Test(ComponentTypeId t) const { return (words[t >> 6] >> (t & 63)) & 1; }
  constexpr void Set(ComponentTypeId t) { words[t >> 6] |= uint64_t{1} << (t & 63); }
  constexpr void Clear(ComponentTypeId t) { words[t >> 6] &= ~(uint64_t{1} << (t & 63)); }
  constexpr bool Contains(const ComponentMask& m) const {
    for (int i = 0; i < kMaxComponentTypes / 64; ++i)
      if ((words[i] & m.words[i]) != m.words[i]) return false;
    return true;
  }
  constexpr bool Empty() const {
    for (uint64_t w : words)
      if (w != 0) return false;
    return true;
  }
  // The lowest type index in the mask; -1 when empty.
  int Lowest() const;
};

// Called when a component of the type is removed (directly or because its
// entity is destroyed), after the notice to the systems. Typically it clears
// the component's heap handles, the owning system having freed them.
using ComponentRemovedFn = void (*)(Frame& frame, EntityRef entity, void* component);
// The field hash of one component (see field_hash.h).
using ComponentHashFn = uint64_t (*)(const void* component);
// Appends a one-line readable form of the component's fields (no newline).
using ComponentDumpFn = void (*)(const Frame& frame, const void* component, std::string& out);

struct ComponentOptions {
  bool singleton = false;               // at most one per frame
  ComponentRemovedFn onRemoved = nullptr;
  ComponentHashFn hash = nullptr;       // default: FieldHash(const T&) when declared, else the bytes
  ComponentDumpFn dump = nullptr;       // default: AppendDump(std::string&, const T&) when declared, else hex
};

struct ComponentType {
  const char* name = "";
  uint32_t size = 0;
  uint32_t align = 0;
  bool singleton = false;
  ComponentRemovedFn onRemoved = nullptr;
  ComponentHashFn hash = nullptr;
  ComponentDumpFn dump = nullptr;
  const void* tag = nullptr;  // identifies the C++ type
};

namespace detail {
template <class T>
struct TypeTag {
  static constexpr char tag = 0;
  static inline ComponentTypeId id = -1;  // set on first registration
};
void AppendHex(std::string& out, const void* data, size_t size);
[[noreturn]] void ThrowRegistrationError(const char* name, ComponentTypeId had, ComponentTypeId wanted);
[[noreturn]] void ThrowTooManyTypes(const char* name);
}  // namespace detail

// The type index of T; -1 when T was never registered.
template <class T>
ComponentTypeId ComponentIdOf() {
  return detail::TypeTag<T>::id;
}

class ComponentRegistry {
 public:
  // Holds the platform's component types, at indices 0 .. kPlatformComponentCount - 1.
  ComponentRegistry();

  template <FrameData T>
  ComponentTypeId Register(const char* name, ComponentOptions options = {});

  int Count() const { return static_cast<int>(types_.size()); }
  const ComponentType& Type(ComponentTypeId id) const { return types_[static_cast<size_t>(id)]; }
  const std::vector<ComponentType>& Types() const { return types_; }

 private:
  std::vector<ComponentType> types_;
};

template <FrameData T>
ComponentTypeId ComponentRegistry::Register(const char* name, ComponentOptions options) {
  const auto id = static_cast<ComponentTypeId>(types_.size());
  if (id >= kMaxComponentTypes) detail::ThrowTooManyTypes(name);
  ComponentTypeId& fixed = detail::TypeTag<T>::id;
  if (fixed != -1 && fixed != id) detail::ThrowRegistrationError(name, fixed, id);
  fixed = id;

  ComponentType t;
  t.name = name;
  t.size = sizeof(T);
  t.align = alignof(T);
  t.singleton = options.singleton;
  t.onRemoved = options.onRemoved;
  t.tag = &detail::TypeTag<T>::tag;
  t.hash = options.hash;
  if (t.hash == nullptr) {
    if constexpr (requires(const T& c) { { FieldHash(c) } -> std::convertible_to<uint64_t>; })
      t.hash = [](const void* c) -> uint64_t { return FieldHash(*static_cast<const T*>(c)); };
    else
      t.hash = [](const void* c) -> uint64_t { return Checksum(c, sizeof(T)); };
  }
  t.dump = options.dump;
  if (t.dump == nullptr) {
    if constexpr (requires(std::string& s, const T& c) { AppendDump(s, c); })
      t.dump = [](const Frame&, const void* c, std::string& out) { AppendDump(out, *static_cast<const T*>(c)); };
    else
      t.dump = [](const Frame&, const void* c, std::string& out) { detail::AppendHex(out, c, sizeof(T)); };
  }
  types_.push_back(t);
  return id;
}

}  // namespace sim
