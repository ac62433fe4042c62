/*
 * Drives the engine frame by frame and checks what runs in which order and on which clock. The
 * ordering test collects names from phase hooks and components in one shared list and compares it
 * after a single Step. The others read Time after manual Steps or a real Run, or let coroutines
 * record the frame in which their delay ended.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/cancellation.h"
#include "platform/engine/object.h"
#include "platform/engine/task.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

template <int Order>
class Ordered : public Component {
 public:
  // Components with a lower value run earlier within a phase; the ordering test creates them the
  // other way round to prove it.
  static constexpr int kExecutionOrder = Order;
  // Must be set before the first Step, since the hooks dereference it unchecked. Start waits for
  // that Step, so assigning right after AddComponent is early enough.
  std::shared_ptr<Lines> lines;

 protected:
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }

 private:
  void Note(const char* hook) { lines->push_back(std::string(hook) + " " + std::to_string(Order)); }
};

// Declares no execution order and is expected to rank as 0: after -10, and before the order 0
// component created later.
class Plain : public Component {
 public:
  std::shared_ptr<Lines> lines;

 protected:
  void Update() override { lines->push_back("Update plain"); }
  void LateUpdate() override { lines->push_back("LateUpdate plain"); }
};

class FramePhaseTest : public testing::EngineTest {};

TEST_F(FramePhaseTest, HooksAndComponentsRunInTheFramesOrder) {
  auto lines = std::make_shared<Lines>();
  // The returned closure copies the shared pointer, so the list outlives the test body for hooks
  // still registered with the fixture's engine.
  auto note = [&](std::string what) { return [lines, what] { lines->push_back(what); }; };
  using P = FramePhase;
  const std::pair<P, const char*> phases[] = {
      {P::EndOfFrame, "EndOfFrame"}, {P::Audio, "Audio"},   {P::AfterRender, "AfterRender"},
      {P::Render, "Render"},         {P::Layout, "Layout"}, {P::Animators, "Animators"},
      {P::Tweens, "Tweens"},         {P::Routines, "Routines"}, {P::Simulation, "Simulation"},
      {P::Input, "Input"},           {P::Time, "Time"},
  };
  // The table runs backwards through the frame, so registration order alone can't produce the
  // expected list.
  for (auto [phase, name] : phases) engine_.AddPhaseHook(phase, note(name));
  engine_.AddPhaseHook(P::LateUpdate, note("LateUpdate hook 5"), 5);
  engine_.AddPhaseHook(P::LateUpdate, note("LateUpdate hook -5"), -5);
  engine_.AddPhaseHook(P::Update, note("Update hook"));
  int removed = engine_.AddPhaseHook(P::Update, note("removed"));
  engine_.RemovePhaseHook(removed);

  Object::Create("plain")->AddComponent<Plain>()->lines = lines;
  Object::Create("late")->AddComponent<Ordered<0>>()->lines = lines;
  Object::Create("early")->AddComponent<Ordered<-10>>()->lines = lines;

  engine_.Step(0.1f);
  // A hook's order places it around the phase's components as a group: hook -5 precedes even the
  // component of order -10, and a hook with the default order follows them all.
  EXPECT_EQ(*lines, (Lines{"Time", "Input", "Start -10", "Start 0", "Update -10", "Update plain", "Update 0",
                           "Update hook", "Simulation", "Routines", "Tweens", "Animators", "LateUpdate hook -5",
                           "LateUpdate -10", "LateUpdate plain", "LateUpdate 0", "LateUpdate hook 5", "Layout",
                           "Render", "AfterRender", "Audio", "EndOfFrame"}));
}

TEST_F(FramePhaseTest, RealtimeFollowsTheManualClockUnderStep) {
  engine_.Step(0.25f);
  engine_.Step(0.5f);
  Time::SetTimeScale(0);
  engine_.Step(0.25f);
  // Real time sums every step, 0.25 + 0.5 + 0.25; scaled time misses the last one. These steps are
  // exact in binary.
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.0);
  EXPECT_DOUBLE_EQ(Time::time(), 0.75);
}

// Notes the real clock in each Update and stops the run after a few frames.
class ClockWatcher : public Component {
 public:
  std::vector<double> seen;

 protected:
  void Update() override {
    seen.push_back(Time::realtimeSinceStartup());
    // Quitting at exactly four lets the size check below also catch an Update that runs after the
    // quit.
    if (seen.size() == 4) Engine::Current()->Quit();
  }
};

TEST_F(FramePhaseTest, RealtimeFollowsTheMonotonicClockUnderRun) {
  engine_.Step(2.0f);  // the manual clock first: the real one goes on from there
  auto* watcher = Object::Create("watcher")->AddComponent<ClockWatcher>();
  engine_.Run();
  ASSERT_EQ(watcher->seen.size(), 4u);
  EXPECT_GE(watcher->seen.front(), 2.0);
  for (std::size_t i = 1; i < watcher->seen.size(); ++i) EXPECT_GT(watcher->seen[i], watcher->seen[i - 1]);
  double start = Time::realtimeSinceStartup();
  EXPECT_GE(start, 2.0);  // back on the manual clock after the run
}

// A frame of -1 means the coroutine has not resumed yet.
struct Outcome {
  long frame = -1;
  std::string error;
};

Task<void> WaitAndNote(float seconds, CancellationToken token, std::shared_ptr<Outcome> out) {
  Result<void> waited = co_await Delay(seconds, token);
  out->frame = Time::frameCount();
  out->error = waited.ok() ? "" : waited.error().message;
}

TEST_F(FramePhaseTest, ACancelledDelayResumesInTheNextFrameAsCancelled) {
  CancellationSource source;
  auto cancelled = std::make_shared<Outcome>();
  auto kept = std::make_shared<Outcome>();
  Task<void> a = WaitAndNote(1.0f, source.Token(), cancelled);
  Task<void> b = WaitAndNote(1.0f, {}, kept);
  Time::SetTimeScale(0);  // delays count unscaled time
  for (int i = 0; i < 3; ++i) engine_.Step(0.1f);
  source.Cancel();  // at 0.3 s
  engine_.Step(0.1f);
  EXPECT_EQ(cancelled->frame, 4);
  EXPECT_EQ(cancelled->error, "cancelled");
  EXPECT_EQ(kept->frame, -1);
  for (int i = 0; i < 7; ++i) engine_.Step(0.1f);
  // Ten steps of 0.1 s reach the 1 s delay in frame 10, though eleven have run by now.
  EXPECT_EQ(kept->frame, 10);
  EXPECT_EQ(kept->error, "");

  auto ms = std::make_shared<Outcome>();
  // The pointer is a parameter, not a capture: parameters are copied into the coroutine's frame,
  // while the temporary lambda is gone after this statement.
  Task<void> c = [](std::shared_ptr<Outcome> out) -> Task<void> {
    co_await DelayMs(250);
    out->frame = Time::frameCount();
  }(ms);
  engine_.Step(0.1f);
  engine_.Step(0.1f);
  EXPECT_EQ(ms->frame, -1);
  engine_.Step(0.1f);
  // Started after frame 11, 250 ms is still short at 0.2 s in frame 13 and passed at 0.3 s in
  // frame 14.
  EXPECT_EQ(ms->frame, 14);
}

}  // namespace
}  // namespace engine
