// Frame: the whole state of one simulated tick.
//
// Everything a system reads or writes lives in one contiguous, pointer-free
// block that the frame allocates when it is created: the globals, the game's
// globals, the eight player input slots and player records, the entity table,
// one store per component type, and the frame heap. Copying a frame is a
// memcpy of that block, its checksum is the hash of the block's bytes, and
// nothing in a frame allocates after creation. The block starts zeroed and
// every type stored in it is padding-free (FrameData), so no uninitialised
// byte ever reaches the checksum.
//
// Entities are iterated in ascending index. Destroy is deferred to EndTick()
// and idempotent: a destroyed entity and its components stay readable until
// then, but filters skip it. Every lookup through a stale or None reference
// reads as absent; Get (which returns a reference) raises SimError instead.
//
// Component references (Get, TryGet, Add) point at the component's fixed slot
// in the frame: they stay valid for the rest of the tick while the component
// is on its entity, whatever else is added or removed meanwhile.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "platform/sim/asset_ref.h"
#include "platform/sim/component.h"
#include "platform/sim/entity.h"
#include "platform/sim/fp.h"
#include "platform/sim/frame_heap.h"
#include "platform/sim/frame_random.h"
#include "platform/sim/sim_error.h"

namespace sim {

inline constexpr int kMaxPlayers = 8;
inline constexpr int kMaxSystems = 128;
// 1/60 s truncated: the tick length at 60 ticks per second.
inline constexpr FP kTickLength = FP::FromRaw(1092);

// The platform's globals, first in the block. The game's own globals follow
// in an area of their own (Frame::GameGlobals).
struct FrameGlobals {
  int32_t tick = 0;             // the first simulated tick is 1
  uint32_t connectedBits = 0;   // bit s: player slot s was connected at the last check
  FP deltaTime = kTickLength;
  AssetRef map = {};
  FrameRandom random = {};
  uint64_t enabledSystems[kMaxSystems / 64] = {};  // bit i: system i of the list is enabled
};
static_assert(FrameData<FrameGlobals>);

// Capacities of a frame, fixed when it is created from the match's needs.
struct FrameConfig {
  int32_t entityCapacity = 64;
  uint32_t heapBytes = 4096;
  // Component slots per type, set with Capacity<T>. Types given none cannot
  // be added (a dormant feature costs nothing); singletons always get 1.
  struct TypeCapacity {
    const void* type;  // the type's registry tag
    int32_t slots;
  };
  std::vector<TypeCapacity> componentCapacity;
  // The game's per-slot input record and its globals: zeroed byte areas of
  // these sizes, read through PlayerInput<T> and GameGlobals<T>.
  uint32_t inputBytes = 0;
  uint32_t gameGlobalsBytes = 0;
  // Room for the encoded player record of each slot.
  uint32_t playerRecordBytes = 256;

  template <class T>
  FrameConfig& Capacity(int32_t slots) {
    const void* type = &detail::TypeTag<T>::tag;
    for (TypeCapacity& c : componentCapacity)
      if (c.type == type) {
        c.slots = slots;
        return *this;
      }
    componentCapacity.push_back({type, slots});
    return *this;
  }
  // The slots given to the type with this registry tag; 0 when none.
  int32_t CapacityOf(const void* type) const {
    for (const TypeCapacity& c : componentCapacity)
      if (c.type == type) return c.slots;
    return 0;
  }
};

// Where each part of the state sits in the block. Shared by every frame made
// from it; CopyFrom only accepts a frame of the same layout.
class FrameLayout {
 public:
  struct TypeStore {
    uint32_t header = 0;  // TypeHeader
    uint32_t owners = 0;  // int32_t[capacity]: entity index + 1 per slot, 0 free
    uint32_t slots = 0;   // uint16_t[entityCapacity]: slot per entity (only when capacity > 1)
    uint32_t data = 0;    // size * capacity bytes
    int32_t capacity = 0;
  };

  static std::shared_ptr<const FrameLayout> Create(const ComponentRegistry& registry, const FrameConfig& config);
  // Same types, capacities and offsets: frames of the two layouts can be copied.
  bool SameShape(const FrameLayout& other) const;

  const std::vector<ComponentType>& Types() const { return types_; }
  const ComponentType& Type(ComponentTypeId id) const { return types_[static_cast<size_t>(id)]; }
  const TypeStore& Store(ComponentTypeId id) const { return stores_[static_cast<size_t>(id)]; }
  int TypeCount() const { return static_cast<int>(types_.size()); }
  const FrameConfig& Config() const { return config_; }
  // Bytes of the whole state block.
  uint32_t TotalBytes() const { return total_; }

  // Offsets of the fixed parts in the block (the platform's globals are at 0).
  uint32_t gameGlobals = 0, inputs = 0, records = 0, entityTable = 0, entities = 0, heap = 0;

 private:
  std::vector<ComponentType> types_;
  std::vector<TypeStore> stores_;
  FrameConfig config_;
  uint32_t total_ = 0;
};

namespace detail {
inline constexpr uint32_t kEntityAlive = 1;
inline constexpr uint32_t kEntityDestroyPending = 2;
inline constexpr uint32_t kEntityDestroying = 4;  // EndTick is removing its components

struct EntityRecord {
  int32_t version = 0;    // of the current or, when free, the next entity in this slot
  uint32_t flags = 0;
  uint32_t serial = 0;    // creation order, to keep entities created during a filter out of it
  int32_t nextFree = 0;   // index + 1 of the next free slot, 0 at the end
  ComponentMask mask;
};
struct EntityTable {
  int32_t count = 0;          // live entities
  int32_t highWater = 0;      // slots ever used: 0 .. highWater - 1
  int32_t freeHead = 0;       // index + 1 of the first free slot below highWater, 0 none
  uint32_t serial = 0;        // creations so far
  int32_t pendingDestroy = 0; // entities marked for EndTick
  int32_t unused = 0;
};
struct TypeHeader {
  int32_t count = 0;
  int32_t unused = 0;
};
static_assert(FrameData<EntityRecord> && FrameData<EntityTable> && FrameData<TypeHeader>);
}  // namespace detail

enum class ComponentNotice : int32_t { Added = 0, Removed = 1 };

// Told synchronously of every component added and removed, including those
// removed when a destroyed entity goes at the end of the tick; the session
// routes it to the systems. For Removed the component is already detached from
// the entity (Has is false) but its data is still in place at `component`.
using ComponentNoticeFn = void (*)(void* context, Frame& frame, ComponentNotice notice, EntityRef entity,
                                   ComponentTypeId type, void* component);

template <class... Ts>
class FrameFilter;

class Frame {
 public:
  // Allocates the block and lays out an empty state: no entities, globals at
  // their defaults, an empty heap.
  explicit Frame(std::shared_ptr<const FrameLayout> layout);
  Frame(const Frame& other);
  Frame& operator=(const Frame& other) {
    CopyFrom(other);
    return *this;
  }
  // A moved-from frame may only be destroyed or assigned to.
  Frame(Frame&&) noexcept = default;
  Frame& operator=(Frame&&) noexcept = default;

  // Copies the whole state (not the notice hook). Raises SimError when the
  // other frame has another layout.
  void CopyFrom(const Frame& other);
  // Back to the empty state of a new frame.
  void Reset();

  const FrameLayout& Layout() const { return *layout_; }
  const std::shared_ptr<const FrameLayout>& SharedLayout() const { return layout_; }

  // ---- Globals
  FrameGlobals& Globals() { return *At<FrameGlobals>(0); }
  const FrameGlobals& Globals() const { return *At<FrameGlobals>(0); }
  int32_t Tick() const { return Globals().tick; }
  FP DeltaTime() const { return Globals().deltaTime; }
  FrameRandom& Random() { return Globals().random; }
  bool IsSystemEnabled(int index) const;
  void SetSystemEnabled(int index, bool enabled);
  bool IsPlayerConnected(int slot) const;
  void SetPlayerConnected(int slot, bool connected);

  // The game's globals area; T must fill it exactly (FrameConfig::gameGlobalsBytes).
  template <FrameData T>
  T& GameGlobals();
  template <FrameData T>
  const T& GameGlobals() const { return const_cast<Frame*>(this)->GameGlobals<T>(); }

  // Player input slot 0..7 (SimError outside); T must be FrameConfig::inputBytes long.
  template <FrameData T>
  T& PlayerInput(int slot);
  template <FrameData T>
  const T& PlayerInput(int slot) const { return const_cast<Frame*>(this)->PlayerInput<T>(slot); }
  std::span<uint8_t> PlayerInputBytes(int slot);
  std::span<const uint8_t> PlayerInputBytes(int slot) const { return const_cast<Frame*>(this)->PlayerInputBytes(slot); }

  // The latest player record of a slot, as the encoded bytes; empty when none.
  std::span<const uint8_t> PlayerRecord(int slot) const;
  // Replaces a slot's record; SimError when longer than FrameConfig::playerRecordBytes
  // (the stored record is then unchanged).
  void SetPlayerRecord(int slot, std::span<const uint8_t> bytes);

  // ---- Entities
  // SimError when every entity slot is taken.
  EntityRef Create();
  // Marks the entity for destruction at EndTick; stale, None or already
  // marked entities are ignored.
  void Destroy(EntityRef e);
  // True for a live entity, also when it is marked for destruction this tick.
  bool Exists(EntityRef e) const { return Live(e) != nullptr; }
  bool IsDestroyPending(EntityRef e) const;
  int32_t EntityCount() const;
  // The live entity at an index, or None.
  EntityRef EntityAt(int32_t index) const;
  // Destroys the marked entities in ascending index: each component is
  // removed (notice, removal callback) in ascending type order, then the slot
  // is freed with a new version. Entities destroyed from those callbacks go
  // in the same pass. The session calls this after the systems of each tick.
  void EndTick();

  // ---- Components
  // Adds a zeroed T (or a copy of value) and sends the Added notice; returns
  // the new component. nullptr, changing nothing, when the entity does not
  // exist, already has T, or T is a singleton that another entity holds.
  // SimError when T's slots are all taken.
  template <class T>
  T* Add(EntityRef e);
  template <class T>
  T* Add(EntityRef e, const T& value);
  // Adds or overwrites: true when added, false when overwritten (no notice)
  // or when the entity does not exist.
  template <class T>
  bool Set(EntityRef e, const T& value);
  // Removes T: notice, then the type's removal callback, then the slot is
  // zeroed. False when the entity does not have it.
  template <class T>
  bool Remove(EntityRef e);
  template <class T>
  bool Has(EntityRef e) const;
  // SimError when absent.
  template <class T>
  T& Get(EntityRef e);
  template <class T>
  const T& Get(EntityRef e) const { return const_cast<Frame*>(this)->Get<T>(e); }
  template <class T>
  T* TryGet(EntityRef e);
  template <class T>
  const T* TryGet(EntityRef e) const { return const_cast<Frame*>(this)->TryGet<T>(e); }

  // The same by type index, for code that handles components generically
  // (prototypes, dumps). value may be nullptr for a zeroed component.
  void* AddComponent(EntityRef e, ComponentTypeId type, const void* value);
  bool SetComponent(EntityRef e, ComponentTypeId type, const void* value);
  bool RemoveComponent(EntityRef e, ComponentTypeId type);
  bool HasComponent(EntityRef e, ComponentTypeId type) const;
  void* TryGetComponent(EntityRef e, ComponentTypeId type);
  const void* TryGetComponent(EntityRef e, ComponentTypeId type) const;
  // Components of T currently in the frame.
  int32_t ComponentCount(ComponentTypeId type) const;

  // ---- Singletons: the one instance of a singleton type, on whichever entity holds it.
  template <class T>
  T& GetSingleton();  // SimError when absent
  template <class T>
  T* TryGetSingleton();
  template <class T>
  bool SingletonExists() const;
  template <class T>
  EntityRef SingletonEntity() const;  // None when absent

  // ---- Filters: the entities that have all of Ts, in ascending index.
  //   for (auto [e, position, velocity] : frame.Filter<Position, Velocity>()) ...
  // The entity's components are checked when the iteration reaches it, so a
  // component added to a later entity during the loop makes it visited and a
  // removed one skips it. Entities created during the loop are not visited;
  // entities marked for destruction are skipped.
  template <class... Ts>
  FrameFilter<Ts...> Filter();

  // ---- Frame heap
  FrameHeap Heap() const;
  template <FrameData T>
  FrameListRef<T> AllocateList(int32_t capacity) { return Heap().AllocateList<T>(capacity); }
  template <FrameData T>
  FrameList<T> List(FrameListRef<T> ref) const { return Heap().List(ref); }
  template <FrameData T>
  void FreeList(FrameListRef<T>& ref) { Heap().FreeList(ref); }
  template <FrameData K, FrameData V>
  FrameDictionaryRef<K, V> AllocateDictionary(int32_t capacity) { return Heap().AllocateDictionary<K, V>(capacity); }
  template <FrameData K, FrameData V>
  FrameDictionary<K, V> Dictionary(FrameDictionaryRef<K, V> ref) const { return Heap().Dictionary(ref); }
  template <FrameData K, FrameData V>
  void FreeDictionary(FrameDictionaryRef<K, V>& ref) { Heap().FreeDictionary(ref); }
  uint32_t HeapBytesInUse() const { return Heap().BytesInUse(); }

  // ---- Notices
  void SetComponentNoticeHook(ComponentNoticeFn fn, void* context) {
    notice_ = fn;
    noticeContext_ = context;
  }
  // The context given with the hook: the session's context of the tick being
  // simulated (tick_context.h), null outside a tick.
  void* ComponentNoticeContext() const { return noticeContext_; }

  // ---- Whole state
  uint64_t Checksum() const;
  // One line for the globals, then one line per component of every live
  // entity ("entity 3:1 Character {...}"), in ascending entity and type order;
  // two frames' dumps differ first at the first differing component.
  std::string Dump() const;
  const uint8_t* StateData() const { return block_; }
  // Loads a state that StateData() gave, on another device too (a snapshot
  // for a joining device). Refused, with the frame unchanged and the reason
  // in `why`, when the size differs from this layout's or when the entity
  // table, a component store, a player record or the heap's headers are out
  // of bounds: nothing that resolves an index in the loaded state can then
  // reach memory outside the block.
  bool Restore(std::span<const uint8_t> bytes, std::string& why);
  uint32_t StateBytes() const { return layout_->TotalBytes(); }

 private:
  template <class... Ts>
  friend class FrameFilter;

  template <class T>
  T* At(uint32_t offset) const {
    return reinterpret_cast<T*>(block_ + offset);
  }
  template <class T>
  ComponentTypeId CheckedId() const;
  detail::EntityTable& Table() const { return *At<detail::EntityTable>(layout_->entityTable); }
  detail::EntityRecord* Records() const { return At<detail::EntityRecord>(layout_->entities); }
  // The record of a live entity (marked or not), or nullptr.
  detail::EntityRecord* Live(EntityRef e) const {
    if (e.index < 0 || e.index >= Table().highWater) return nullptr;
    detail::EntityRecord* r = Records() + e.index;
    if ((r->flags & detail::kEntityAlive) == 0 || r->version != e.version || e.version == 0) return nullptr;
    return r;
  }
  void* SlotData(ComponentTypeId type, int32_t entityIndex) const {
    const FrameLayout::TypeStore& s = layout_->Store(type);
    const uint32_t slot = s.capacity == 1 ? 0u : At<uint16_t>(s.slots)[entityIndex];
    return block_ + s.data + slot * layout_->Type(type).size;
  }
  void Notify(ComponentNotice n, EntityRef e, ComponentTypeId type, void* c) {
    if (notice_ != nullptr) notice_(noticeContext_, *this, n, e, type, c);
  }
  void InitialiseState();
  void* Attach(EntityRef e, detail::EntityRecord& r, ComponentTypeId type, const void* value);
  void Free(int32_t index);

  std::shared_ptr<const FrameLayout> layout_;
  // Byte storage from new[], which is suitably aligned for every FrameData
  // type and may hold objects of any of them.
  std::unique_ptr<uint8_t[]> storage_;
  uint8_t* block_ = nullptr;
  ComponentNoticeFn notice_ = nullptr;
  void* noticeContext_ = nullptr;
};

// ---- Inline parts

namespace detail {
[[noreturn]] void ThrowNotRegistered(const char* what);
[[noreturn]] void ThrowMissingComponent(const ComponentType& type, EntityRef e);
[[noreturn]] void ThrowMissingSingleton(const ComponentType& type);
[[noreturn]] void ThrowNotSingleton(const ComponentType& type);
[[noreturn]] void ThrowAreaSize(const char* area, size_t want, size_t have);
}  // namespace detail

template <class T>
ComponentTypeId Frame::CheckedId() const {
  const ComponentTypeId id = ComponentIdOf<T>();
  if (id < 0 || id >= layout_->TypeCount() || layout_->Type(id).tag != &detail::TypeTag<T>::tag)
    detail::ThrowNotRegistered(typeid(T).name());
  return id;
}

template <FrameData T>
T& Frame::GameGlobals() {
  if (sizeof(T) != layout_->Config().gameGlobalsBytes)
    detail::ThrowAreaSize("game globals", sizeof(T), layout_->Config().gameGlobalsBytes);
  return *At<T>(layout_->gameGlobals);
}

template <FrameData T>
T& Frame::PlayerInput(int slot) {
  if (sizeof(T) != layout_->Config().inputBytes) detail::ThrowAreaSize("player input", sizeof(T), layout_->Config().inputBytes);
  return *reinterpret_cast<T*>(PlayerInputBytes(slot).data());
}

template <class T>
T* Frame::Add(EntityRef e) {
  return static_cast<T*>(AddComponent(e, CheckedId<T>(), nullptr));
}
template <class T>
T* Frame::Add(EntityRef e, const T& value) {
  return static_cast<T*>(AddComponent(e, CheckedId<T>(), &value));
}
template <class T>
bool Frame::Set(EntityRef e, const T& value) {
  return SetComponent(e, CheckedId<T>(), &value);
}
template <class T>
bool Frame::Remove(EntityRef e) {
  return RemoveComponent(e, CheckedId<T>());
}
template <class T>
bool Frame::Has(EntityRef e) const {
  // The type first: an unregistered type throws whatever the entity.
  const ComponentTypeId id = CheckedId<T>();
  const detail::EntityRecord* r = Live(e);
  return r != nullptr && r->mask.Test(id);
}
// Inline: the systems look components up many times a tick.
template <class T>
T* Frame::TryGet(EntityRef e) {
  const ComponentTypeId id = CheckedId<T>();
  const detail::EntityRecord* r = Live(e);
  if (r == nullptr || !r->mask.Test(id)) return nullptr;
  return static_cast<T*>(SlotData(id, e.index));
}
template <class T>
T& Frame::Get(EntityRef e) {
  T* c = TryGet<T>(e);
  if (c == nullptr) detail::ThrowMissingComponent(layout_->Type(CheckedId<T>()), e);
  return *c;
}

template <class T>
T* Frame::TryGetSingleton() {
  const ComponentTypeId id = CheckedId<T>();
  if (!layout_->Type(id).singleton) detail::ThrowNotSingleton(layout_->Type(id));
  const FrameLayout::TypeStore& store = layout_->Store(id);
  if (At<int32_t>(store.owners)[0] == 0) return nullptr;
  return reinterpret_cast<T*>(block_ + store.data);
}
template <class T>
T& Frame::GetSingleton() {
  T* c = TryGetSingleton<T>();
  if (c == nullptr) detail::ThrowMissingSingleton(layout_->Type(CheckedId<T>()));
  return *c;
}
template <class T>
bool Frame::SingletonExists() const {
  return const_cast<Frame*>(this)->TryGetSingleton<T>() != nullptr;
}
template <class T>
EntityRef Frame::SingletonEntity() const {
  const ComponentTypeId id = CheckedId<T>();
  if (!layout_->Type(id).singleton) detail::ThrowNotSingleton(layout_->Type(id));
  const int32_t owner = At<int32_t>(layout_->Store(id).owners)[0];
  if (owner == 0) return EntityRef::None();
  return {owner - 1, Records()[owner - 1].version};
}

// The range behind Frame::Filter. Each step yields (entity, Ts*...).
template <class... Ts>
class FrameFilter {
  static_assert(sizeof...(Ts) > 0, "a filter needs at least one component type");

 public:
  explicit FrameFilter(Frame& frame)
      : frame_(&frame), end_(frame.Table().highWater), serialLimit_(frame.Table().serial) {
    ComponentTypeId ids[sizeof...(Ts)] = {};
    ((ids[Index<Ts>()] = frame.CheckedId<Ts>()), ...);
    for (size_t k = 0; k < sizeof...(Ts); ++k) {
      mask_.Set(ids[k]);
      // Where each type's slots are, looked up once rather than per entity.
      const FrameLayout::TypeStore& store = frame.layout_->Store(ids[k]);
      stores_[k] = {frame.block_ + store.data, store.capacity == 1 ? nullptr : frame.At<uint16_t>(store.slots),
                    frame.layout_->Type(ids[k]).size};
    }
  }

  class Iterator {
   public:
    Iterator(const FrameFilter* f, int32_t index) : f_(f), index_(index) { Skip(); }
    std::tuple<EntityRef, Ts*...> operator*() const {
      const detail::EntityRecord& r = f_->frame_->Records()[index_];
      return {EntityRef{index_, r.version}, static_cast<Ts*>(f_->stores_[Index<Ts>()].At(index_))...};
    }
    Iterator& operator++() {
      ++index_;
      Skip();
      return *this;
    }
    bool operator==(const Iterator& o) const { return index_ == o.index_; }

   private:
    void Skip() {
      const detail::EntityRecord* records = f_->frame_->Records();
      while (index_ < f_->end_) {
        const detail::EntityRecord& r = records[index_];
        if ((r.flags & (detail::kEntityAlive | detail::kEntityDestroyPending)) == detail::kEntityAlive &&
            r.serial <= f_->serialLimit_ && r.mask.Contains(f_->mask_))
          return;
        ++index_;
      }
    }
    const FrameFilter* f_;
    int32_t index_;
  };

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, end_); }

 private:
  template <class T>
  static constexpr size_t Index() {
    size_t i = 0, found = 0;
    ((std::is_same_v<T, Ts> ? (found = i, ++i) : ++i), ...);
    return found;
  }

  // A type's component data and, when it has more than one slot, the slot of each entity.
  struct TypeSlots {
    uint8_t* data = nullptr;
    const uint16_t* slots = nullptr;
    uint32_t size = 0;
    void* At(int32_t entityIndex) const { return data + (slots != nullptr ? slots[entityIndex] : 0u) * size; }
  };

  Frame* frame_;
  int32_t end_;
  uint32_t serialLimit_;
  TypeSlots stores_[sizeof...(Ts)] = {};
  ComponentMask mask_;
};

template <class... Ts>
FrameFilter<Ts...> Frame::Filter() {
  return FrameFilter<Ts...>(*this);
}

}  // namespace sim
