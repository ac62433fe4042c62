// Frame costs: copy next to a plain memcpy of the same bytes, the checksum,
// and a filter over 64 entities with two components. The frame is shaped like
// a 3v3 match: 64 entities, a large per-character component, the platform's
// transforms and colliders, an 8 KB heap.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/transform.h"

namespace {

using namespace sim;

// MatchLayout registers the two bench components and builds one layout that every benchmark
// shares, and Populate fills a fresh frame from it with fixed contents. Frames and buffers are set
// up before the timed loops, so only the copy, checksum or filter itself is measured. The copy and
// the memcpy report their byte counts next to the rate, which lets the two be compared per byte.
struct BenchVelocity {
  FPVector3 velocity;
};
// Stands in for a large character component; targets refers to a list that Populate allocates from
// the frame.
struct BenchCharacter {
  int32_t flags[8];
  FP values[16];
  FPVector2 vectors[4];
  FrameListRef<EntityRef> targets;
  int32_t unused;
};

std::shared_ptr<const FrameLayout> MatchLayout() {
  static const std::shared_ptr<const FrameLayout> layout = [] {
    ComponentRegistry registry;
    registry.Register<BenchVelocity>("BenchVelocity");
    registry.Register<BenchCharacter>("BenchCharacter");
    FrameConfig config;
    config.entityCapacity = 64;
    config.heapBytes = 8192;
    config.inputBytes = 28;
    config.gameGlobalsBytes = 16;
    // Populate uses the BenchVelocity and BenchCharacter room in full and half of the vertical
    // transforms, and adds no collider.
    config.Capacity<Transform2D>(64)
        .Capacity<Transform2DVertical>(64)
        .Capacity<PhysicsCollider2D>(32)
        .Capacity<BenchVelocity>(64)
        .Capacity<BenchCharacter>(8);
    return FrameLayout::Create(registry, config);
  }();
  return layout;
}

void Populate(Frame& f) {
  for (int i = 0; i < 64; ++i) {
    const EntityRef e = f.Create();
    // Values follow from the index alone, so every run gets the same frame: entity 5 sits at (5,
    // -5) with a raw velocity of (15, 0, 5).
    f.Add<Transform2D>(e, {{FP::FromInt(i), FP::FromInt(-i)}, FP::FromRaw(i)});
    f.Add<BenchVelocity>(e, {{FP::FromRaw(i * 3), fp::Zero, FP::FromRaw(i)}});
    if (i < 32) f.Add<Transform2DVertical>(e);
    // The limit of 8 matches the capacity given to BenchCharacter in MatchLayout; raise both
    // together.
    if (i < 8) f.Add<BenchCharacter>(e)->targets = f.AllocateList<EntityRef>(6);
  }
}

void BM_Frame_Copy(benchmark::State& state) {
  Frame source(MatchLayout());
  Populate(source);
  // One target is reused for all iterations, which keeps its allocation out of the timing.
  Frame target(MatchLayout());
  for (auto _ : state) {
    target.CopyFrom(source);
    benchmark::DoNotOptimize(target.StateData());
    // Makes the compiler treat the copied memory as read, so the writes can't be optimized away.
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = source.StateBytes();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * source.StateBytes());
}
BENCHMARK(BM_Frame_Copy);

void BM_Memcpy_FrameBytes(benchmark::State& state) {
  const size_t bytes = MatchLayout()->TotalBytes();
  // Constructing the vectors writes both buffers, so their pages are already touched when timing
  // starts.
  std::vector<uint64_t> source(bytes / 8, 7), target(bytes / 8);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), bytes);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Memcpy_FrameBytes);

void BM_Frame_Checksum(benchmark::State& state) {
  Frame frame(MatchLayout());
  Populate(frame);
  for (auto _ : state) benchmark::DoNotOptimize(frame.Checksum());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * frame.StateBytes());
}
BENCHMARK(BM_Frame_Checksum);

void BM_Frame_Iterate64(benchmark::State& state) {
  Frame frame(MatchLayout());
  Populate(frame);
  for (auto _ : state) {
    // The filter visits entities that have both components, which here is all 64, matching the
    // item count below.
    for (auto [e, transform, velocity] : frame.Filter<Transform2D, BenchVelocity>()) {
      transform->position.x += velocity->velocity.x;
      // The ground plane's y takes the velocity's z; Populate leaves the velocity's own y at zero.
      // Positions carry over between iterations, so entity 10 moves on by 30 raw in x each time.
      transform->position.y += velocity->velocity.z;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 64);
}
BENCHMARK(BM_Frame_Iterate64);

}  // namespace
