// The frame heap: a region of the frame's block from which components get
// lists and dictionaries. Everything in it, allocator bookkeeping included, is
// plain bytes at offsets inside the region, so it is copied, hashed and rolled
// back with the rest of the frame.
//
// A collection is named by a 32-bit handle (FrameListRef<T>,
// FrameDictionaryRef<K, V>); 0 means not allocated. The handle stays the same
// when the collection grows. FrameList<T> and FrameDictionary<K, V> are views
// that resolve a handle on a heap; they hold pointers, so they never go into
// the frame themselves, and an element reference or iterator taken from one is
// invalidated when the collection grows.
//
// Exhausting the heap raises SimError before anything is changed; a handle
// that does not name a live collection of the right kind and element size
// raises SimError too, so a bad handle can never reach memory outside the region.
// Allocation is first fit over an address-ordered free list, so the same
// operations give the same bytes on every device. When no free block fits
// but the free bytes would, the element blocks are packed together first
// (headers stay where their handles point), so fragmentation or a growing
// collection's own old block never refuses a request that fits the space.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/sim/component.h"
#include "platform/sim/sim_error.h"

namespace sim {

template <FrameData T>
struct FrameListRef {
  uint32_t handle = 0;
  constexpr bool IsAllocated() const { return handle != 0; }
  friend constexpr bool operator==(FrameListRef, FrameListRef) = default;
};

template <FrameData K, FrameData V>
struct FrameDictionaryRef {
  uint32_t handle = 0;
  constexpr bool IsAllocated() const { return handle != 0; }
  friend constexpr bool operator==(FrameDictionaryRef, FrameDictionaryRef) = default;
};

template <FrameData T>
class FrameList;
template <FrameData K, FrameData V>
class FrameDictionary;

// The header of one collection, at its handle. Elements live in a separate
// block (`data`, 0 when the capacity is 0) so that growing keeps the handle.
struct HeapCollection {
  uint32_t kind = 0;      // kListKind or kDictionaryKind
  uint32_t keySize = 0;   // dictionaries only
  uint32_t valueSize = 0;
  int32_t count = 0;
  int32_t capacity = 0;
  uint32_t data = 0;
};

class FrameHeap {
 public:
  static constexpr uint32_t kListKind = 0x4C495354;        // "LIST"
  static constexpr uint32_t kDictionaryKind = 0x44494354;  // "DICT"
  // Smallest useful region: the heap's own header and one block.
  static constexpr uint32_t kMinBytes = 64;

  FrameHeap(uint8_t* base, uint32_t size) : base_(base), size_(size) {}

  // Lays out an empty heap over the region (the frame does this once).
  void Reset();

  // Bytes of the region handed out, block headers included.
  uint32_t BytesInUse() const;
  uint32_t Capacity() const { return size_; }
  // Number of live blocks (two per collection with elements, one without).
  uint32_t LiveBlocks() const;

  // Raw blocks: zeroed, 8-aligned; offsets are never 0. Allocate raises
  // SimError when no free block is large enough.
  uint32_t Allocate(uint32_t bytes);
  void Free(uint32_t offset);
  uint8_t* At(uint32_t offset) const { return base_ + offset; }

  template <FrameData T>
  FrameListRef<T> AllocateList(int32_t capacity);
  template <FrameData T>
  FrameList<T> List(FrameListRef<T> ref) const;
  // Frees the list and sets ref to 0; does nothing when ref is 0.
  template <FrameData T>
  void FreeList(FrameListRef<T>& ref);

  template <FrameData K, FrameData V>
  FrameDictionaryRef<K, V> AllocateDictionary(int32_t capacity);
  template <FrameData K, FrameData V>
  FrameDictionary<K, V> Dictionary(FrameDictionaryRef<K, V> ref) const;
  template <FrameData K, FrameData V>
  void FreeDictionary(FrameDictionaryRef<K, V>& ref);

  // Whether the region holds a heap this allocator could have made: blocks
  // that tile it exactly, a free list of exactly its free blocks in address
  // order, counts that match, and collection headers whose counts and element
  // blocks are in bounds. Otherwise false with the first fault in `why`.
  // For state from elsewhere (a snapshot) before anything resolves in it.
  bool CheckStructure(std::string& why) const;

  // Checked resolution of a handle; raises SimError unless it names a live
  // collection of this kind and these element sizes.
  HeapCollection& Resolve(uint32_t handle, uint32_t kind, uint32_t keySize, uint32_t valueSize) const;
  uint32_t AllocateCollection(uint32_t kind, uint32_t keySize, uint32_t valueSize, int32_t capacity);
  void FreeCollection(uint32_t handle, uint32_t kind, uint32_t keySize, uint32_t valueSize);
  // Moves the elements to a block of newCapacity (at least the count).
  void Regrow(HeapCollection& c, int32_t newCapacity);

 private:
  // The first fitting free block, or 0.
  uint32_t TryAllocate(uint32_t bytes);
  // When no free block fits: packs every element block anew around the
  // headers (which hold the handles and stay), the requested block of
  // `bytes` placed first; with `growing` (a handle) that block becomes the
  // collection's elements at newCapacity. False, changing nothing, when the
  // blocks still do not fit or a used block belongs to no collection.
  bool Repack(uint32_t growing, int32_t newCapacity, uint32_t bytes, uint32_t& placed);
  [[noreturn]] void ThrowExhausted(uint32_t bytes) const;

  uint8_t* base_;
  uint32_t size_;
};

namespace detail {
inline constexpr uint64_t AlignUp8(uint64_t n) { return (n + 7) & ~uint64_t{7}; }
}  // namespace detail

// A list of T in insertion order.
template <FrameData T>
class FrameList {
 public:
  FrameList(const FrameHeap& heap, uint32_t handle) : heap_(heap), handle_(handle) {}

  int32_t Count() const { return Header().count; }
  int32_t Capacity() const { return Header().capacity; }

  // Bounds-checked: raises SimError outside 0 .. Count() - 1.
  T& operator[](int32_t i) const {
    const HeapCollection& c = Header();
    if (i < 0 || i >= c.count) detail::ThrowIndexError("frame list", i, c.count);
    return Data(c)[i];
  }

  // Appends, doubling the capacity when full.
  void Add(const T& value) {
    HeapCollection& c = Header();
    if (c.count == c.capacity) Heap().Regrow(c, std::max(4, c.capacity * 2));
    std::memcpy(&Data(c)[c.count], &value, sizeof(T));
    ++c.count;
  }
  // Removes the element at i, keeping the order of the rest.
  void RemoveAt(int32_t i) {
    HeapCollection& c = Header();
    if (i < 0 || i >= c.count) detail::ThrowIndexError("frame list", i, c.count);
    T* d = Data(c);
    std::memmove(&d[i], &d[i + 1], sizeof(T) * static_cast<size_t>(c.count - i - 1));
    --c.count;
    std::memset(static_cast<void*>(&d[c.count]), 0, sizeof(T));
  }
  // Removes the first element equal to value; false when there is none.
  bool Remove(const T& value) {
    int32_t i = IndexOf(value);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
  }
  int32_t IndexOf(const T& value) const {
    const HeapCollection& c = Header();
    const T* d = Data(c);
    for (int32_t i = 0; i < c.count; ++i)
      if (std::memcmp(&d[i], &value, sizeof(T)) == 0) return i;
    return -1;
  }
  bool Contains(const T& value) const { return IndexOf(value) >= 0; }
  void Clear() {
    HeapCollection& c = Header();
    if (c.count > 0) std::memset(static_cast<void*>(Data(c)), 0, sizeof(T) * static_cast<size_t>(c.count));
    c.count = 0;
  }
  // Grows the capacity to at least n (never shrinks).
  void Reserve(int32_t n) {
    HeapCollection& c = Header();
    if (n > c.capacity) Heap().Regrow(c, n);
  }

  T* begin() const { const HeapCollection& c = Header(); return Data(c); }
  T* end() const { const HeapCollection& c = Header(); return Data(c) + c.count; }

 private:
  HeapCollection& Header() const { return heap_.Resolve(handle_, FrameHeap::kListKind, 0, sizeof(T)); }
  T* Data(const HeapCollection& c) const { return reinterpret_cast<T*>(heap_.At(c.data)); }
  FrameHeap& Heap() const { return const_cast<FrameHeap&>(heap_); }

  FrameHeap heap_;
  uint32_t handle_;
};

// A dictionary from K to V kept in ascending key order (K's operator<), so
// iteration goes by key whatever the insertion history. Lookups are binary
// searches; insertion and removal shift the later entries.
template <FrameData K, FrameData V>
class FrameDictionary {
 public:
  FrameDictionary(const FrameHeap& heap, uint32_t handle) : heap_(heap), handle_(handle) {}

  int32_t Count() const { return Header().count; }
  int32_t Capacity() const { return Header().capacity; }

  // Inserts or overwrites; true when the key was new. Doubles the capacity when full.
  bool Set(const K& key, const V& value) {
    HeapCollection& c = Header();
    int32_t i = LowerBound(c, key);
    if (i < c.count && !(key < Keys(c)[i])) {
      std::memcpy(&Values(c)[i], &value, sizeof(V));
      return false;
    }
    if (c.count == c.capacity) Heap().Regrow(c, std::max(4, c.capacity * 2));
    K* keys = Keys(c);
    V* values = Values(c);
    std::memmove(&keys[i + 1], &keys[i], sizeof(K) * static_cast<size_t>(c.count - i));
    std::memmove(&values[i + 1], &values[i], sizeof(V) * static_cast<size_t>(c.count - i));
    std::memcpy(&keys[i], &key, sizeof(K));
    std::memcpy(&values[i], &value, sizeof(V));
    ++c.count;
    return true;
  }
  // The value under key, or nullptr.
  V* TryGet(const K& key) const {
    HeapCollection& c = Header();
    int32_t i = LowerBound(c, key);
    if (i < c.count && !(key < Keys(c)[i])) return &Values(c)[i];
    return nullptr;
  }
  bool Contains(const K& key) const { return TryGet(key) != nullptr; }
  // Raises SimError when the key is absent.
  V& Get(const K& key) const;
  // False when the key was absent.
  bool Remove(const K& key) {
    HeapCollection& c = Header();
    int32_t i = LowerBound(c, key);
    if (i >= c.count || key < Keys(c)[i]) return false;
    K* keys = Keys(c);
    V* values = Values(c);
    std::memmove(&keys[i], &keys[i + 1], sizeof(K) * static_cast<size_t>(c.count - i - 1));
    std::memmove(&values[i], &values[i + 1], sizeof(V) * static_cast<size_t>(c.count - i - 1));
    --c.count;
    std::memset(static_cast<void*>(&keys[c.count]), 0, sizeof(K));
    std::memset(static_cast<void*>(&values[c.count]), 0, sizeof(V));
    return true;
  }
  void Clear() {
    HeapCollection& c = Header();
    std::memset(static_cast<void*>(Keys(c)), 0, sizeof(K) * static_cast<size_t>(c.count));
    std::memset(static_cast<void*>(Values(c)), 0, sizeof(V) * static_cast<size_t>(c.count));
    c.count = 0;
  }

  // The i-th entry in key order, bounds-checked.
  const K& KeyAt(int32_t i) const {
    HeapCollection& c = Header();
    if (i < 0 || i >= c.count) detail::ThrowIndexError("frame dictionary", i, c.count);
    return Keys(c)[i];
  }
  V& ValueAt(int32_t i) const {
    HeapCollection& c = Header();
    if (i < 0 || i >= c.count) detail::ThrowIndexError("frame dictionary", i, c.count);
    return Values(c)[i];
  }

  struct Entry {
    const K& key;
    V& value;
  };
  class Iterator {
   public:
    Iterator(const FrameDictionary* d, int32_t i) : d_(d), i_(i) {}
    Entry operator*() const { return {d_->KeyAt(i_), d_->ValueAt(i_)}; }
    Iterator& operator++() { ++i_; return *this; }
    bool operator==(const Iterator& o) const { return i_ == o.i_; }
   private:
    const FrameDictionary* d_;
    int32_t i_;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, Count()}; }

 private:
  HeapCollection& Header() const {
    return heap_.Resolve(handle_, FrameHeap::kDictionaryKind, sizeof(K), sizeof(V));
  }
  K* Keys(const HeapCollection& c) const { return reinterpret_cast<K*>(heap_.At(c.data)); }
  V* Values(const HeapCollection& c) const {
    return reinterpret_cast<V*>(heap_.At(c.data) + detail::AlignUp8(sizeof(K) * static_cast<size_t>(c.capacity)));
  }
  int32_t LowerBound(const HeapCollection& c, const K& key) const {
    const K* keys = Keys(c);
    int32_t lo = 0, hi = c.count;
    while (lo < hi) {
      int32_t mid = lo + (hi - lo) / 2;
      if (keys[mid] < key) lo = mid + 1; else hi = mid;
    }
    return lo;
  }
  FrameHeap& Heap() const { return const_cast<FrameHeap&>(heap_); }

  FrameHeap heap_;
  uint32_t handle_;
};

template <FrameData K, FrameData V>
V& FrameDictionary<K, V>::Get(const K& key) const {
  V* v = TryGet(key);
  if (v == nullptr) throw SimError("frame dictionary: key not present");
  return *v;
}

template <FrameData T>
FrameListRef<T> FrameHeap::AllocateList(int32_t capacity) {
  return {AllocateCollection(kListKind, 0, sizeof(T), capacity)};
}
template <FrameData T>
FrameList<T> FrameHeap::List(FrameListRef<T> ref) const {
  Resolve(ref.handle, kListKind, 0, sizeof(T));
  return FrameList<T>(*this, ref.handle);
}
template <FrameData T>
void FrameHeap::FreeList(FrameListRef<T>& ref) {
  if (ref.handle == 0) return;
  FreeCollection(ref.handle, kListKind, 0, sizeof(T));
  ref.handle = 0;
}

template <FrameData K, FrameData V>
FrameDictionaryRef<K, V> FrameHeap::AllocateDictionary(int32_t capacity) {
  return {AllocateCollection(kDictionaryKind, sizeof(K), sizeof(V), capacity)};
}
template <FrameData K, FrameData V>
FrameDictionary<K, V> FrameHeap::Dictionary(FrameDictionaryRef<K, V> ref) const {
  Resolve(ref.handle, kDictionaryKind, sizeof(K), sizeof(V));
  return FrameDictionary<K, V>(*this, ref.handle);
}
template <FrameData K, FrameData V>
void FrameHeap::FreeDictionary(FrameDictionaryRef<K, V>& ref) {
  if (ref.handle == 0) return;
  FreeCollection(ref.handle, kDictionaryKind, sizeof(K), sizeof(V));
  ref.handle = 0;
}

}  // namespace sim
