/*
 * Exercises the frame heap through its list and dictionary views on a small region owned by the
 * test fixture. Tests allocate a collection by handle, work on it through a view, then check
 * contents, counts and errors. Several also use a checksum of the entire region, so leftover bytes
 * or altered bookkeeping show up even where the views look right. GoogleTest builds a new fixture
 * for each test, so no heap state carries over between them.
 */
#include "platform/sim/frame_heap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sim/checksum.h"
#include "platform/sim/entity.h"
#include "platform/sim/fp.h"

namespace sim {
namespace {

// Scoped enums compare with the built-in <, so as a dictionary key this sorts A, B, C.
enum class Kind : int32_t { A = 0, B = 1, C = 2 };

class FrameHeapTest : public ::testing::Test {
 protected:
  // bytes must be a multiple of 8: the storage is rounded down to whole 8-byte words while the
  // heap is told the full size. The default gives 128 words for 1024 bytes.
  explicit FrameHeapTest(uint32_t bytes = 1024) : storage(bytes / 8), heap(reinterpret_cast<uint8_t*>(storage.data()), bytes) {
    heap.Reset();
  }
  // Covers free space and bookkeeping as well as live elements, so equal hashes mean the heap as a
  // whole is back in the same state.
  uint64_t Hash() const { return Checksum(storage.data(), storage.size() * 8); }

  // Declared before heap because members are initialised in this order and heap takes its pointer.
  // The 64-bit words also give the region 8-byte alignment.
  std::vector<uint64_t> storage;
  FrameHeap heap;
};

template <class T>
std::vector<T> Items(const FrameList<T>& list) {
  return {list.begin(), list.end()};
}

TEST_F(FrameHeapTest, ListKeepsItsHandleAndOrderWhileGrowing) {
  FrameListRef<int32_t> ref = heap.AllocateList<int32_t>(1);
  const uint32_t handle = ref.handle;
  FrameList<int32_t> list = heap.List(ref);
  // Starting from capacity 1, growth goes 4, 8, 16, 32, so the elements move four times under one
  // view, which resolves the handle again on each call.
  for (int32_t i = 0; i < 20; ++i) list.Add(i * 10);
  EXPECT_EQ(ref.handle, handle);
  EXPECT_EQ(list.Count(), 20);
  EXPECT_GE(list.Capacity(), 20);
  EXPECT_EQ(list[19], 190);

  list.RemoveAt(0);
  EXPECT_TRUE(list.Remove(100));
  EXPECT_FALSE(list.Remove(12345));
  EXPECT_EQ(list.IndexOf(20), 1);
  EXPECT_FALSE(list.Contains(100));
  std::vector<int32_t> expected;
  for (int32_t i = 1; i < 20; ++i)
    if (i != 10) expected.push_back(i * 10);
  // Without 0 and 100, 18 of the 20 values remain, which makes index 18 the first one out of range
  // below.
  EXPECT_EQ(Items(list), expected);

  EXPECT_THROW(list[18], SimError);
  EXPECT_THROW(list[-1], SimError);
  EXPECT_THROW(list.RemoveAt(18), SimError);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_THROW(list[0], SimError);
}

TEST_F(FrameHeapTest, ZeroCapacityListIsAllocatedAndGrowsOnAdd) {
  FrameListRef<EntityRef> ref = heap.AllocateList<EntityRef>(0);
  ASSERT_TRUE(ref.IsAllocated());
  // There is no element block yet, and doubling 0 would stay 0; the minimum of 4 in Add is what
  // lets this list grow.
  heap.List(ref).Add({3, 1});
  EXPECT_EQ(heap.List(ref)[0], (EntityRef{3, 1}));
}

TEST_F(FrameHeapTest, DictionaryIteratesInKeyOrder) {
  FrameDictionaryRef<Kind, FP> ref = heap.AllocateDictionary<Kind, FP>(1);
  FrameDictionary<Kind, FP> dict = heap.Dictionary(ref);
  EXPECT_TRUE(dict.Set(Kind::C, FP::FromInt(3)));
  EXPECT_TRUE(dict.Set(Kind::A, FP::FromInt(1)));
  EXPECT_TRUE(dict.Set(Kind::B, FP::FromInt(2)));
  EXPECT_FALSE(dict.Set(Kind::A, FP::FromInt(10)));  // overwrite
  std::vector<std::pair<Kind, int64_t>> seen;
  for (auto [k, v] : dict) seen.emplace_back(k, v.AsInt());
  EXPECT_EQ(seen, (std::vector<std::pair<Kind, int64_t>>{{Kind::A, 10}, {Kind::B, 2}, {Kind::C, 3}}));

  EXPECT_TRUE(dict.Remove(Kind::B));
  EXPECT_FALSE(dict.Remove(Kind::B));
  EXPECT_EQ(dict.TryGet(Kind::B), nullptr);
  EXPECT_THROW(dict.Get(Kind::B), SimError);
  EXPECT_EQ(dict.Get(Kind::C).AsInt(), 3);
  EXPECT_EQ(dict.KeyAt(1), Kind::C);
  EXPECT_THROW(dict.ValueAt(2), SimError);

  // Another insertion history with the same content gives the same order.
  FrameDictionary<Kind, FP> other = heap.Dictionary(heap.AllocateDictionary<Kind, FP>(4));
  other.Set(Kind::C, FP::FromInt(3));
  other.Set(Kind::A, FP::FromInt(10));
  EXPECT_EQ(other.KeyAt(0), Kind::A);
  EXPECT_EQ(other.ValueAt(1), dict.ValueAt(1));
}

TEST_F(FrameHeapTest, DictionaryKeepsEntriesWhenGrowing) {
  FrameDictionary<int32_t, int64_t> dict = heap.Dictionary(heap.AllocateDictionary<int32_t, int64_t>(0));
  // Descending keys make each insertion go to index 0 and shift all earlier entries. Values start
  // after the key array, so their offset changes with the capacity: 16, 32, then 64 bytes at
  // capacities 4, 8 and 16. The shift by 40 puts data above the low 32 bits, so a truncated copy
  // would be noticed.
  for (int32_t k = 9; k >= 0; --k) dict.Set(k * 3, int64_t{k} << 40);
  ASSERT_EQ(dict.Count(), 10);
  for (int32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(dict.KeyAt(i), i * 3);
    EXPECT_EQ(dict.ValueAt(i), int64_t{i} << 40);
  }
}

TEST_F(FrameHeapTest, FreeingEverythingReturnsTheHeapToItsStart) {
  const uint64_t empty = Hash();
  const uint32_t startBytes = heap.BytesInUse();
  std::vector<FrameListRef<int64_t>> lists;
  for (int i = 0; i < 5; ++i) {
    lists.push_back(heap.AllocateList<int64_t>(i + 1));
    // Lists 1 to 4 outgrow their first capacity (list 3 goes from 4 to 8 to 16), so old element
    // blocks are freed along the way too.
    for (int n = 0; n < 3 * i; ++n) heap.List(lists.back()).Add(n);
  }
  FrameDictionaryRef<int32_t, int32_t> dict = heap.AllocateDictionary<int32_t, int32_t>(3);
  heap.Dictionary(dict).Set(1, 1);
  EXPECT_GT(heap.BytesInUse(), startBytes);

  // Freed out of order: neighbouring free blocks must merge back into one.
  for (int i : {3, 0, 4, 1, 2}) heap.FreeList(lists[static_cast<size_t>(i)]);
  heap.FreeDictionary(dict);
  EXPECT_FALSE(dict.IsAllocated());
  EXPECT_EQ(heap.BytesInUse(), startBytes);
  EXPECT_EQ(heap.LiveBlocks(), 0u);
  // Holds only if freed blocks are zeroed and the free list ends up exactly as Reset left it.
  EXPECT_EQ(Hash(), empty);
  heap.FreeList(lists[0]);  // already 0: nothing happens

  // The whole region is usable again in one piece.
  FrameListRef<uint8_t> big = heap.AllocateList<uint8_t>(900);
  EXPECT_EQ(heap.List(big).Capacity(), 900);
}

TEST_F(FrameHeapTest, ExhaustionIsAClearErrorThatChangesNothing) {
  // The elements take 560 of the 1024 bytes. Doubling needs 1120, more than the entire region, so
  // packing cannot help either.
  FrameListRef<int64_t> ref = heap.AllocateList<int64_t>(70);
  FrameList<int64_t> list = heap.List(ref);
  for (int i = 0; i < 70; ++i) list.Add(i);
  const uint64_t before = Hash();

  EXPECT_THROW(list.Add(70), SimError);  // growing to 140 does not fit
  EXPECT_THROW(heap.AllocateList<int64_t>(100), SimError);
  // The keys alone need 4 * 2^30 = 2^32 bytes, which wraps to 0 in 32 bits; the size has to be
  // computed wider for this to be refused.
  EXPECT_THROW((heap.AllocateDictionary<int32_t, int64_t>(1 << 30)), SimError);
  EXPECT_THROW(heap.AllocateList<int64_t>(-1), SimError);
  // Also shows that a refused allocation leaves no collection header behind.
  EXPECT_EQ(Hash(), before);
  EXPECT_EQ(list.Count(), 70);
  EXPECT_EQ(list[69], 69);
}

TEST_F(FrameHeapTest, RequestsThatFitTheFreeBytesSucceedWhenNoSingleBlockHoldsThem) {
  // Three headers first, then their elements: 20 each of A, B and C.
  FrameListRef<int64_t> a = heap.AllocateList<int64_t>(0);
  FrameListRef<int64_t> b = heap.AllocateList<int64_t>(0);
  FrameListRef<int64_t> c = heap.AllocateList<int64_t>(0);
  for (FrameListRef<int64_t> ref : {a, b, c}) {
    heap.List(ref).Reserve(20);
    for (int64_t i = 0; i < 20; ++i) heap.List(ref).Add(ref.handle * 1000 + i);
  }
  // Each element block takes 168 bytes and each collection header 32, so at most 1024 - 600 = 424
  // bytes are free at the end. Neither that nor the 168-byte hole holds the 488 needed next.
  heap.FreeList(b);  // a hole between A's and C's elements
  const uint32_t aHandle = a.handle, cHandle = c.handle;

  // A's 60 elements (488 bytes with the block header) fit no free block,
  // only A's own block, the hole and the end once C's elements move.
  heap.List(a).Reserve(60);
  for (int64_t i = 20; i < 60; ++i) heap.List(a).Add(aHandle * 1000 + i);
  // A new list that fits only with the elements packed: 19 bytes left over.
  FrameListRef<int64_t> d = heap.AllocateList<int64_t>(0);
  heap.List(d).Reserve(8);

  EXPECT_EQ(a.handle, aHandle);
  EXPECT_EQ(c.handle, cHandle);
  ASSERT_EQ(heap.List(a).Count(), 60);
  ASSERT_EQ(heap.List(c).Count(), 20);
  // Values are built from the handle times 1000, so an element copied from the wrong list cannot
  // pass for the right one.
  for (int64_t i = 0; i < 60; ++i) EXPECT_EQ(heap.List(a)[static_cast<int32_t>(i)], aHandle * 1000 + i);
  for (int64_t i = 0; i < 20; ++i) EXPECT_EQ(heap.List(c)[static_cast<int32_t>(i)], cHandle * 1000 + i);
  // Everything handed out is still accounted for and freeable.
  for (FrameListRef<int64_t>* ref : {&a, &c, &d}) heap.FreeList(*ref);
  EXPECT_EQ(heap.LiveBlocks(), 0u);
  EXPECT_EQ(heap.BytesInUse(), 0u);
  EXPECT_EQ(heap.List(heap.AllocateList<uint8_t>(900)).Capacity(), 900);
}

TEST_F(FrameHeapTest, BadHandlesAreRefused) {
  FrameListRef<int32_t> list = heap.AllocateList<int32_t>(2);
  FrameListRef<int32_t> freed = heap.AllocateList<int32_t>(2);
  // FreeList sets its argument to 0, so a copy is needed to keep the old handle value.
  const FrameListRef<int32_t> stale = freed;
  heap.FreeList(freed);
  EXPECT_THROW(heap.List(FrameListRef<int32_t>{}), SimError);          // not allocated
  EXPECT_THROW(heap.List(stale), SimError);                            // freed
  EXPECT_THROW(heap.List(FrameListRef<int64_t>{list.handle}), SimError);  // other element type
  EXPECT_THROW(heap.Dictionary(FrameDictionaryRef<int32_t, int32_t>{list.handle}), SimError);
  EXPECT_THROW(heap.List(FrameListRef<int32_t>{list.handle + 8}), SimError);  // inside a block
  EXPECT_THROW(heap.List(FrameListRef<int32_t>{5000}), SimError);            // outside the heap
  EXPECT_THROW(heap.Free(list.handle + 4), SimError);
  // The refused calls, including the bad Free, must leave the live list usable.
  EXPECT_NO_THROW(heap.List(list).Add(1));
}

}  // namespace
}  // namespace sim
