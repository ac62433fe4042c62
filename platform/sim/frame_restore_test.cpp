/*
 * Tests Frame::Restore, which loads a frame from the raw bytes of another. Populated builds a
 * frame that uses each kind of storage, and StateOf copies its bytes out. One test restores them
 * unchanged and goes on working with the result; the other damages one field at a time through Put
 * and expects a refusal with a fitting message and an untouched target. The damaged offsets come
 * from the layout, but the values rely on the exact order of operations in Populated.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/sim/frame.h"
#include "platform/sim/frame_test_fixture.h"

namespace sim::test {
namespace {

// A frame with something in every part: entities (one freed, one marked),
// components in stores of one and of several slots, a singleton, a heap
// list, a player record and input.
Frame Populated(const std::shared_ptr<const FrameLayout>& layout) {
  // The creation order fixes the indices that the tests use: a is 0, b is 1, c is 2 and the entity
  // destroyed early is 3.
  Frame f(layout);
  f.Globals().tick = 120;
  const EntityRef a = f.Create();
  const EntityRef b = f.Create();
  const EntityRef c = f.Create();
  f.Add<Health>(a, {90, 3});
  f.Add<Health>(c, {40, 0});
  f.Add<Mover>(c, {{FP::FromInt(2), FP::FromInt(-1)}});
  f.Add<Match>(b, {2, 7});
  Squad* squad = f.Add<Squad>(a);
  squad->members = f.AllocateList<EntityRef>(4);
  f.List(squad->members).Add(b);
  f.List(squad->members).Add(c);
  squad->size = 2;
  const EntityRef gone = f.Create();
  f.Destroy(gone);
  // This frees index 3 and puts it on the free list. Destroying c before this call would free it
  // too, and no entity would be left in the marked state.
  f.EndTick();
  f.Destroy(c);  // marked, not yet gone
  const uint8_t record[] = {1, 2, 3, 4, 5};
  f.SetPlayerRecord(2, record);
  f.PlayerInputBytes(1)[0] = 9;
  return f;
}

std::vector<uint8_t> StateOf(const Frame& f) { return {f.StateData(), f.StateData() + f.StateBytes()}; }

// Writes sizeof(T) bytes with no bounds check, so T must match the width of the stored field and
// the offset must lie inside the buffer. memcpy also allows offsets that are not aligned for T.
template <class T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}
template <class T>
T Get(const std::vector<uint8_t>& bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST(FrameRestore, LoadsAnotherFramesStateWhole) {
  const auto layout = MakeLayout();
  const Frame source = Populated(layout);
  Frame target(layout);
  std::string why;
  ASSERT_TRUE(target.Restore(StateOf(source), why)) << why;
  EXPECT_EQ(target.Checksum(), source.Checksum());
  EXPECT_EQ(target.Dump(), source.Dump());

  // The loaded state works on: the list resolves, the marked entity goes.
  const EntityRef a = target.EntityAt(0);
  // The count is read through the handle stored in the component, so it holds only if the heap
  // bytes came across together with the component.
  EXPECT_EQ(target.List(target.Get<Squad>(a).members).Count(), 2);
  target.EndTick();
  // Three entities were loaded, as a marked one still counts; the end of the tick removes c.
  // Indices 2 and 3 are then both free, and the one freed last is handed out first.
  EXPECT_EQ(target.EntityCount(), 2);
  EXPECT_EQ(target.Create().index, 2);

  // A frame of the same shape from another layout object takes it too.
  Frame other(MakeLayout());
  EXPECT_TRUE(other.Restore(StateOf(source), why)) << why;
  EXPECT_EQ(other.Checksum(), source.Checksum());
}

TEST(FrameRestore, RefusesStateOutOfBoundsAndKeepsItsOwn) {
  const auto layout = MakeLayout();
  const FrameLayout& l = *layout;
  const Frame source = Populated(layout);
  const size_t table = l.entityTable;
  const size_t records = l.entities;
  const size_t record = sizeof(detail::EntityRecord);
  const FrameLayout::TypeStore& health = l.Store(ComponentIdOf<Health>());
  const FrameLayout::TypeStore& mover = l.Store(ComponentIdOf<Mover>());
  const size_t heap = l.heap;
  const size_t firstBlock = heap + 16;  // after the heap's own header

  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* says;
  };
  // Each case spoils a state that is otherwise valid. The table holds three live entities and a
  // high water of 4, so a count of 2 disagrees with the records and a free head of 9 points past
  // them. Record 3 is the only free one, which is why the looping case edits its link. Health has
  // 8 slots, so slot 8 is the first one outside.
  const std::vector<Case> cases = {
      {"high water past the capacity",
       [&](auto& s) { Put<int32_t>(s, table + offsetof(detail::EntityTable, highWater), 17); }, "entity table"},
      {"negative count", [&](auto& s) { Put<int32_t>(s, table + offsetof(detail::EntityTable, count), -1); },
       "entity table"},
      {"count beside the records", [&](auto& s) { Put<int32_t>(s, table + offsetof(detail::EntityTable, count), 2); },
       "counts"},
      {"free head past the high water",
       [&](auto& s) { Put<int32_t>(s, table + offsetof(detail::EntityTable, freeHead), 9); }, "entity table"},
      {"free list looping",
       [&](auto& s) { Put<int32_t>(s, records + 3 * record + offsetof(detail::EntityRecord, nextFree), 4); },
       "free list"},
      {"unknown component type",
       [&](auto& s) {
         // Reads the mask of entity 0 and adds one bit to it, so its real components stay valid
         // and the unknown type is the only fault.
         auto mask = Get<ComponentMask>(s, records + offsetof(detail::EntityRecord, mask));
         mask.Set(l.TypeCount());
         Put(s, records + offsetof(detail::EntityRecord, mask), mask);
       },
       "unknown"},
      {"component slot past its store",
       [&](auto& s) { Put<uint16_t>(s, health.slots + 0 * sizeof(uint16_t), 8); }, "outside its store"},
      {"store owner beyond the entities", [&](auto& s) { Put<int32_t>(s, mover.owners + sizeof(int32_t), 40); },
       "owner"},
      {"store count wrong", [&](auto& s) { Put<int32_t>(s, health.header, 5); }, "count"},
      {"player record too long",
       [&](auto& s) {
         // An entry is 8 bytes plus the record size rounded up to a multiple of 8: a size of 5
         // would give 8 + 8 = 16. The length sits at the start of the entry, and player 2 is the
         // one Populated gave a record.
         const size_t stride = 8 + ((l.Config().playerRecordBytes + 7) & ~size_t{7});
         Put<uint32_t>(s, l.records + 2 * stride, l.Config().playerRecordBytes + 1);
       },
       "player record"},
      {"heap block size past the region", [&](auto& s) { Put<uint32_t>(s, firstBlock, 1u << 20); }, "frame heap"},
      {"heap free list off its blocks", [&](auto& s) { Put<uint32_t>(s, heap, 24); }, "frame heap"},
      {"heap counts wrong", [&](auto& s) { Put<uint32_t>(s, heap + 4, 1); }, "frame heap"},
      {"list count past its capacity",
       [&](auto& s) { Put<int32_t>(s, firstBlock + 8 + offsetof(HeapCollection, count), 99); }, "frame heap"},
      {"list elements outside the heap",
       [&](auto& s) { Put<uint32_t>(s, firstBlock + 8 + offsetof(HeapCollection, data), 1u << 30); }, "frame heap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> state = StateOf(source);
    c.spoil(state);
    // Guards the case itself: a write that happened to store the value already there would leave a
    // valid state and test nothing.
    ASSERT_NE(state, StateOf(source));
    Frame target(layout);
    // Makes the target differ from both a new frame and the source, whose tick is 120, so the
    // checksum below would reveal a reset as well as a partial load.
    target.Globals().tick = 5;
    const uint64_t before = target.Checksum();
    std::string why;
    EXPECT_FALSE(target.Restore(state, why));
    // Matching the message shows that the intended check refused the state, not some other one.
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    EXPECT_EQ(target.Checksum(), before);
  }

  // A state one byte short is refused for its size, although the bytes that remain are valid.
  std::vector<uint8_t> state = StateOf(source);
  state.pop_back();
  Frame target(layout);
  std::string why;
  EXPECT_FALSE(target.Restore(state, why));
  EXPECT_NE(why.find("bytes for a layout of"), std::string::npos) << why;
  EXPECT_FALSE(target.Restore({}, why));
}

}  // namespace
}  // namespace sim::test
