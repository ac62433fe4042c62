#include "platform/sim/frame_heap.h"

#include <string>

namespace sim {
namespace {

// The heap's own header, at offset 0 of the region. Blocks follow it; each
// starts with a BlockHeader and hands out the bytes after it. Free blocks are
// chained in address order; their bytes past the header are always zero.
struct HeapHeader {
  uint32_t freeHead;  // offset of the first free block, 0 none
  uint32_t bytesInUse;
  uint32_t liveBlocks;
  uint32_t unused;
};
struct BlockHeader {
  uint32_t size;  // whole block, header included; a multiple of 8
  uint32_t next;  // free: next free block (0 at the end); used: kUsed
};
constexpr uint32_t kUsed = 0xFFFFFFFF;
constexpr uint32_t kFirstBlock = sizeof(HeapHeader);
constexpr uint32_t kMinBlock = 16;

HeapHeader& Head(uint8_t* base) { return *reinterpret_cast<HeapHeader*>(base); }
BlockHeader& Block(uint8_t* base, uint32_t offset) { return *reinterpret_cast<BlockHeader*>(base + offset); }

uint64_t DataBytes(const HeapCollection& c, int64_t capacity) {
  const auto cap = static_cast<uint64_t>(capacity);
  if (c.kind == FrameHeap::kDictionaryKind) return detail::AlignUp8(uint64_t{c.keySize} * cap) + c.valueSize * cap;
  return uint64_t{c.valueSize} * cap;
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

uint32_t FrameHeap::Allocate(uint32_t bytes) {
  HeapHeader& head = Head(base_);
  const uint64_t need64 = std::max<uint64_t>(detail::AlignUp8(bytes) + sizeof(BlockHeader), kMinBlock);
  uint32_t prev = 0;
  for (uint32_t cur = head.freeHead; cur != 0; prev = cur, cur = Block(base_, cur).next) {
    BlockHeader& b = Block(base_, cur);
    if (b.size < need64) continue;
    auto need = static_cast<uint32_t>(need64);
    uint32_t next = b.next;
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
    return cur + static_cast<uint32_t>(sizeof(BlockHeader));
  }
  throw SimError("frame heap exhausted: " + std::to_string(bytes) + " bytes requested, " +
                 std::to_string(head.bytesInUse) + " of " + std::to_string(size_ - kFirstBlock) + " in use");
}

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
  b.next = next;
  if (next != 0 && at + b.size == next) {
    BlockHeader& n = Block(base_, next);
    b.size += n.size;
    b.next = n.next;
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

HeapCollection& FrameHeap::Resolve(uint32_t handle, uint32_t kind, uint32_t keySize, uint32_t valueSize) const {
  if (handle == 0) ThrowBadHandle(handle, "is not allocated");
  if (handle < kFirstBlock + sizeof(BlockHeader) || handle % 8 != 0 ||
      uint64_t{handle} + sizeof(HeapCollection) > size_)
    ThrowBadHandle(handle, "is outside the heap");
  const BlockHeader& b = Block(base_, handle - sizeof(BlockHeader));
  if (b.next != kUsed || b.size < sizeof(BlockHeader) + sizeof(HeapCollection)) ThrowBadHandle(handle, "is freed");
  auto& c = *reinterpret_cast<HeapCollection*>(base_ + handle);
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
  c = {kind, keySize, valueSize, 0, 0, 0};
  if (capacity > 0) {
    try {
      Regrow(c, capacity);
    } catch (...) {
      Free(handle);
      throw;
    }
  }
  return handle;
}

void FrameHeap::FreeCollection(uint32_t handle, uint32_t kind, uint32_t keySize, uint32_t valueSize) {
  HeapCollection& c = Resolve(handle, kind, keySize, valueSize);
  if (c.data != 0) Free(c.data);
  Free(handle);
}

void FrameHeap::Regrow(HeapCollection& c, int32_t newCapacity) {
  if (newCapacity < c.count) newCapacity = c.count;
  const uint64_t bytes = DataBytes(c, newCapacity);
  if (bytes > size_) {
    throw SimError("frame heap exhausted: a collection of " + std::to_string(newCapacity) + " elements needs " +
                   std::to_string(bytes) + " bytes, the heap has " + std::to_string(size_));
  }
  const uint32_t data = newCapacity > 0 ? Allocate(static_cast<uint32_t>(bytes)) : 0;
  if (c.data != 0) {
    const auto count = static_cast<uint64_t>(c.count);
    if (c.kind == kDictionaryKind) {
      std::memcpy(base_ + data, base_ + c.data, c.keySize * count);
      std::memcpy(base_ + data + detail::AlignUp8(uint64_t{c.keySize} * static_cast<uint64_t>(newCapacity)),
                  base_ + c.data + detail::AlignUp8(uint64_t{c.keySize} * static_cast<uint64_t>(c.capacity)),
                  c.valueSize * count);
    } else {
      std::memcpy(base_ + data, base_ + c.data, c.valueSize * count);
    }
    Free(c.data);
  }
  c.data = data;
  c.capacity = newCapacity;
}

}  // namespace sim
