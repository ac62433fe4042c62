/*
 * Runs SimulationRunner in an engine stepped by hand and checks the order of callbacks, polls and
 * placements, the number of ticks per frame, and what happens when a poller or a system throws.
 * Recorder, NotingView and the pollers can write to one list, so a single comparison settles the
 * order across all of them. ScriptedDriver takes its due ticks from a list, where the tests with
 * LocalSessionDriver depend on the time passed to Step. A few steps add a tiny amount so that
 * float rounding cannot leave the last tick not yet due.
 */
#include "platform/view/simulation_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/component_types.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"
#include "platform/sim/session/allocation_counter.h"
#include "platform/view/simulation_callbacks.h"
#include "platform/view/test_fixture.h"

namespace view {
namespace {

using Lines = std::vector<std::string>;
using test::kTick;

// Notes every callback it hears as "<tag> <what>".
class Recorder : public SimulationCallbacks {
 public:
  // Must be set before the first callback, because Note dereferences it unchecked.
  std::shared_ptr<Lines> lines;
  std::string tag;

 protected:
  void OnGameStarted(Game&) override { Note("started"); }
  // The count shows that the bodies made by BodySystem::Init, one for each of two slots, exist by
  // the time this is raised.
  void OnSceneLoadDone(Game& g) override { Note("scene load done, bodies " + std::to_string(Bodies(g))); }
  void OnGameResynced(Game&) override { Note("resynced"); }
  void OnGameDestroyed(Game&) override { Note("destroyed"); }
  void OnUpdateView(Game& g) override { Note("update view at tick " + std::to_string(g.Predicted().Tick())); }
  void OnSimulateFinished(Game&, const sim::Frame& f) override { Note("tick " + std::to_string(f.Tick())); }

 private:
  static int Bodies(Game& g) {
    int n = 0;
    // The cast is there to call Filter on the const frame; the loop only counts and changes
    // nothing.
    for ([[maybe_unused]] auto [e, m] : const_cast<sim::Frame&>(g.Predicted()).Filter<test::Mover>()) ++n;
    return n;
  }
  void Note(const std::string& what) { lines->push_back(tag + " " + what); }
};

// A driver that reports a scripted count of due ticks and remembers how it
// was shut down.
class ScriptedDriver : public SessionDriver {
 public:
  explicit ScriptedDriver(std::vector<int32_t> due) : session_(test::Setup()), due_(std::move(due)) {}
  sim::Session& session() override { return session_; }
  uint32_t InputBytes() const override { return sizeof(test::Input); }
  void SetLocalInput(int32_t slot, std::span<const uint8_t> input) override { session_.SetInput(slot, input); }
  sim::CommandResult SendEncodedCommand(int32_t slot, std::span<const uint8_t> wire) override {
    return session_.SendEncodedCommand(slot, wire);
  }
  bool SetPlayerRecord(int32_t slot, std::span<const uint8_t> record) override {
    return session_.SetPlayerRecord(slot, record);
  }
  // Each call uses up one entry, and past the end of the list no tick is due. The elapsed time is
  // ignored and the fraction stays 0.
  TickBudget TicksDue(float) override { return {next_ < due_.size() ? due_[next_++] : 0, 0}; }
  bool Tick() override { return session_.Tick(); }
  void Shutdown(bool immediate) override {
    shutdownFlags->push_back(immediate);
    session_.Destroy();
  }
  // Shared because the runner owns the driver and frees it on shutdown; a test copies this pointer
  // before Start and reads the flags afterwards.
  std::shared_ptr<std::vector<bool>> shutdownFlags = std::make_shared<std::vector<bool>>();

 private:
  sim::LocalSession session_;
  std::vector<int32_t> due_;
  size_t next_ = 0;
};

// A view that notes each placement.
class NotingView : public EntityView {
 public:
  // Static because the views are created from a template by type name, which leaves a test no
  // chance to hand each one its list. While null, placements go unrecorded.
  static inline Lines* lines = nullptr;
  void ApplyTransform(const Pose& interpolated, const Pose& raw, const Correction& correction) override {
    if (lines != nullptr) lines->push_back("placed " + name());
    EntityView::ApplyTransform(interpolated, raw, correction);
  }
};

class RunnerTest : public test::ViewTest {
 protected:
  Recorder* MakeRecorder(const std::string& tag, std::shared_ptr<Lines> lines) {
    auto* r = engine::Object::Create(tag)->AddComponent<Recorder>();
    r->tag = tag;
    r->lines = std::move(lines);
    return r;
  }
};

// The first step covers two ticks, so the poll and tick lines come twice, but the views are placed
// and OnUpdateView raised once, at tick 2. Each placement round gives two lines, one for each
// Mover body.
TEST_F(RunnerTest, CallbacksPollsAndTicksComeInTheFramesOrder) {
  auto lines = std::make_shared<Lines>();
  SimulationRunner* runner = MakeRunner();
  MakeRecorder("ui", lines);
  runner->SetInputPoller(runner, [lines](int32_t slot, std::span<uint8_t> record) {
    for (uint8_t b : record) EXPECT_EQ(b, 0) << "the record is zeroed before each poll";
    record[0] = 16;
    lines->push_back("poll " + std::to_string(slot));
  });
  engine::ComponentTypes::Register<NotingView>("NotingView");
  NotingView::lines = lines.get();
  Write("prefabs/noting", R"({"name": "Noting", "components": [{"type": "NotingView"}]})");
  Write("views/noting", R"({"bindings": [{"component": "Mover", "template": "prefabs/noting"}]})");
  MakeUpdater("views/noting");
  // The mask has a bit for each local slot: 0b01 makes only slot 0 local, so no "poll 1" appears
  // although there are two players.
  runner->Start(std::make_unique<LocalSessionDriver>(test::Setup(), 0b01));
  engine_.Step(2 * kTick + 1e-4f);
  engine_.Step(kTick);
  runner->Shutdown(false);
  // The second call finds no driver and returns, so "ui destroyed" is expected only once.
  runner->Shutdown(false);
  const Lines expected = {
      "ui started", "ui scene load done, bodies 2",
      "poll 0", "ui tick 1", "poll 0", "ui tick 2", "placed Noting", "placed Noting", "ui update view at tick 2",
      "poll 0", "ui tick 3", "placed Noting", "placed Noting", "ui update view at tick 3",
      "ui destroyed",
  };
  EXPECT_EQ(*lines, expected);
  // The list ends with this test, so the static pointer must not keep its address.
  NotingView::lines = nullptr;
  EXPECT_FALSE(runner->Running());
}

// Tick 1 runs before the recorder exists and tick 2 while it is disabled. During tick 3 it is
// enabled but not yet greeted, so there is no "late tick 3"; the greeting comes just before the
// update at tick 3, and from tick 4 on it hears both.
TEST_F(RunnerTest, AComponentEnabledMidGameHearsTheStartOnceBeforeItsFirstUpdate) {
  auto lines = std::make_shared<Lines>();
  SimulationRunner* runner = MakeRunner();
  runner->Start(std::make_unique<LocalSessionDriver>(test::Setup()));
  engine_.Step(kTick);
  Recorder* late = MakeRecorder("late", lines);
  late->SetEnabled(false);
  engine_.Step(kTick);
  EXPECT_TRUE(lines->empty()) << "a disabled component hears nothing";
  late->SetEnabled(true);
  engine_.Step(kTick);
  engine_.Step(kTick);
  const Lines expected = {"late started", "late scene load done, bodies 2", "late update view at tick 3",
                          "late tick 4", "late update view at tick 4"};
  EXPECT_EQ(*lines, expected);
}

TEST_F(RunnerTest, LocalPaceCountsUnscaledTimeAndDropsALongBacklog) {
  SimulationRunner* runner = MakeRunner();
  auto driver = std::make_unique<LocalSessionDriver>(test::Setup());
  // The runner takes the driver over; this pointer stays valid only while the game runs.
  LocalSessionDriver* local = driver.get();
  runner->Start(std::move(driver));
  engine::Time::SetTimeScale(0);
  engine_.Step(kTick + 1e-5f);
  EXPECT_EQ(runner->TicksRun(), 1) << "a paused clock still ticks the match";
  engine::Time::SetTimeScale(1);

  engine_.Step(kTick * 0.5f);
  EXPECT_EQ(runner->TicksRun(), 1);
  EXPECT_NEAR(runner->InterpolationFraction(), 0.5f, 0.01f);

  engine::LogCapture log;
  // One second makes 60 ticks due: 8 run and 52 are dropped, taking the total from 1 to 9. The
  // next long step does the same, giving 17 run and 104 dropped.
  engine_.Step(1.0f);
  EXPECT_EQ(runner->TicksRun(), 9) << "a hitch runs at most 8 ticks";
  EXPECT_EQ(local->DroppedTicks(), 52);
  engine_.Step(1.0f);
  EXPECT_EQ(runner->TicksRun(), 17);
  EXPECT_EQ(local->DroppedTicks(), 104);
  EXPECT_EQ(log.Count("ticks behind"), 1) << "one warning per game";
}

TEST_F(RunnerTest, ADriversLargerCountIsCarriedEightAFrame) {
  SimulationRunner* runner = MakeRunner();
  // The script reports 20 ticks once and none after that. The backlog goes 20, 12, 4, 0, so the
  // fourth frame runs nothing.
  runner->Start(std::make_unique<ScriptedDriver>(std::vector<int32_t>{20}));
  std::vector<int64_t> perFrame;
  for (int i = 0; i < 4; ++i) {
    const int64_t before = runner->TicksRun();
    engine_.Step(kTick);
    perFrame.push_back(runner->TicksRun() - before);
  }
  EXPECT_EQ(perFrame, (std::vector<int64_t>{8, 8, 4, 0}));
}

TEST_F(RunnerTest, ShutdownAllStopsEveryRunnerAndHandsEachTheFlag) {
  for (bool immediate : {true, false}) {
    SimulationRunner* a = MakeRunner("a");
    SimulationRunner* b = MakeRunner("b");
    auto da = std::make_unique<ScriptedDriver>(std::vector<int32_t>{1});
    auto db = std::make_unique<ScriptedDriver>(std::vector<int32_t>{1});
    // Copied before the drivers are moved away, since ShutdownAll frees them.
    auto fa = da->shutdownFlags, fb = db->shutdownFlags;
    a->Start(std::move(da));
    b->Start(std::move(db));
    engine_.Step(kTick);
    // Both runners have a game, and the one that woke first is returned.
    EXPECT_EQ(SimulationRunner::Default(), a);
    SimulationRunner::ShutdownAll(immediate);
    EXPECT_FALSE(a->Running());
    EXPECT_FALSE(b->Running());
    EXPECT_EQ(SimulationRunner::Default(), nullptr);
    // Comparing the whole vector also proves that the driver was shut down exactly once.
    EXPECT_EQ(*fa, std::vector<bool>{immediate});
    EXPECT_EQ(*fb, std::vector<bool>{immediate});
    engine::Destroy(&a->object());
    engine::Destroy(&b->object());
    engine_.Step(kTick);
  }
}

TEST_F(RunnerTest, PollsAllocateNothing) {
  SimulationRunner* runner = MakeRunner();
  runner->SetInputPoller(runner, [](int32_t slot, std::span<uint8_t> record) {
    record[0] = static_cast<uint8_t>(slot + 1);
  });
  runner->Start(std::make_unique<LocalSessionDriver>(test::Setup()));
  // This frame starts the game, and the poll after it runs uncounted, so one-time allocations stay
  // out of the measurement.
  engine_.Step(kTick);
  runner->PollInputs();
  sim::allocations::count = 0;
  {
    sim::allocations::Counting counting;
    for (int i = 0; i < 100; ++i) runner->PollInputs();
  }
  EXPECT_EQ(sim::allocations::count.load(), 0);
}

TEST_F(RunnerTest, APollerThatFailsGivesAZeroedRecordAndOneLogLine) {
  SimulationRunner* runner = MakeRunner();
  auto* owner = engine::Object::Create("input")->AddComponent<Recorder>();
  // Never read here, but the owner is a Recorder and hears the game's callbacks, so it needs a
  // list to write to.
  owner->lines = std::make_shared<Lines>();
  int calls = 0;
  runner->SetInputPoller(owner, [&calls](int32_t, std::span<uint8_t> record) {
    ++calls;
    // Byte 0 is moveX in sixteenths of a unit. Were it kept after the throw, two ticks would move
    // the body to x = 2; slot 0 starts at x = 0 and has to stay there.
    record[0] = 16;  // would move the body a unit
    throw std::runtime_error("touch lost");
  });
  runner->Start(std::make_unique<LocalSessionDriver>(test::Setup(), 0b01));
  engine::LogCapture log;
  engine_.Step(2 * kTick + 1e-4f);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(log.Count("the input poller failed"), 1);
  Game* game = runner->game();
  const sim::EntityRef body = [&] {
    for (auto [e, m] : const_cast<sim::Frame&>(game->Predicted()).Filter<test::Mover>())
      if (m->slot == 0) return e;
    return sim::EntityRef::None();
  }();
  EXPECT_EQ(const_cast<sim::Frame&>(game->Predicted()).Get<sim::Transform2D>(body).position.x, sim::FP{});

  // The third tick still runs, but PollInputs finds the owner gone and drops the poller, so calls
  // stays at 2 while the tick count reaches 3.
  engine::Destroy(&owner->object());
  engine_.Step(kTick);
  EXPECT_EQ(calls, 2) << "a destroyed owner's poller is never called";
  EXPECT_EQ(runner->TicksRun(), 3);
}

TEST_F(RunnerTest, AStoppedSessionStopsTheTickingAndTellsWhy) {
  class Failing : public sim::System {
   public:
    Failing() : System("Failing") {}
    void Update(sim::Frame& f) override {
      // Three ticks are due in the first step. Tick 1 succeeds and tick 2 throws, which ends the
      // loop before it is counted, so TicksRun stays at 1. The second step finds the session
      // stopped, runs nothing and logs nothing more.
      if (f.Tick() == 2) throw std::runtime_error("broken invariant");
    }
  };
  sim::SessionSetup setup = test::Setup();
  setup.systems.push_back(std::make_unique<Failing>());
  SimulationRunner* runner = MakeRunner();
  runner->Start(std::make_unique<LocalSessionDriver>(std::move(setup)));
  engine::LogCapture log;
  engine_.Step(3 * kTick + 1e-4f);
  engine_.Step(3 * kTick);
  EXPECT_EQ(runner->TicksRun(), 1);
  // A stopped session does not end the game: the Game object stays until Shutdown, so its error
  // can still be read.
  ASSERT_NE(runner->game(), nullptr);
  EXPECT_TRUE(runner->game()->Stopped());
  EXPECT_NE(runner->game()->Error().find("broken invariant"), std::string::npos);
  EXPECT_EQ(log.Count("the match stopped"), 1);
}

TEST_F(RunnerTest, GameAnswersForItsSession) {
  SimulationRunner* runner = MakeRunner();
  // Bits 0 and 2 of the mask are set, so slots 0 and 2 of the four are local. No step follows, so
  // these answers must be ready straight after Start.
  runner->Start(std::make_unique<LocalSessionDriver>(test::Setup(4), 0b101));
  Game* game = runner->game();
  EXPECT_EQ(Game::Of(runner->driver()->session()), game);
  EXPECT_EQ(game->LocalPlayers(), (std::vector<int32_t>{0, 2}));
  EXPECT_TRUE(game->PlayerIsLocal(2));
  EXPECT_FALSE(game->PlayerIsLocal(1));
  EXPECT_EQ(game->Error(), "");
  // Frees the Game, so the local pointer must not be used from here on.
  runner->Shutdown(true);
  EXPECT_EQ(runner->game(), nullptr);
}

}  // namespace
}  // namespace view
