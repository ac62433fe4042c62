/*
 * Manages a fixed byte region as a first-fit heap whose links are offsets, so the region keeps its
 * meaning when it is copied elsewhere. A collection takes a header block, whose offset is its
 * handle, and a separate element block once its capacity is above zero. Growing swaps the element
 * block while the handle stays the same. When no free block is large enough, the element blocks
 * are packed anew on a copy, which replaces the region only if everything fits. Reset must run
 * before the first allocation, since it writes the initial free block.
 */
#include "platform/sim/frame_heap.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace sim {
namespace {

// The heap's own header, at offset 0 of the region. Blocks follow it; each
// starts with a BlockHeader and hands out the bytes after it. Free blocks are
// chained in address order; their bytes past the header are always zero.
struct HeapHeader {
  uint32_t freeHead;  // offset of the first free block, 0 none
  // Counts whole blocks, with their headers and any rounding, not the bytes asked for.
  uint32_t bytesInUse;
  uint32_t liveBlocks;
  uint32_t unused;
};
struct BlockHeader {
  uint32_t size;  // whole block, header included; a multiple of 8
  uint32_t next;  // free: next free block (0 at the end); used: kUsed
};
// Block offsets are multiples of 8, so this value cannot be mistaken for a link.
constexpr uint32_t kUsed = 0xFFFFFFFF;
constexpr uint32_t kFirstBlock = sizeof(HeapHeader);
constexpr uint32_t kMinBlock = 16;

HeapHeader& Head(uint8_t* base) { return *reinterpret_cast<HeapHeader*>(base); }
BlockHeader& Block(uint8_t* base, uint32_t offset) { return *reinterpret_cast<BlockHeader*>(base + offset); }

// A dictionary keeps all keys first and its values from the next multiple of 8. With 4-byte keys,
// 8-byte values and capacity 3, the keys take 12 bytes, rounded to 16, and the values 24, so 40 in
// all.
uint64_t DataBytes(const HeapCollection& c, int64_t capacity) {
  const auto cap = static_cast<uint64_t>(capacity);
  if (c.kind == FrameHeap::kDictionaryKind) return detail::AlignUp8(uint64_t{c.keySize} * cap) + c.valueSize * cap;
  return uint64_t{c.valueSize} * cap;
}

// Copies a collection's elements between two element blocks of the given
// capacities (a dictionary's values sit after its keys, so they move when the
// capacity changes).
void CopyElements(const HeapCollection& c, const uint8_t* from, int32_t fromCapacity, uint8_t* to, int32_t toCapacity) {
  // Only the elements in use are copied. Going from capacity 3 to 6 with 4-byte keys, the values
  // move from byte 16 to byte 24.
  const auto count = static_cast<uint64_t>(c.count);
  if (c.kind == FrameHeap::kDictionaryKind) {
    std::memcpy(to, from, c.keySize * count);
    std::memcpy(to + detail::AlignUp8(uint64_t{c.keySize} * static_cast<uint64_t>(toCapacity)),
                from + detail::AlignUp8(uint64_t{c.keySize} * static_cast<uint64_t>(fromCapacity)), c.valueSize * count);
  } else {
    std::memcpy(to, from, c.valueSize * count);
  }
}

[[noreturn]] void ThrowBadHandle(uint32_t handle, const char* why) {
  throw SimError("frame heap: handle " + std::to_string(handle) + " " + why);
}

}  // namespace

void FrameHeap::Reset() {
  std::memset(base_, 0, size_);
  Head(base_).freeHead = kFirstBlock;
  Block(base_, kFirstBlock) = {size_ - kFirstBlock, 0};
}

uint32_t FrameHeap::BytesInUse() const { return Head(base_).bytesInUse; }
uint32_t FrameHeap::LiveBlocks() const { return Head(base_).liveBlocks; }

// May move element blocks when it has to repack, so raw pointers to any collection's elements can
// go stale here. Handles and header addresses stay good.
uint32_t FrameHeap::Allocate(uint32_t bytes) {
  uint32_t offset = TryAllocate(bytes);
  if (offset == 0 && !Repack(0, 0, bytes, offset)) ThrowExhausted(bytes);
  return offset;
}

void FrameHeap::ThrowExhausted(uint32_t bytes) const {
  throw SimError("frame heap exhausted: " + std::to_string(bytes) + " bytes requested, " +
                 std::to_string(BytesInUse()) + " of " + std::to_string(size_ - kFirstBlock) + " in use");
}

uint32_t FrameHeap::TryAllocate(uint32_t bytes) {
  HeapHeader& head = Head(base_);
  // Kept in 64 bits until a block is known to hold it. A request of 5 bytes becomes 8 + 8 = 16,
  // and one of 20 becomes 24 + 8 = 32.
  const uint64_t need64 = std::max<uint64_t>(detail::AlignUp8(bytes) + sizeof(BlockHeader), kMinBlock);
  uint32_t prev = 0;
  for (uint32_t cur = head.freeHead; cur != 0; prev = cur, cur = Block(base_, cur).next) {
    BlockHeader& b = Block(base_, cur);
    if (b.size < need64) continue;
    auto need = static_cast<uint32_t>(need64);
    uint32_t next = b.next;
    // Split only if the rest can be a block itself. Needing 32, a free block of 48 leaves a free
    // one of 16, while a block of 40 is handed out whole because 8 bytes could not be tracked.
    if (b.size - need >= kMinBlock) {
      const uint32_t rest = cur + need;
      Block(base_, rest) = {b.size - need, b.next};
      next = rest;
    } else {
      need = b.size;
    }
    if (prev == 0)
      head.freeHead = next;
    else
      Block(base_, prev).next = next;
    b = {need, kUsed};
    head.bytesInUse += need;
    head.liveBlocks += 1;
    std::memset(base_ + cur + sizeof(BlockHeader), 0, need - sizeof(BlockHeader));
    // Lies past the heap's header, so a result of 0 can stand for failure.
    return cur + static_cast<uint32_t>(sizeof(BlockHeader));
  }
  return 0;
}

// Makes room for `bytes` by replacing all element blocks around the header blocks, which never
// move. A nonzero `growing` is the handle of the collection that gets the new block along with its
// old elements. `placed` means something only when the result is true, as a later step can still
// fail after it is set.
bool FrameHeap::Repack(uint32_t growing, int32_t newCapacity, uint32_t bytes, uint32_t& placed) {
  // Worked on a copy, so that a repacking that cannot make room changes nothing.
  std::vector<uint8_t> copy(base_, base_ + size_);
  FrameHeap scratch(copy.data(), size_);
  uint8_t* const at = copy.data();

  // Every used block is a collection's header or the element block of
  // exactly one header; a heap where that does not hold is left as it is.
  constexpr uint32_t kHeaderBlock = sizeof(BlockHeader) + static_cast<uint32_t>(detail::AlignUp8(sizeof(HeapCollection)));
  std::map<uint32_t, uint32_t> used;  // block offset -> size
  for (uint32_t b = kFirstBlock; b < size_; b += Block(at, b).size) {
    // A size of zero would keep this walk on the same block for ever.
    if (Block(at, b).size < kMinBlock) return false;
    if (Block(at, b).next == kUsed) used.emplace(b, Block(at, b).size);
  }
  std::vector<uint32_t> headers;
  std::map<uint32_t, uint32_t> owner;  // element block offset -> header handle
  for (auto [b, blockSize] : used) {
    const auto& c = *reinterpret_cast<const HeapCollection*>(at + b + sizeof(BlockHeader));
    // A header's block is exactly kHeaderBlock long, or slightly longer when the remainder was too
    // small to split off. Anything of another size or kind is taken for an element block.
    if (blockSize < kHeaderBlock || blockSize >= kHeaderBlock + kMinBlock || (c.kind != kListKind && c.kind != kDictionaryKind))
      continue;
    headers.push_back(b + static_cast<uint32_t>(sizeof(BlockHeader)));
  }
  for (uint32_t h : headers) {
    const auto& c = *reinterpret_cast<const HeapCollection*>(at + h);
    if (c.count < 0 || c.count > c.capacity || (c.capacity > 0) != (c.data != 0)) return false;
    if (c.data == 0) continue;
    const uint32_t block = c.data - static_cast<uint32_t>(sizeof(BlockHeader));
    auto it = used.find(block);
    if (it == used.end() || owner.contains(block) || DataBytes(c, c.capacity) > it->second - sizeof(BlockHeader))
      return false;
    owner.emplace(block, h);
  }
  for (uint32_t h : headers)
    if (owner.contains(h - static_cast<uint32_t>(sizeof(BlockHeader)))) return false;
  // A used block that is neither a header nor owned by one, such as a plain Allocate, has no known
  // reference to update, so nothing is moved.
  if (used.size() != headers.size() + owner.size()) return false;

  // Take every element block out, place the requested block first, then put
  // the others back, largest first (then by their old place).
  struct Moved {
    uint32_t handle;
    uint32_t oldData;
    std::vector<uint8_t> bytes;
  };
  std::vector<Moved> moved;
  for (auto [block, h] : owner) {
    auto& c = *reinterpret_cast<HeapCollection*>(at + h);
    const auto n = static_cast<size_t>(DataBytes(c, c.capacity));
    // The bytes are saved before Free, which zeroes the block.
    moved.push_back({h, c.data, std::vector<uint8_t>(at + c.data, at + c.data + n)});
    scratch.Free(c.data);
    c.data = 0;
  }
  placed = scratch.TryAllocate(bytes);
  if (placed == 0) return false;
  if (growing != 0) {
    auto& c = *reinterpret_cast<HeapCollection*>(at + growing);
    // Not found when the collection had no element block yet; then there is nothing to copy.
    auto it = std::find_if(moved.begin(), moved.end(), [&](const Moved& m) { return m.handle == growing; });
    if (it != moved.end()) {
      CopyElements(c, it->bytes.data(), c.capacity, at + placed, newCapacity);
      // Its old elements are already in the new block and must not be placed a second time.
      moved.erase(it);
    }
    c.data = placed;
    c.capacity = newCapacity;
  }
  // Old places are distinct, so the order is fully determined and equal heaps are repacked into
  // equal bytes, which the frame's checksum depends on.
  std::stable_sort(moved.begin(), moved.end(), [](const Moved& a, const Moved& b) {
    if (a.bytes.size() != b.bytes.size()) return a.bytes.size() > b.bytes.size();
    return a.oldData < b.oldData;
  });
  for (const Moved& m : moved) {
    auto& c = *reinterpret_cast<HeapCollection*>(at + m.handle);
    const uint32_t data = scratch.TryAllocate(static_cast<uint32_t>(m.bytes.size()));
    if (data == 0) return false;
    std::memcpy(at + data, m.bytes.data(), m.bytes.size());
    c.data = data;
  }
  // The single write to the real region; each earlier return leaves it as it was.
  std::memcpy(base_, at, size_);
  return true;
}

bool FrameHeap::CheckStructure(std::string& why) const {
  auto fault = [&](std::string what) {
    why = "frame heap: " + std::move(what);
    return false;
  };
  const HeapHeader& head = Head(base_);
  uint64_t inUse = 0;
  uint32_t live = 0;
  std::vector<uint32_t> freeBlocks;
  std::map<uint32_t, uint32_t> used;  // block offset -> size
  uint64_t b = kFirstBlock;
  while (b < size_) {
    const BlockHeader& block = Block(base_, static_cast<uint32_t>(b));
    // Because a block may not reach past the region, the walk ends exactly at size_ or stops here,
    // and each offset stored below fits 32 bits.
    if (block.size < kMinBlock || block.size % 8 != 0 || block.size > size_ - b)
      return fault("block at " + std::to_string(b) + " has a size of " + std::to_string(block.size));
    if (block.next == kUsed) {
      inUse += block.size;
      ++live;
      used.emplace(static_cast<uint32_t>(b), block.size);
    } else {
      freeBlocks.push_back(static_cast<uint32_t>(b));
    }
    b += block.size;
  }
  if (b != size_) return fault("the blocks do not fill the region");
  if (inUse != head.bytesInUse || live != head.liveBlocks) return fault("the counts do not match the blocks");
  uint32_t cur = head.freeHead;
  // The chain has to name the same free blocks in the same ascending order. Comparing before
  // following the link keeps a loop or a wild offset from being walked.
  for (uint32_t expected : freeBlocks) {
    if (cur != expected) return fault("the free list does not name the free block at " + std::to_string(expected));
    cur = Block(base_, cur).next;
  }
  if (cur != 0) return fault("the free list runs past the free blocks");
  constexpr uint32_t kHeaderBlock = sizeof(BlockHeader) + static_cast<uint32_t>(detail::AlignUp8(sizeof(HeapCollection)));
  for (auto [at, blockSize] : used) {
    const auto& c = *reinterpret_cast<const HeapCollection*>(base_ + at + sizeof(BlockHeader));
    if (blockSize < kHeaderBlock || blockSize >= kHeaderBlock + kMinBlock || (c.kind != kListKind && c.kind != kDictionaryKind))
      continue;
    const std::string name = "collection " + std::to_string(at + sizeof(BlockHeader));
    if (c.count < 0 || c.count > c.capacity || (c.capacity > 0) != (c.data != 0))
      return fault(name + " has a count of " + std::to_string(c.count) + " for " + std::to_string(c.capacity));
    if (c.data == 0) continue;
    // For an offset below 8 the subtraction wraps round; the next condition refuses that case.
    const auto data = used.find(c.data - static_cast<uint32_t>(sizeof(BlockHeader)));
    if (c.data < sizeof(BlockHeader) || data == used.end() || DataBytes(c, c.capacity) > data->second - sizeof(BlockHeader))
      return fault(name + " has its elements outside a block of their size");
  }
  return true;
}

// Takes the offset that Allocate returned, not the block's start. Freeing the same block twice
// raises SimError, because a free block no longer carries kUsed and a merged one has its header
// cleared.
void FrameHeap::Free(uint32_t offset) {
  if (offset < kFirstBlock + sizeof(BlockHeader) || offset >= size_ || offset % 8 != 0)
    ThrowBadHandle(offset, "is not a heap block");
  const uint32_t at = offset - static_cast<uint32_t>(sizeof(BlockHeader));
  BlockHeader& b = Block(base_, at);
  if (b.next != kUsed || b.size < kMinBlock || b.size > size_ - at) ThrowBadHandle(offset, "is not a live heap block");

  HeapHeader& head = Head(base_);
  head.bytesInUse -= b.size;
  head.liveBlocks -= 1;
  std::memset(base_ + offset, 0, b.size - sizeof(BlockHeader));

  // Link in address order, merging with the free neighbours.
  uint32_t prev = 0, next = head.freeHead;
  while (next != 0 && next < at) {
    prev = next;
    next = Block(base_, next).next;
  }
  // The following block is merged first, so that the preceding one takes over the combined size
  // and link. Freeing 48 (size 32) between free blocks at 16 (size 32) and 80 (size 24) gives 56
  // and then one block at 16 of size 88.
  b.next = next;
  if (next != 0 && at + b.size == next) {
    BlockHeader& n = Block(base_, next);
    b.size += n.size;
    b.next = n.next;
    // The old header is now inside a free block, whose bytes past its own header must be zero.
    n = {0, 0};
  }
  if (prev == 0) {
    head.freeHead = at;
  } else {
    BlockHeader& p = Block(base_, prev);
    if (prev + p.size == at) {
      p.size += b.size;
      p.next = b.next;
      b = {0, 0};
    } else {
      p.next = at;
    }
  }
}

// Turns a handle into its header or raises SimError. The reference points into the region and is
// good until the collection is freed.
HeapCollection& FrameHeap::Resolve(uint32_t handle, uint32_t kind, uint32_t keySize, uint32_t valueSize) const {
  if (handle == 0) ThrowBadHandle(handle, "is not allocated");
  if (handle < kFirstBlock + sizeof(BlockHeader) || handle % 8 != 0 ||
      uint64_t{handle} + sizeof(HeapCollection) > size_)
    ThrowBadHandle(handle, "is outside the heap");
  const BlockHeader& b = Block(base_, handle - sizeof(BlockHeader));
  if (b.next != kUsed || b.size < sizeof(BlockHeader) + sizeof(HeapCollection)) ThrowBadHandle(handle, "is freed");
  auto& c = *reinterpret_cast<HeapCollection*>(base_ + handle);
  // Element types are told apart by size alone, so lists of int32_t and uint32_t pass for each
  // other.
  if (c.kind != kind || c.keySize != keySize || c.valueSize != valueSize)
    ThrowBadHandle(handle, "names a collection of another kind or element type");
  if (c.count < 0 || c.count > c.capacity) ThrowBadHandle(handle, "has a broken count");
  if (c.capacity > 0) {
    if (c.data < kFirstBlock + sizeof(BlockHeader) || c.data % 8 != 0 || c.data >= size_)
      ThrowBadHandle(handle, "has broken element storage");
    const BlockHeader& d = Block(base_, c.data - sizeof(BlockHeader));
    if (d.next != kUsed || d.size - sizeof(BlockHeader) < DataBytes(c, c.capacity) ||
        uint64_t{c.data} - sizeof(BlockHeader) + d.size > size_)
      ThrowBadHandle(handle, "has broken element storage");
  }
  return c;
}

uint32_t FrameHeap::AllocateCollection(uint32_t kind, uint32_t keySize, uint32_t valueSize, int32_t capacity) {
  if (capacity < 0) throw SimError("frame heap: negative capacity " + std::to_string(capacity));
  const uint32_t handle = Allocate(sizeof(HeapCollection));
  auto& c = *reinterpret_cast<HeapCollection*>(base_ + handle);
  // Must be filled in before Regrow, which computes sizes from these fields and may repack, where
  // the header is recognised by its kind.
  c = {kind, keySize, valueSize, 0, 0, 0};
  if (capacity > 0) {
    try {
      Regrow(c, capacity);
    } catch (...) {
      // Without this a failed element allocation would leave a header block that nobody has the
      // handle of.
      Free(handle);
      throw;
    }
  }
  return handle;
}

void FrameHeap::FreeCollection(uint32_t handle, uint32_t kind, uint32_t keySize, uint32_t valueSize) {
  HeapCollection& c = Resolve(handle, kind, keySize, valueSize);
  // Elements go first, since freeing the header zeroes c.data.
  if (c.data != 0) Free(c.data);
  Free(handle);
}

// Changes the capacity, but never to less than the current count, so no element is lost.
void FrameHeap::Regrow(HeapCollection& c, int32_t newCapacity) {
  if (newCapacity < c.count) newCapacity = c.count;
  const uint64_t bytes = DataBytes(c, newCapacity);
  // Checked in 64 bits before the narrowing below, which could otherwise turn a huge request into
  // a small one.
  if (bytes > size_) {
    throw SimError("frame heap exhausted: a collection of " + std::to_string(newCapacity) + " elements needs " +
                   std::to_string(bytes) + " bytes, the heap has " + std::to_string(size_));
  }
  // The old block is still held at this point, so growing 4-byte elements from 8 to 16 needs
  // blocks of 40 and 72 bytes side by side. Repacking avoids that overlap.
  const uint32_t data = newCapacity > 0 ? TryAllocate(static_cast<uint32_t>(bytes)) : 0;
  if (newCapacity > 0 && data == 0) {
    // No free block holds it: the collection's own block and the free space
    // around the others may, once the element blocks are packed together.
    const auto handle = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(&c) - base_);
    uint32_t placed = 0;
    if (!Repack(handle, newCapacity, static_cast<uint32_t>(bytes), placed)) ThrowExhausted(static_cast<uint32_t>(bytes));
    // Repack has already set the data offset and capacity in the header that c refers to.
    return;
  }
  if (c.data != 0) {
    // With a new capacity of 0 the target is the start of the region, but the count is then 0 as
    // well and nothing is written.
    CopyElements(c, base_ + c.data, c.capacity, base_ + data, newCapacity);
    Free(c.data);
  }
  c.data = data;
  c.capacity = newCapacity;
}

}  // namespace sim
