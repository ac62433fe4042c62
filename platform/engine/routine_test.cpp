/*
 * Drives routines through a test engine in steps of 0.25 s and checks on which frame they go on,
 * in what order, and how they end. The small coroutines here write to shared vectors, strings or
 * flags, and the tests compare what was written after a number of frames. That output is held by
 * shared_ptr and passed by value, because a suspended frame can outlive the loop pass or block
 * that started it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

class Host : public Component {};

class RoutineTest : public testing::EngineTest {
 protected:
  Host* MakeHost(const char* name = "host") { return Object::Create(name)->AddComponent<Host>(); }
  // 0.25 is exact in binary, so sums of steps such as 0.25 + 0.25 = 0.5 carry no rounding.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(0.25f);
  }
};


// kind picks the wait and matches the numbers in the table of the test below; any value outside 0
// to 2 means a WaitUntil that is already true.
Routine WaitThenNote(std::shared_ptr<std::vector<long>> resumed, int kind, float seconds) {
  switch (kind) {
    case 0: co_await NextFrame{}; break;
    case 1: co_await WaitForSeconds{seconds}; break;
    case 2: co_await WaitForSecondsRealtime{seconds}; break;
    default: co_await WaitUntil{[] { return true; }}; break;
  }
  resumed->push_back(Time::frameCount());
}

TEST_F(RoutineTest, WaitsResumeOnTheFrameTheirTimeIsReachedAndNeverTheSameFrame) {
  struct Row {
    const char* wait;
    int kind;
    float seconds;
    float time_scale;
    long frame;  // -1: not within 8 frames
  } rows[] = {
      {"next frame", 0, 0, 1, 1},
      {"WaitUntil already true", 3, 0, 1, 1},
      {"WaitForSeconds(0)", 1, 0, 1, 1},
      {"WaitForSeconds(-1)", 1, -1, 1, 1},
      {"WaitForSeconds(0.5)", 1, 0.5f, 1, 2},
      {"WaitForSeconds(0.6)", 1, 0.6f, 1, 3},
      {"WaitForSeconds(0.5) at half speed", 1, 0.5f, 0.5f, 4},
      {"WaitForSeconds(0.5) with time stopped", 1, 0.5f, 0, -1},
      {"WaitForSecondsRealtime(0.5) with time stopped", 2, 0.5f, 0, 2},
  };
  // Expected frames follow from the step: 0.6 s is passed at 0.75, on frame 3; at half speed a
  // frame adds 0.125, so 0.5 s takes 4.
  for (const Row& row : rows) {
    Time::SetTimeScale(row.time_scale);
    long start = Time::frameCount();
    auto resumed = std::make_shared<std::vector<long>>();
    MakeHost()->StartCoroutine(WaitThenNote(resumed, row.kind, row.seconds));
    Frames(8);
    // The frame count runs on from row to row, hence the difference from start.
    long got = resumed->empty() ? -1 : resumed->front() - start;
    EXPECT_EQ(got, row.frame) << row.wait;
  }
}

// With steps 0 the body is still a coroutine but ends without suspending, so its handle is done as
// soon as StartCoroutine returns.
Routine Steps(std::shared_ptr<std::vector<std::string>> log, std::string id, int steps) {
  for (int i = 0; i < steps; ++i) {
    log->push_back(id + std::to_string(i));
    co_await NextFrame{};
  }
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndRoutinesResumeInStartOrder) {
  auto log = std::make_shared<std::vector<std::string>>();
  Host* host = MakeHost();
  host->StartCoroutine(Steps(log, "a", 3));
  EXPECT_EQ(*log, (std::vector<std::string>{"a0"}));
  host->StartCoroutine(Steps(log, "b", 3));
  MakeHost("other")->StartCoroutine(Steps(log, "c", 3));
  Frames(3);
  // c runs on another host yet takes its turn by start order, so the order holds across hosts.
  EXPECT_EQ(*log, (std::vector<std::string>{"a0", "b0", "c0", "a1", "b1", "c1", "a2", "b2", "c2"}));

  Coroutine done = host->StartCoroutine(Steps(log, "d", 0));
  EXPECT_TRUE(done);
  EXPECT_TRUE(done.IsDone());
  host->StopCoroutine(done);         // finished: nothing
  host->StopCoroutine(Coroutine());  // never started: nothing
}

// The stop is asked for in the routine's own step, directly or by code it
// calls; the rest of that step runs, no further step does.
Routine StopsItself(Host* host, Coroutine* self, std::shared_ptr<std::vector<std::string>> log, bool through_helper) {
  log->push_back("one");
  // This wait lets StartCoroutine return and the test store the handle; during the first step
  // *self is still empty, and stopping it would do nothing.
  co_await NextFrame{};
  if (through_helper) {
    auto helper = [host] { host->StopAllCoroutines(); };
    helper();
  } else {
    host->StopCoroutine(*self);
  }
  log->push_back("rest of two");
  co_await NextFrame{};
  log->push_back("three");
}

TEST_F(RoutineTest, AStopFromInsideTakesEffectAtTheNextSuspension) {
  for (bool through_helper : {false, true}) {
    auto log = std::make_shared<std::vector<std::string>>();
    Host* host = MakeHost();
    Coroutine self;
    self = host->StartCoroutine(StopsItself(host, &self, log, through_helper));
    Frames(4);
    EXPECT_EQ(*log, (std::vector<std::string>{"one", "rest of two"})) << through_helper;
    EXPECT_TRUE(self.IsDone());
  }
}

// Marks its flag when the routine's frame (and its locals) go away.
struct FrameGuard {
  std::shared_ptr<bool> gone;
  ~FrameGuard() { *gone = true; }
};

// The guard lives in the coroutine frame, so gone turns true when that frame is destroyed, whether
// or not the wait ended.
Routine LongWait(std::shared_ptr<bool> resumed, std::shared_ptr<bool> gone) {
  FrameGuard guard{std::move(gone)};
  co_await WaitForSeconds{1};
  *resumed = true;
}

TEST_F(RoutineTest, ARoutineWhoseHostDiesOrSleepsMidWaitNeverResumes) {
  for (const char* ending : {"destroy host object", "destroy host component", "deactivate host"}) {
    auto resumed = std::make_shared<bool>(false);
    auto gone = std::make_shared<bool>(false);
    Host* host = MakeHost();
    Coroutine handle = host->StartCoroutine(LongWait(resumed, gone));
    Frames(1);
    std::string e = ending;
    if (e == "destroy host object") {
      Destroy(&host->object());
    } else if (e == "destroy host component") {
      Destroy(host);
    } else {
      host->object().SetActive(false);
    }
    Frames(1);
    // One frame after the ending, the coroutine frame must already be freed, not merely left
    // suspended.
    EXPECT_TRUE(*gone) << ending;
    if (e == "deactivate host") host->object().SetActive(true);
    // Eight frames are 2 s, past the 1 s wait, so a routine still alive would have resumed by now.
    // Reactivating the host must not bring it back either.
    Frames(8);
    EXPECT_FALSE(*resumed) << ending;
    EXPECT_TRUE(handle.IsDone()) << ending;
  }
}

Routine Inner(std::shared_ptr<std::vector<std::string>> log) {
  log->push_back("inner start");
  co_await WaitForSeconds{0.5f};
  log->push_back("inner end " + std::to_string(Time::frameCount()));
}

Routine Outer(std::shared_ptr<std::vector<std::string>> log) {
  // Awaiting a Routine starts it on the same host, and its first step runs before this one
  // suspends.
  co_await Inner(log);
  log->push_back("outer after inner " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, ARoutineCanWaitForAnotherOne) {
  auto log = std::make_shared<std::vector<std::string>>();
  Host* host = MakeHost();
  host->StartCoroutine(Outer(log));
  Frames(4);
  // Start order holds: the outer routine's turn in frame 2 comes before the
  // inner one ends, so it goes on in frame 3.
  EXPECT_EQ(*log, (std::vector<std::string>{"inner start", "inner end 2", "outer after inner 3"}));

  // Waiting for a routine that is already over still lasts until the next frame.
  log->clear();
  // Finishes inside StartCoroutine, so the next routine waits on a handle that is already done.
  Coroutine finished = host->StartCoroutine(Steps(log, "x", 0));
  long start = Time::frameCount();
  host->StartCoroutine([finished, log, start]() -> Routine {
    co_await finished;
    log->push_back("waited " + std::to_string(Time::frameCount() - start));
  });
  Frames(2);
  EXPECT_EQ(*log, (std::vector<std::string>{"waited 1"}));
}

TEST_F(RoutineTest, ALambdaRoutineKeepsItsCaptures) {
  Host* host = MakeHost();
  auto out = std::make_shared<std::string>();
  {
    std::string word = "captured";
    // The call passes the lambda itself, not its result, so the scheduler can keep the closure.
    // word goes out of scope before the coroutine reads its copy.
    host->StartCoroutine([word, out]() -> Routine {
      co_await NextFrame{};
      *out = word;  // the lambda is gone from this scope; its copy lives with the routine
    });
  }
  Frames(1);
  EXPECT_EQ(*out, "captured");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLoggedWithItsHost) {
  LogCapture log;
  Host* host = MakeHost("juggler");
  Coroutine handle = host->StartCoroutine([]() -> Routine {
    co_await NextFrame{};
    // Thrown on the second step, so it surfaces during a frame and not inside StartCoroutine.
    throw std::runtime_error("dropped the ball");
  });
  Frames(2);
  EXPECT_TRUE(handle.IsDone());
  EXPECT_TRUE(log.Contains("[Engine] Exception in a routine of juggler (Host): dropped the ball"));

  // An inactive host starts nothing.
  host->object().SetActive(false);
  // The refused start gives an empty handle, which converts to false.
  EXPECT_FALSE(host->StartCoroutine(Steps(std::make_shared<std::vector<std::string>>(), "z", 1)));
}

}  // namespace
}  // namespace engine
