// Client animation costs: one frame with 1,000 tweens and 100 animators
// running (the aim is under 2 % of a 60 Hz frame, 333 us), and reading the
// world positions of 10,000 unchanged objects ten deep next to reading their
// local positions (the cached placement should keep it within 2x).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/animation_events.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/tweens.h"

namespace {

using namespace engine;

class Steps : public Component {
 public:
  long heard = 0;
  void Step() { ++heard; }
};

// A controller of one looping state: three tracks on a child, two events.
std::string WriteAnimatorContent() {
  std::string dir = std::filesystem::temp_directory_path().string() + "/turfstorm-anim-bench";
  std::filesystem::create_directories(dir + "/anim/clips");
  std::ofstream(dir + "/anim/clips/walk.json") << R"({"length": 1, "loop": true,
    "tracks": [{"path": "mesh", "property": "localPosition.y", "curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.2}, {"time": 1, "value": 0}]}},
               {"path": "mesh", "property": "localEulerAngles.z", "curve": {"keys": [{"time": 0, "value": -5}, {"time": 1, "value": 5}]}},
               {"path": "mesh", "property": "localScale.y", "curve": {"keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0.9}, {"time": 1, "value": 1}]}}],
    "events": [{"time": 0.25, "handler": "Step"}, {"time": 0.75, "handler": "Step"}]})";
  std::ofstream(dir + "/anim/walker.json") << R"({"parameters": [{"name": "Speed", "type": "float"}],
    "states": [{"name": "walk", "clip": "anim/clips/walk"}]})";
  return dir;
}

void BM_Frame1000Tweens100Animators(benchmark::State& state) {
  Resources::SetRoot(WriteAnimatorContent());
  AnimationEvents::Register<Steps>("Step", &Steps::Step);
  Engine engine(EngineOptions{AudioOutput::Null});
  for (int i = 0; i < 1000; ++i) {
    Object* o = Object::Create("tweened");
    Tweens::LocalMove(o, {1, 2, 3}, 0.5f + 0.001f * i).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
  for (int i = 0; i < 100; ++i) {
    Object* o = Object::Create("walker");
    Object::Create("mesh", o);
    o->AddComponent<Steps>();
    auto* animator = o->AddComponent<Animator>();
    if (!animator->SetController("anim/walker").ok()) state.SkipWithError("the bench's controller did not load");
    animator->Play("walk", 0, 0.01f * i);
  }
  for (auto _ : state) engine.Step(1.0f / 60);
  state.counters["tweens"] = Tweens::Count();
  Resources::SetRoot("");
}
BENCHMARK(BM_Frame1000Tweens100Animators)->Unit(benchmark::kMicrosecond);

// 1,000 chains of ten objects, each turned and moved a little from its parent.
std::vector<Object*> TenDeep() {
  std::vector<Object*> all;
  for (int chain = 0; chain < 1000; ++chain) {
    Object* parent = nullptr;
    for (int depth = 0; depth < 10; ++depth) {
      Object* o = Object::Create("link", parent);
      o->SetLocalPosition({0.1f * depth, 1, 0});
      o->SetLocalRotation(Quaternion::Euler(0, 10, 0));
      all.push_back(o);
      parent = o;
    }
  }
  return all;
}

// Argument 0: local positions; 1: world positions.
void BM_Read10000Positions(benchmark::State& state) {
  Engine engine(EngineOptions{AudioOutput::Null});
  std::vector<Object*> all = TenDeep();
  bool world = state.range(0) == 1;
  for (Object* o : all) benchmark::DoNotOptimize(o->position());  // the first read fills the cache
  for (auto _ : state) {
    if (world) {
      for (Object* o : all) {
        Vector3 p = o->position();
        benchmark::DoNotOptimize(p);
      }
    } else {
      for (Object* o : all) {
        Vector3 p = o->localPosition();
        benchmark::DoNotOptimize(p);
      }
    }
  }
}
BENCHMARK(BM_Read10000Positions)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
