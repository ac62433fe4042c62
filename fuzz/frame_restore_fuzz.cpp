// Fuzzes Frame::Restore, which loads a snapshot's bytes from another device.
// The input is laid over the state of a populated frame of the frame tests'
// layout: its first four bytes name where, the rest is XORed in there (a
// whole random state would almost never have the right size; an input of
// exactly the state's size is taken as the state itself).
//
// Properties:
//  - a refused state says why and leaves the frame as it was;
//  - an accepted state is the frame's, byte for byte;
//  - on an accepted state every frame operation either works or raises
//    SimError, never touching memory outside the block: dumps, lookups,
//    component adds and removes, heap lists, entity creation and EndTick.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/sim/frame.h"
#include "platform/sim/frame_test_fixture.h"

namespace {

using namespace sim;
using namespace sim::test;

const std::shared_ptr<const FrameLayout>& Layout() {
  static const std::shared_ptr<const FrameLayout> layout = MakeLayout();
  return layout;
}

Frame Populated() {
  Frame f(Layout());
  f.Globals().tick = 30;
  const EntityRef a = f.Create();
  const EntityRef b = f.Create();
  const EntityRef c = f.Create();
  f.Add<Health>(a, {10, 1});
  f.Add<Mover>(c, {});
  f.Add<Match>(b, {1, 2});
  Squad* squad = f.Add<Squad>(a);
  squad->members = f.AllocateList<EntityRef>(3);
  f.List(squad->members).Add(b);
  f.Destroy(f.Create());
  f.EndTick();
  const uint8_t record[] = {7, 7, 7};
  f.SetPlayerRecord(0, record);
  return f;
}

const std::vector<uint8_t>& Base() {
  static const std::vector<uint8_t> base = [] {
    const Frame f = Populated();
    return std::vector<uint8_t>(f.StateData(), f.StateData() + f.StateBytes());
  }();
  return base;
}

void Exercise(Frame& f) {
  (void)f.Dump();
  for (int32_t i = 0; i < Layout()->Config().entityCapacity; ++i) {
    const EntityRef e = f.EntityAt(i);
    try {
      if (Squad* s = f.TryGet<Squad>(e); s != nullptr && s->members.IsAllocated()) {
        FrameList<EntityRef> list = f.List(s->members);
        for (int32_t k = 0; k < list.Count(); ++k) (void)f.Exists(list[k]);
        list.Add(e);
      }
      f.Set<Health>(e, {1, 1});
      f.Remove<Mover>(e);
    } catch (const SimError&) {
    }
  }
  try {
    f.Add<Mover>(f.Create());
    f.AllocateList<int32_t>(8);
    f.TryGetSingleton<Match>();
  } catch (const SimError&) {
  }
  try {
    for (int32_t i = 0; i < Layout()->Config().entityCapacity; ++i) f.Destroy(f.EntityAt(i));
    f.EndTick();
  } catch (const SimError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> state = Base();
  if (size == state.size()) {
    std::memcpy(state.data(), data, size);
  } else if (size >= 4) {
    uint32_t at = 0;
    std::memcpy(&at, data, 4);
    at %= static_cast<uint32_t>(state.size());
    for (size_t i = 4; i < size && at + (i - 4) < state.size(); ++i) state[at + (i - 4)] ^= data[i];
  } else {
    state.resize(size);
  }

  SquadCallbackLog().clear();
  Frame f(Layout());
  f.Globals().tick = 99;
  const uint64_t before = f.Checksum();
  std::string why;
  if (!f.Restore(state, why)) {
    fuzz::Check(!why.empty(), "a refused state says why");
    fuzz::Check(f.Checksum() == before, "a refused state leaves the frame as it was");
    return 0;
  }
  fuzz::Check(f.StateBytes() == state.size() && std::memcmp(f.StateData(), state.data(), state.size()) == 0,
              "an accepted state is the frame's");
  Exercise(f);
  return 0;
}

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  auto over = [](uint32_t at, std::vector<uint8_t> bits) {
    std::vector<uint8_t> seed(4);
    std::memcpy(seed.data(), &at, 4);
    seed.insert(seed.end(), bits.begin(), bits.end());
    return seed;
  };
  const FrameLayout& l = *Layout();
  return {
      {"seed-whole-state", Base()},
      {"seed-unchanged", over(0, {})},
      {"hostile-entity-table", over(l.entityTable, {0xFF, 0, 0, 0, 0x40})},
      {"hostile-records", over(l.entities, {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF})},
      {"hostile-stores", over(l.Store(ComponentIdOf<Health>()).owners, {0x30, 0, 0, 0})},
      {"hostile-heap-header", over(l.heap, {0x08, 0, 0, 0, 0xFF})},
      {"hostile-heap-collection", over(l.heap + 24, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F})},
      {"hostile-short", {1, 2}},
  };
}
