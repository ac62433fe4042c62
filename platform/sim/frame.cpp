/*
 * Keeps a whole simulation state in one flat memory block, with every area reached by a byte
 * offset from the layout, so copying, checksumming and restoring a state work on plain bytes. The
 * layout is computed once from the registered component types and the configuration, then shared
 * by the frames built on it. Entities and component slots link to each other by index, where a
 * stored 0 means none and index + 1 means taken. Destroy only marks an entity; EndTick later
 * removes its components, running their handlers, and recycles the slot. Code that changes state
 * has to keep the masks, owners, slot maps and counts in step, because Restore cross-checks them.
 */
#include "platform/sim/frame.h"

#include "platform/sim/checksum.h"

namespace sim {
namespace {

// Sits in front of each player's record bytes. The second field fills it up to eight bytes, so the
// record data starts on an 8-byte boundary.
struct PlayerRecordHeader {
  uint32_t length;
  uint32_t unused;
};

uint64_t Align8(uint64_t n) { return detail::AlignUp8(n); }

[[noreturn]] void ThrowConfig(const std::string& what) { throw SimError("frame config: " + what); }

void CheckSlot(int slot) {
  if (slot < 0 || slot >= kMaxPlayers)
    throw SimError("player slot " + std::to_string(slot) + " outside 0.." + std::to_string(kMaxPlayers - 1));
}

[[noreturn]] void ThrowBadType(const FrameLayout& layout, ComponentTypeId type) {
  throw SimError("component type index " + std::to_string(type) + " outside 0.." +
                 std::to_string(layout.TypeCount() - 1));
}

// On every component access, so the message is built out of line.
inline void CheckType(const FrameLayout& layout, ComponentTypeId type) {
  if (type < 0 || type >= layout.TypeCount()) [[unlikely]]
    ThrowBadType(layout, type);
}

}  // namespace

namespace detail {

void ThrowNotRegistered(const char* what) {
  throw SimError(std::string("component type ") + what + " is not registered in this frame's layout");
}
// Names the entity as index:version, the same form Dump prints.
void ThrowMissingComponent(const ComponentType& type, EntityRef e) {
  throw SimError(std::string("entity ") + std::to_string(e.index) + ":" + std::to_string(e.version) + " has no " +
                 type.name);
}
void ThrowMissingSingleton(const ComponentType& type) {
  throw SimError(std::string("singleton ") + type.name + " does not exist");
}
void ThrowNotSingleton(const ComponentType& type) {
  throw SimError(std::string(type.name) + " is not a singleton type");
}
void ThrowAreaSize(const char* area, size_t want, size_t have) {
  throw SimError(std::string(area) + ": a record of " + std::to_string(want) + " bytes for an area of " +
                 std::to_string(have));
}

}  // namespace detail

// ---- Layout

std::shared_ptr<const FrameLayout> FrameLayout::Create(const ComponentRegistry& registry, const FrameConfig& config) {
  auto layout = std::make_shared<FrameLayout>(FrameLayout());
  FrameLayout& l = *layout;
  l.types_ = registry.Types();
  l.config_ = config;
  FrameConfig& c = l.config_;

  if (c.entityCapacity < 1 || c.entityCapacity > (1 << 20)) ThrowConfig("entity capacity must be 1..1048576");
  if (c.heapBytes < FrameHeap::kMinBytes) ThrowConfig("heap needs at least " + std::to_string(FrameHeap::kMinBytes) + " bytes");
  // Slots configured for an unregistered type are an error, so a forgotten registration shows up
  // here and not at the first access.
  for (const FrameConfig::TypeCapacity& tc : c.componentCapacity) {
    bool known = false;
    for (const ComponentType& t : l.types_) known = known || t.tag == tc.type;
    if (!known) ThrowConfig("slots given for a component type that is not registered");
  }
  // Rounded in the stored configuration itself, so the offsets below, Heap() and SameShape all
  // work with the same size.
  c.heapBytes = static_cast<uint32_t>(Align8(c.heapBytes));

  // One running 64-bit cursor hands out the offsets in order. They are narrowed to 32 bits along
  // the way, before the size is known to fit; the check at the end throws if it does not, so a
  // truncated offset does not leave this function.
  uint64_t at = Align8(sizeof(FrameGlobals));
  l.gameGlobals = static_cast<uint32_t>(at);
  at += Align8(c.gameGlobalsBytes);
  l.inputs = static_cast<uint32_t>(at);
  at += kMaxPlayers * Align8(c.inputBytes);
  l.records = static_cast<uint32_t>(at);
  at += kMaxPlayers * (sizeof(PlayerRecordHeader) + Align8(c.playerRecordBytes));
  l.entityTable = static_cast<uint32_t>(at);
  at += Align8(sizeof(detail::EntityTable));
  l.entities = static_cast<uint32_t>(at);
  // Added without Align8, so the stores behind the table stay 8-byte aligned only while the record
  // size is a multiple of eight.
  at += sizeof(detail::EntityRecord) * static_cast<uint64_t>(c.entityCapacity);

  l.stores_.resize(l.types_.size());
  for (size_t i = 0; i < l.types_.size(); ++i) {
    const ComponentType& t = l.types_[i];
    int32_t cap = c.CapacityOf(t.tag);
    if (cap < 0 || cap > 65535) ThrowConfig(std::string(t.name) + ": capacity must be 0..65535");
    // Forced after the range check: a singleton configured with 0 slots still gets one, but a
    // capacity outside the range throws even for a singleton.
    if (t.singleton) cap = 1;
    TypeStore& s = l.stores_[i];
    s.capacity = cap;
    // A type without slots gets no offsets. Code that uses this store must test the capacity
    // before it follows header, owners or data.
    if (cap == 0) continue;
    s.header = static_cast<uint32_t>(at);
    at += sizeof(detail::TypeHeader);
    s.owners = static_cast<uint32_t>(at);
    at += Align8(sizeof(int32_t) * static_cast<uint64_t>(cap));
    // Maps an entity index to its slot. With a single slot the answer is 0, so the table is left
    // out, and readers must make the same capacity test. Slot numbers are 16 bits wide, which the
    // limit of 65535 slots respects.
    if (cap > 1) {
      s.slots = static_cast<uint32_t>(at);
      at += Align8(sizeof(uint16_t) * static_cast<uint64_t>(c.entityCapacity));
    }
    s.data = static_cast<uint32_t>(at);
    at += Align8(uint64_t{t.size} * static_cast<uint64_t>(cap));
    // Stops early because the cursor only grows, so the size check after the loop is already
    // certain to throw.
    if (at > UINT32_MAX) break;
  }
  l.heap = static_cast<uint32_t>(at);
  at += c.heapBytes;
  if (at > UINT32_MAX / 2) ThrowConfig("the state would exceed 2 GB");
  l.total_ = static_cast<uint32_t>(at);
  return layout;
}

// Equal totals are not enough, since rounding hides differences: input sizes of 5 and 8 bytes both
// occupy 8. The configured sizes are therefore compared as well, and the component capacities
// through the stores.
bool FrameLayout::SameShape(const FrameLayout& other) const {
  if (total_ != other.total_ || types_.size() != other.types_.size()) return false;
  for (size_t i = 0; i < types_.size(); ++i)
    if (types_[i].tag != other.types_[i].tag || stores_[i].capacity != other.stores_[i].capacity) return false;
  return config_.entityCapacity == other.config_.entityCapacity && config_.heapBytes == other.config_.heapBytes &&
         config_.inputBytes == other.config_.inputBytes && config_.gameGlobalsBytes == other.config_.gameGlobalsBytes &&
         config_.playerRecordBytes == other.config_.playerRecordBytes;
}

// ---- Whole state

Frame::Frame(std::shared_ptr<const FrameLayout> layout) : layout_(std::move(layout)) {
  // The new array is uninitialised; InitialiseState gives every byte its value.
  storage_.reset(new uint8_t[layout_->TotalBytes()]);
  block_ = storage_.get();
  InitialiseState();
}

// The copy shares the immutable layout but owns its own block.
Frame::Frame(const Frame& other) : Frame(other.layout_) { CopyFrom(other); }

void Frame::InitialiseState() {
  // Zero means free for owners and entity slots, so this also empties the stores. It must come
  // first, because the globals and the heap then write their own starting values over it.
  std::memset(block_, 0, layout_->TotalBytes());
  new (block_) FrameGlobals();
  Heap().Reset();
}

// Components vanish without Removed notices or onRemoved calls.
void Frame::Reset() { InitialiseState(); }

void Frame::CopyFrom(const Frame& other) {
  if (&other == this) return;
  // Sharing one layout object is the quick case; separately built layouts are compared by shape.
  // The earlier self test avoids a memcpy onto itself, which is undefined.
  if (layout_ != other.layout_ && !layout_->SameShape(*other.layout_))
    throw SimError("frame copy: the frames have different layouts");
  std::memcpy(block_, other.block_, layout_->TotalBytes());
}

bool Frame::Restore(std::span<const uint8_t> bytes, std::string& why) {
  // A false return leaves this frame as it was and describes the first problem found in why.
  if (bytes.size() != layout_->TotalBytes()) {
    why = "a state of " + std::to_string(bytes.size()) + " bytes for a layout of " + std::to_string(layout_->TotalBytes());
    return false;
  }
  // Checked on a copy, which becomes the state only when it holds.
  Frame loaded(layout_);
  std::memcpy(loaded.block_, bytes.data(), bytes.size());
  auto fault = [&](std::string what) {
    why = std::move(what);
    return false;
  };
  const detail::EntityTable& t = loaded.Table();
  const int32_t capacity = layout_->Config().entityCapacity;
  // freeHead holds index + 1 with 0 for an empty list, so a value equal to highWater is valid and
  // names the last used slot.
  if (t.highWater < 0 || t.highWater > capacity || t.count < 0 || t.count > t.highWater || t.freeHead < 0 ||
      t.freeHead > t.highWater || t.pendingDestroy < 0 || t.pendingDestroy > t.count)
    return fault("the entity table is out of bounds");
  const detail::EntityRecord* records = loaded.Records();
  int32_t alive = 0, pending = 0;
  for (int32_t i = 0; i < t.highWater; ++i) {
    const detail::EntityRecord& r = records[i];
    const std::string name = "entity " + std::to_string(i);
    // Matches what Free leaves behind. Checking nextFree here is what lets the list walk further
    // down index the records without a bounds test of its own.
    if ((r.flags & detail::kEntityAlive) == 0) {
      if (r.flags != 0 || !r.mask.Empty() || r.nextFree < 0 || r.nextFree > t.highWater)
        return fault(name + ": a free slot with state");
      continue;
    }
    ++alive;
    if ((r.flags & detail::kEntityDestroyPending) != 0) ++pending;
    // The destroying flag counts as broken too, so bytes taken while EndTick is removing an
    // entity's components are refused.
    if (r.version <= 0 || (r.flags & ~(detail::kEntityAlive | detail::kEntityDestroyPending)) != 0)
      return fault(name + ": a broken record");
    for (int w = 0; w < kMaxComponentTypes / 64; ++w)
      for (int bit = 0; bit < 64; ++bit) {
        if ((r.mask.words[w] >> bit & 1) == 0) continue;
        // Type 70, for example, is bit 6 of word 1.
        const int type = w * 64 + bit;
        if (type >= layout_->TypeCount()) return fault(name + ": component type " + std::to_string(type) + " unknown");
        const FrameLayout::TypeStore& store = layout_->Store(type);
        // For a type without slots this yields 0, and the capacity test on the next line rejects
        // it before the owners are read through an offset that was not assigned.
        const int32_t slot = store.capacity > 1 ? loaded.At<uint16_t>(store.slots)[i] : 0;
        if (store.capacity == 0 || slot >= store.capacity || loaded.At<int32_t>(store.owners)[slot] != i + 1)
          return fault(name + ": its " + layout_->Type(type).name + " is outside its store");
      }
  }
  if (alive != t.count || pending != t.pendingDestroy) return fault("the entity table's counts do not match");
  // The free list: every free slot below the high water once, no loops.
  std::vector<bool> seen(static_cast<size_t>(t.highWater), false);
  int32_t freeSlots = 0;
  // Links hold index + 1, so 3 leads to record 2. An alive or repeated record ends the walk before
  // its link is followed, which keeps a looped list from running forever.
  for (int32_t next = t.freeHead; next != 0; next = records[next - 1].nextFree) {
    const auto at = static_cast<size_t>(next - 1);
    if ((records[at].flags & detail::kEntityAlive) != 0 || seen[at]) return fault("the entity free list is broken");
    seen[at] = true;
    ++freeSlots;
  }
  // No slot was visited twice, so a matching number proves that every free slot is on the list.
  if (freeSlots != t.highWater - t.count) return fault("the entity free list misses free slots");
  // The opposite direction to the mask check above: each owned slot must lead to an entity that
  // has the type and maps back to this slot. Together the two passes make entities and slots match
  // one to one.
  for (ComponentTypeId type = 0; type < layout_->TypeCount(); ++type) {
    const FrameLayout::TypeStore& store = layout_->Store(type);
    if (store.capacity == 0) continue;
    const int32_t* owners = loaded.At<int32_t>(store.owners);
    int32_t owned = 0;
    for (int32_t slot = 0; slot < store.capacity; ++slot) {
      const int32_t owner = owners[slot];
      if (owner == 0) continue;
      ++owned;
      if (owner < 0 || owner > t.highWater || !records[owner - 1].mask.Test(type) ||
          (store.capacity > 1 && loaded.At<uint16_t>(store.slots)[owner - 1] != slot))
        return fault(std::string(layout_->Type(type).name) + " slot " + std::to_string(slot) + " has a broken owner");
    }
    if (owned != loaded.At<detail::TypeHeader>(store.header)->count)
      return fault(std::string(layout_->Type(type).name) + ": the store's count does not match");
  }
  const uint64_t stride = sizeof(PlayerRecordHeader) + Align8(layout_->Config().playerRecordBytes);
  for (int slot = 0; slot < kMaxPlayers; ++slot) {
    // PlayerRecord returns a span of this length, so a larger value would expose bytes beyond the
    // slot's own area.
    const auto& h = *loaded.At<PlayerRecordHeader>(layout_->records + static_cast<uint32_t>(stride * static_cast<uint32_t>(slot)));
    if (h.length > layout_->Config().playerRecordBytes) return fault("player record " + std::to_string(slot) + " is too long");
  }
  if (!loaded.Heap().CheckStructure(why)) return false;
  // Reached only after every check has passed. As with CopyFrom, no component notices are sent.
  std::memcpy(block_, loaded.block_, bytes.size());
  return true;
}

// Hashes every byte, including unused slots and record tails. This is why freed memory is zeroed
// elsewhere: leftovers would make equal states hash differently.
uint64_t Frame::Checksum() const { return sim::Checksum(block_, layout_->TotalBytes()); }

FrameHeap Frame::Heap() const { return FrameHeap(block_ + layout_->heap, layout_->Config().heapBytes); }

// ---- Globals

bool Frame::IsSystemEnabled(int index) const {
  // Asking about an unknown system answers false, while setting one throws.
  if (index < 0 || index >= kMaxSystems) return false;
  return (Globals().enabledSystems[index >> 6] >> (index & 63)) & 1;
}

void Frame::SetSystemEnabled(int index, bool enabled) {
  if (index < 0 || index >= kMaxSystems)
    throw SimError("system index " + std::to_string(index) + " outside 0.." + std::to_string(kMaxSystems - 1));
  uint64_t& w = Globals().enabledSystems[index >> 6];
  // Index 70 selects bit 6 of word 1: 70 >> 6 is 1 and 70 & 63 is 6.
  const uint64_t bit = uint64_t{1} << (index & 63);
  w = enabled ? (w | bit) : (w & ~bit);
}

bool Frame::IsPlayerConnected(int slot) const {
  CheckSlot(slot);
  return (Globals().connectedBits >> slot) & 1;
}

void Frame::SetPlayerConnected(int slot, bool connected) {
  CheckSlot(slot);
  uint32_t& bits = Globals().connectedBits;
  // The bits live in a 32-bit word, so the shift is defined only while kMaxPlayers is at most 32.
  bits = connected ? (bits | (1u << slot)) : (bits & ~(1u << slot));
}

std::span<uint8_t> Frame::PlayerInputBytes(int slot) {
  CheckSlot(slot);
  const uint32_t size = layout_->Config().inputBytes;
  // Slots lie Align8(size) apart, but the span covers just the configured size. It points into the
  // block, so writes change the state directly and it must not outlive the frame.
  return {block_ + layout_->inputs + Align8(size) * static_cast<uint32_t>(slot), size};
}

std::span<const uint8_t> Frame::PlayerRecord(int slot) const {
  CheckSlot(slot);
  const uint64_t stride = sizeof(PlayerRecordHeader) + Align8(layout_->Config().playerRecordBytes);
  const uint8_t* at = block_ + layout_->records + stride * static_cast<uint32_t>(slot);
  const auto& h = *reinterpret_cast<const PlayerRecordHeader*>(at);
  // Covers the stored length and not the capacity; a slot without a record gives an empty span.
  return {at + sizeof(PlayerRecordHeader), h.length};
}

void Frame::SetPlayerRecord(int slot, std::span<const uint8_t> bytes) {
  CheckSlot(slot);
  const uint32_t capacity = layout_->Config().playerRecordBytes;
  if (bytes.size() > capacity)
    throw SimError("player record of slot " + std::to_string(slot) + ": " + std::to_string(bytes.size()) +
                   " bytes, room for " + std::to_string(capacity));
  const uint64_t stride = sizeof(PlayerRecordHeader) + Align8(capacity);
  uint8_t* at = block_ + layout_->records + stride * static_cast<uint32_t>(slot);
  auto& h = *reinterpret_cast<PlayerRecordHeader*>(at);
  // Clears the full capacity so that a shorter record leaves no tail of the longer one before it.
  // The source must therefore not be this slot's own record.
  std::memset(at + sizeof(PlayerRecordHeader), 0, capacity);
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) std::memcpy(at + sizeof(PlayerRecordHeader), bytes.data(), bytes.size());
  h.length = static_cast<uint32_t>(bytes.size());
}

// ---- Entities

EntityRef Frame::Create() {
  detail::EntityTable& t = Table();
  detail::EntityRecord* records = Records();
  int32_t index;
  // The slot freed last is reused first: after freeing 2 and then 5, the next two calls return 5
  // and then 2. The table grows only when the list is empty.
  if (t.freeHead != 0) {
    index = t.freeHead - 1;
    t.freeHead = records[index].nextFree;
  } else {
    if (t.highWater >= layout_->Config().entityCapacity)
      throw SimError("frame: all " + std::to_string(layout_->Config().entityCapacity) + " entity slots are taken");
    index = t.highWater++;
  }
  detail::EntityRecord& r = records[index];
  // Zero marks a slot that has not been used yet, since Free leaves a version of at least 1. A
  // reused slot keeps the version Free gave it.
  if (r.version == 0) r.version = 1;
  r.flags = detail::kEntityAlive;
  r.serial = ++t.serial;
  r.nextFree = 0;
  r.mask = {};
  ++t.count;
  return {index, r.version};
}

void Frame::Destroy(EntityRef e) {
  detail::EntityRecord* r = Live(e);
  // A second call for the same entity does nothing, so pendingDestroy counts it once. Until
  // EndTick the entity stays alive and keeps its components.
  if (r == nullptr || (r->flags & detail::kEntityDestroyPending) != 0) return;
  r->flags |= detail::kEntityDestroyPending;
  ++Table().pendingDestroy;
}

bool Frame::IsDestroyPending(EntityRef e) const {
  const detail::EntityRecord* r = Live(e);
  return r != nullptr && (r->flags & detail::kEntityDestroyPending) != 0;
}

int32_t Frame::EntityCount() const { return Table().count; }

EntityRef Frame::EntityAt(int32_t index) const {
  // Meant for walking indices below the high water mark, where free slots answer None and have to
  // be skipped.
  if (index < 0 || index >= Table().highWater) return EntityRef::None();
  const detail::EntityRecord& r = Records()[index];
  if ((r.flags & detail::kEntityAlive) == 0) return EntityRef::None();
  return {index, r.version};
}

void Frame::EndTick() {
  detail::EntityTable& t = Table();
  // Removal handlers may destroy further entities. If the handler for entity 5 destroys 2 and 8,
  // then 8 is met in this pass, but 2 is already behind and needs another one.
  while (t.pendingDestroy > 0) {
    for (int32_t i = 0; i < t.highWater && t.pendingDestroy > 0; ++i) {
      detail::EntityRecord& r = Records()[i];
      if ((r.flags & detail::kEntityDestroyPending) == 0) continue;
      // From here AddComponent and SetComponent refuse this entity. Otherwise a handler that puts
      // a component back could keep the loop below from ending.
      r.flags |= detail::kEntityDestroying;
      const EntityRef e{i, r.version};
      // The mask is read again after each removal, because a handler may have removed other
      // components of the same entity.
      for (int type = r.mask.Lowest(); type >= 0; type = r.mask.Lowest()) RemoveComponent(e, type);
      --t.pendingDestroy;
      Free(i);
    }
  }
}

void Frame::Free(int32_t index) {
  detail::EntityTable& t = Table();
  detail::EntityRecord& r = Records()[index];
  // A new version sets later references to this slot apart from earlier ones. It wraps from
  // INT32_MAX to 1, skipping the 0 that means unused.
  r.version = r.version == INT32_MAX ? 1 : r.version + 1;
  r.flags = 0;
  r.serial = 0;
  r.mask = {};
  r.nextFree = t.freeHead;
  t.freeHead = index + 1;
  --t.count;
}

// ---- Components

void* Frame::AddComponent(EntityRef e, ComponentTypeId type, const void* value) {
  CheckType(*layout_, type);
  detail::EntityRecord* r = Live(e);
  // Null means the entity is gone, is being torn down or already has the type, whereas a store
  // that is full or has no slots throws in Attach. An entity merely marked for destruction still
  // accepts components.
  if (r == nullptr || (r->flags & detail::kEntityDestroying) != 0 || r->mask.Test(type)) return nullptr;
  return Attach(e, *r, type, value);
}

bool Frame::SetComponent(EntityRef e, ComponentTypeId type, const void* value) {
  CheckType(*layout_, type);
  detail::EntityRecord* r = Live(e);
  if (r == nullptr || (r->flags & detail::kEntityDestroying) != 0) return false;
  // Overwriting sends no notice and returns false; true means the component was newly attached. A
  // null value resets the contents to zero.
  if (r->mask.Test(type)) {
    void* c = SlotData(type, e.index);
    if (value != nullptr)
      std::memcpy(c, value, layout_->Type(type).size);
    else
      std::memset(c, 0, layout_->Type(type).size);
    return false;
  }
  return Attach(e, *r, type, value) != nullptr;
}

void* Frame::Attach(EntityRef e, detail::EntityRecord& r, ComponentTypeId type, const void* value) {
  const ComponentType& info = layout_->Type(type);
  const FrameLayout::TypeStore& s = layout_->Store(type);
  if (s.capacity == 0)
    throw SimError(std::string("frame: component type ") + info.name + " has no slots in this frame");
  auto& header = *At<detail::TypeHeader>(s.header);
  int32_t* owners = At<int32_t>(s.owners);
  // A singleton held by another entity is refused quietly. This must precede the capacity check,
  // which would throw for the same situation, as a singleton has one slot.
  if (info.singleton && owners[0] != 0) return nullptr;
  if (header.count >= s.capacity)
    throw SimError(std::string("frame: all ") + std::to_string(s.capacity) + " slots of " + info.name +
                   " are taken");
  // Takes the lowest free slot. The count check above guarantees that one exists, so the search
  // needs no bound.
  int32_t slot = 0;
  while (owners[slot] != 0) ++slot;
  owners[slot] = e.index + 1;
  if (s.capacity > 1) At<uint16_t>(s.slots)[e.index] = static_cast<uint16_t>(slot);
  uint8_t* data = block_ + s.data + static_cast<uint64_t>(slot) * info.size;
  if (value != nullptr) std::memcpy(data, value, info.size);  // freed slots are already zero
  ++header.count;
  r.mask.Set(type);
  // Sent once the owner, slot map, count and mask all agree, so a handler can already look the
  // component up.
  Notify(ComponentNotice::Added, e, type, data);
  return data;
}

bool Frame::RemoveComponent(EntityRef e, ComponentTypeId type) {
  CheckType(*layout_, type);
  detail::EntityRecord* r = Live(e);
  if (r == nullptr || !r->mask.Test(type)) return false;
  const ComponentType& info = layout_->Type(type);
  const FrameLayout::TypeStore& s = layout_->Store(type);
  // Read before the handlers run, because one of them may attach the type again and change the
  // mapping.
  const int32_t slot = s.capacity == 1 ? 0 : At<uint16_t>(s.slots)[e.index];
  uint8_t* data = block_ + s.data + static_cast<uint64_t>(slot) * info.size;

  // Detach first, so that the handlers see the entity without it and a nested
  // Remove of the same component does nothing; the slot stays owned (and the
  // data in place) until they are done.
  r->mask.Clear(type);
  Notify(ComponentNotice::Removed, e, type, data);
  if (info.onRemoved != nullptr) info.onRemoved(*this, e, data);

  At<int32_t>(s.owners)[slot] = 0;
  if (s.capacity > 1) {
    uint16_t& mapped = At<uint16_t>(s.slots)[e.index];
    // A handler may have attached the type again. With slots 0 and 1 taken and 1 being removed,
    // the new component lands in slot 2, since 1 is still owned; the map then says 2 and must be
    // kept.
    if (mapped == slot && !Records()[e.index].mask.Test(type)) mapped = 0;
  }
  // Attach relies on this when it is given no value. The count drops last, so during the handlers
  // it still includes this slot, in line with its owner entry.
  std::memset(data, 0, info.size);
  --At<detail::TypeHeader>(s.header)->count;
  return true;
}

bool Frame::HasComponent(EntityRef e, ComponentTypeId type) const {
  CheckType(*layout_, type);
  const detail::EntityRecord* r = Live(e);
  return r != nullptr && r->mask.Test(type);
}

void* Frame::TryGetComponent(EntityRef e, ComponentTypeId type) {
  CheckType(*layout_, type);
  const detail::EntityRecord* r = Live(e);
  if (r == nullptr || !r->mask.Test(type)) return nullptr;
  return SlotData(type, e.index);
}

const void* Frame::TryGetComponent(EntityRef e, ComponentTypeId type) const {
  return const_cast<Frame*>(this)->TryGetComponent(e, type);
}

int32_t Frame::ComponentCount(ComponentTypeId type) const {
  CheckType(*layout_, type);
  const FrameLayout::TypeStore& s = layout_->Store(type);
  // A type without slots has no header to read.
  return s.capacity == 0 ? 0 : At<detail::TypeHeader>(s.header)->count;
}

// ---- Dump

std::string Frame::Dump() const {
  // Areas, slots and types are written in a fixed order, so the texts of two frames can be
  // compared line by line.
  std::string out;
  const FrameGlobals& g = Globals();
  out += "globals tick=" + std::to_string(g.tick) + " deltaTime=" + std::to_string(g.deltaTime.raw) +
         "r map=" + std::to_string(g.map.id) + " connected=" + std::to_string(g.connectedBits) +
         " random=" + std::to_string(g.random.state) + ":" + std::to_string(g.random.increment) + " systems=";
  for (int i = 0; i < kMaxSystems / 64; ++i) {
    if (i > 0) out += ',';
    out += std::to_string(g.enabledSystems[i]);
  }
  out += '\n';
  if (layout_->Config().gameGlobalsBytes > 0) {
    out += "game globals";
    detail::AppendHex(out, block_ + layout_->gameGlobals, layout_->Config().gameGlobalsBytes);
    out += '\n';
  }
  for (int slot = 0; slot < kMaxPlayers; ++slot) {
    const std::span<const uint8_t> input = PlayerInputBytes(slot);
    const std::span<const uint8_t> record = PlayerRecord(slot);
    if (!input.empty()) {
      out += "input " + std::to_string(slot);
      detail::AppendHex(out, input.data(), input.size());
      out += '\n';
    }
    if (!record.empty()) {
      out += "record " + std::to_string(slot);
      detail::AppendHex(out, record.data(), record.size());
      out += '\n';
    }
  }
  const FrameHeap heap = Heap();
  // The heap appears as usage numbers and a hash, so a difference inside it is visible but not
  // located.
  out += "heap inUse=" + std::to_string(heap.BytesInUse()) + " blocks=" + std::to_string(heap.LiveBlocks()) +
         " hash=" + std::to_string(sim::Checksum(block_ + layout_->heap, layout_->Config().heapBytes)) + '\n';

  const detail::EntityTable& t = Table();
  for (int32_t i = 0; i < t.highWater; ++i) {
    const detail::EntityRecord& r = Records()[i];
    // Free slots, serials and the free list are not printed, so two frames can have different
    // checksums and still give the same text.
    if ((r.flags & detail::kEntityAlive) == 0) continue;
    const std::string prefix = "entity " + std::to_string(i) + ":" + std::to_string(r.version);
    out += prefix;
    if ((r.flags & detail::kEntityDestroyPending) != 0) out += " (destroy pending)";
    out += '\n';
    for (ComponentTypeId type = 0; type < layout_->TypeCount(); ++type) {
      if (!r.mask.Test(type)) continue;
      const ComponentType& info = layout_->Type(type);
      // Repeating the entity prefix lets each component line be understood on its own, for example
      // in a diff.
      out += prefix + " " + info.name;
      info.dump(*this, SlotData(type, i), out);
      out += '\n';
    }
  }
  return out;
}

}  // namespace sim
