// Component prototypes: the authored values of one component in an entity
// template, and how they become the component in a frame.
//
// The game writes one prototype type per component type, deriving from
// ComponentPrototypeOf<C>: its members mirror C's authored fields in forms
// that content can hold (lists for frame-heap lists, map entity ids for
// entity references), VisitFields lists them for the loader, and Materialize
// fills a zeroed C from them. It registers under the component's name:
//   registry.RegisterComponentPrototype<Velocity_Prototype>("Velocity");
//
// Heap fields go through MaterializeContext::ReplaceList / ReplaceDictionary
// (or FillList), which allocate only for a non-empty authored list, and free
// the collection the field held when the prototype overwrites an existing
// component, so re-applying a prototype leaves no stale elements and no
// orphaned heap bytes. A prototype must therefore route every heap field of
// its component through them.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/sim/asset.h"
#include "platform/sim/entity.h"
#include "platform/sim/frame.h"

namespace sim {

class AssetDB;

class MaterializeContext {
 public:
  // `mapEntities`: the entity created for each entry of the map's entity table.
  explicit MaterializeContext(const AssetDB& assets, std::span<const EntityRef> mapEntities = {})
      : assets_(assets), mapEntities_(mapEntities) {}

  const AssetDB& Assets() const { return assets_; }

  // A map entity id is the entity's index in the map's entity table plus one;
  // 0, and any id beyond the table, give None.
  EntityRef MapEntity(int32_t mapEntityId) const {
    if (mapEntityId <= 0 || static_cast<size_t>(mapEntityId) > mapEntities_.size()) return EntityRef::None();
    return mapEntities_[static_cast<size_t>(mapEntityId - 1)];
  }

  // Makes `field` (a heap handle inside the component being materialised)
  // hold a new list of `capacity`, or none when capacity is 0, after freeing
  // the list it held before this prototype was applied.
  template <FrameData T>
  void ReplaceList(Frame& frame, FrameListRef<T>& field, int32_t capacity) {
    FrameListRef<T> previous{PreviousHandle(&field)};
    frame.FreeList(previous);
    field = capacity > 0 ? frame.AllocateList<T>(capacity) : FrameListRef<T>{};
  }
  template <FrameData K, FrameData V>
  void ReplaceDictionary(Frame& frame, FrameDictionaryRef<K, V>& field, int32_t capacity) {
    FrameDictionaryRef<K, V> previous{PreviousHandle(&field)};
    frame.FreeDictionary(previous);
    field = capacity > 0 ? frame.AllocateDictionary<K, V>(capacity) : FrameDictionaryRef<K, V>{};
  }
  // ReplaceList with the authored elements, in order.
  template <FrameData T>
  void FillList(Frame& frame, FrameListRef<T>& field, std::type_identity_t<std::span<const T>> values) {
    ReplaceList(frame, field, static_cast<int32_t>(values.size()));
    if (values.empty()) return;
    FrameList<T> list = frame.List(field);
    for (const T& v : values) list.Add(v);
  }

  // Used by ComponentPrototypeOf: the component being filled, and a copy of
  // the one it overwrites (null when the component is new).
  class Target {
   public:
    Target(MaterializeContext& ctx, const void* component, const void* previous, size_t size)
        : ctx_(ctx), saved_(ctx.target_) {
      ctx.target_ = {static_cast<const uint8_t*>(component), static_cast<const uint8_t*>(previous), size};
    }
    ~Target() { ctx_.target_ = saved_; }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

   private:
    friend class MaterializeContext;
    struct Span {
      const uint8_t* component = nullptr;
      const uint8_t* previous = nullptr;
      size_t size = 0;
    };
    MaterializeContext& ctx_;
    Span saved_;
  };

 private:
  // The handle that the overwritten component held at the field's offset; 0
  // when nothing is overwritten or the field lies outside the component.
  uint32_t PreviousHandle(const void* field) const {
    const auto at = reinterpret_cast<uintptr_t>(field);
    const auto base = reinterpret_cast<uintptr_t>(target_.component);
    if (target_.previous == nullptr || at < base || at - base + sizeof(uint32_t) > target_.size) return 0;
    uint32_t handle = 0;
    std::memcpy(&handle, target_.previous + (at - base), sizeof handle);
    return handle;
  }

  const AssetDB& assets_;
  std::span<const EntityRef> mapEntities_;
  Target::Span target_;
};

class ComponentPrototype {
 public:
  virtual ~ComponentPrototype() = default;

  // The component's name, as registered and as written in content.
  const std::string& Name() const { return name_; }
  // Registration order: the order in which an entity template adds its components.
  int Order() const { return order_; }

  virtual void VisitFields(FieldVisitor&) {}
  // Rules beyond the field rules; `field` is this component's path for messages.
  virtual void Validate(AssetValidation&, std::string_view /*field*/) const {}

  // Materialises the component onto the entity: true when it was added,
  // false when an existing one was overwritten (no notice), when the entity
  // does not exist, or when the component is a singleton another entity holds.
  virtual bool AddToEntity(Frame& frame, EntityRef entity, MaterializeContext& ctx) const = 0;

 private:
  friend class AssetRegistry;
  std::string name_;
  int order_ = 0;
};

template <class C>
class ComponentPrototypeOf : public ComponentPrototype {
 public:
  // Fills `component`, which starts zeroed, from the prototype.
  virtual void Materialize(Frame& frame, C& component, MaterializeContext& ctx) const = 0;

  bool AddToEntity(Frame& frame, EntityRef entity, MaterializeContext& ctx) const final {
    if (C* existing = frame.TryGet<C>(entity)) {
      const C previous = *existing;
      std::memset(static_cast<void*>(existing), 0, sizeof(C));
      MaterializeContext::Target target(ctx, existing, &previous, sizeof(C));
      Materialize(frame, *existing, ctx);
      return false;
    }
    if (!frame.Exists(entity)) return false;
    if (frame.Layout().Type(ComponentIdOf<C>()).singleton && frame.SingletonEntity<C>().IsValid()) return false;
    C value;
    std::memset(static_cast<void*>(&value), 0, sizeof(C));
    {
      MaterializeContext::Target target(ctx, &value, nullptr, sizeof(C));
      Materialize(frame, value, ctx);
    }
    // The added notice sees the filled component.
    if (frame.Add<C>(entity, value) == nullptr) {
      throw SimError("prototype: cannot add " + Name() + " to entity " + std::to_string(entity.index));
    }
    return true;
  }
};

}  // namespace sim
