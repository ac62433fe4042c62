/*
 * Checks how tasks complete, fail and resume by stepping the engine a counted number of frames.
 * Small coroutines write what they see into shared state or pass results on, and the tests then
 * compare values, errors, threads and frame numbers. Owners, sources and tokens are dropped or
 * cancelled between steps to end tasks in different ways.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/task.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

class Owner : public Component {};

class TaskTest : public testing::EngineTest {
 protected:
  void Frames(int n) {
    // 0.25 is exact in binary, so two frames add up to exactly the 0.5 s used by DelayThenMark.
    for (int i = 0; i < n; ++i) engine_.Step(0.25f);
  }
};

struct Seen {
  std::thread::id thread;
  // Stays -1 until a continuation runs, as frame counts are never negative.
  long frame = -1;
  std::string value;
};

// The parameters are taken by value so that they live in the coroutine's frame; the part after
// co_await runs long after the call has returned.
Task<void> AwaitAndNote(Task<int> task, std::shared_ptr<Seen> seen) {
  Result<int> r = co_await task;
  seen->thread = std::this_thread::get_id();
  seen->frame = Time::frameCount();
  seen->value = r.ok() ? std::to_string(r.value()) : r.error().message;
}

TEST_F(TaskTest, ATaskCompletedOnAnotherThreadContinuesOnTheMainThreadNextFrame) {
  TaskSource<int> source;
  auto awaited = std::make_shared<Seen>();
  auto then = std::make_shared<Seen>();
  Task<void> waiter = AwaitAndNote(source.task(), awaited);
  source.task().Then([then](const Result<int>& r) {
    then->thread = std::this_thread::get_id();
    then->frame = Time::frameCount();
    then->value = std::to_string(r.value());
  });
  Frames(2);
  EXPECT_EQ(awaited->frame, -1);

  std::thread worker([source] { source.SetResult(42); });
  worker.join();
  // The worker is joined, so the result is already set; only the resumption is still waiting in
  // the main-thread queue.
  EXPECT_EQ(awaited->frame, -1);  // nothing ran on the worker
  Frames(1);
  for (const Seen* seen : {awaited.get(), then.get()}) {
    EXPECT_EQ(seen->thread, std::this_thread::get_id());
    // Two frames ran before the result arrived, so both continuations fall in the third.
    EXPECT_EQ(seen->frame, 3);
    EXPECT_EQ(seen->value, "42");
  }
  EXPECT_TRUE(waiter.IsCompleted());
  EXPECT_TRUE(waiter.result().ok());
}

Task<void> DelayThenMark(std::shared_ptr<long> frame) {
  co_await Delay(0.5f);
  *frame = Time::frameCount();
}

TEST_F(TaskTest, ATaskBoundToADestroyedComponentNeverContinues) {
  Owner* owner = Object::Create("owner")->AddComponent<Owner>();
  TaskSource<int> source;
  bool then_ran = false;
  source.task().Then(owner, [&](const Result<int>&) { then_ran = true; });
  auto marked = std::make_shared<long>(-1);
  Task<void> bound = DelayThenMark(marked);
  bound.BindTo(owner);

  Destroy(&owner->object());
  Frames(1);
  source.SetResult(1);
  // Four more frames make 1 s, well past the 0.5 s delay, so the bound task has reached its
  // resumption and been dropped there.
  Frames(4);
  EXPECT_FALSE(then_ran);
  EXPECT_EQ(*marked, -1);
  // Destroying the dropped frame runs the promise's destructor, which completes the task with a
  // Cancelled error.
  ASSERT_TRUE(bound.IsCompleted());  // its own awaiters hear that it ended
  EXPECT_FALSE(bound.result().ok());
}

TEST_F(TaskTest, DelayCountsUnscaledTime) {
  Time::SetTimeScale(0);
  auto marked = std::make_shared<long>(-1);
  Task<void> task = DelayThenMark(marked);
  Frames(3);
  EXPECT_EQ(*marked, 2);  // 0.5 s of real time at 0.25 s a frame
}

Task<std::string> Fetch(Task<int> number) {
  Result<int> n = co_await number;
  if (!n.ok()) co_return Error{"fetch: " + n.error().message};
  co_return "got " + std::to_string(n.value());
}

Task<int> Explodes() {
  // Even a delay of 0 suspends, so the exception is thrown in a later frame and not inside the
  // call that starts the task.
  co_await Delay(0);
  throw std::runtime_error("kaboom");
}

TEST_F(TaskTest, ResultsErrorsAndExceptionsTravelThroughAwaits) {
  // A finished task is awaited without waiting for a frame.
  Task<std::string> quick = Fetch(Task<int>::FromResult(7));
  ASSERT_TRUE(quick.IsCompleted());
  EXPECT_EQ(quick.result().value(), "got 7");

  std::optional<TaskSource<int>> abandoned(std::in_place);
  Task<std::string> orphan = Fetch(abandoned->task());
  abandoned.reset();  // every source gone without a result
  LogCapture log;
  Task<std::string> failing = Fetch(Explodes());
  // One frame is not enough for the failing chain: Explodes ends during a drain, and the
  // resumption of Fetch that it posts runs in the frame after.
  Frames(3);
  ASSERT_TRUE(orphan.IsCompleted());
  EXPECT_EQ(orphan.result().error().message, "fetch: task was abandoned");
  ASSERT_TRUE(failing.IsCompleted());
  EXPECT_EQ(failing.result().error().message, "fetch: exception: kaboom");
  EXPECT_TRUE(log.Contains("[Engine] Exception in a task: kaboom"));
}

Task<int> Relay(Task<int> inner) {
  Result<int> r = co_await inner;
  // Hands on the whole Error with its kind, status and code, whereas Fetch builds a new one from
  // the message alone.
  if (!r.ok()) co_return r.error();
  co_return r.value();
}

TEST_F(TaskTest, EachWayATaskFailsHasItsKind) {
  EXPECT_EQ(Error{"plain"}.kind, ErrorKind::Failed);
  EXPECT_EQ(Error{"plain"}.status, 0);
  EXPECT_EQ(Error{"plain"}.code, "");

  CancellationSource cancel;
  // The frames below add up to 1 s, so this 5 s delay can end only through its token.
  Task<void> cancelledDelay = Delay(5, cancel.Token());
  Owner* owner = Object::Create("owner")->AddComponent<Owner>();
  Task<void> bound = DelayThenMark(std::make_shared<long>(-1));
  bound.BindTo(owner);
  std::optional<TaskSource<int>> abandoned(std::in_place);
  Task<int> orphan = Relay(abandoned->task());
  TaskSource<int> refusing;
  Task<int> refused = Relay(refusing.task());
  LogCapture log;
  Task<int> exploded = Relay(Explodes());

  cancel.Cancel();
  Destroy(&owner->object());
  abandoned.reset();
  refusing.SetResult(Error{"no such board", ErrorKind::Server, 404, "NOT_FOUND"});
  Frames(4);

  struct Case {
    const char* name;
    std::optional<Error> error;
    ErrorKind kind;
  };
  // Gives nullopt both for an unfinished task and for one that succeeded, so the has_value check
  // below catches either.
  auto errorOf = [](const auto& task) -> std::optional<Error> {
    if (!task.IsCompleted() || task.result().ok()) return std::nullopt;
    return task.result().error();
  };
  for (const Case& c : {Case{"cancelled delay", errorOf(cancelledDelay), ErrorKind::Cancelled},
                        Case{"owner destroyed", errorOf(bound), ErrorKind::Cancelled},
                        Case{"abandoned", errorOf(orphan), ErrorKind::Failed},
                        Case{"exception", errorOf(exploded), ErrorKind::Failed},
                        Case{"server refusal", errorOf(refused), ErrorKind::Server}}) {
    ASSERT_TRUE(c.error.has_value()) << c.name;
    EXPECT_STREQ(KindName(c.error->kind), KindName(c.kind)) << c.name << ": " << c.error->message;
  }
  // Passed on through an await, a refusal keeps its status and code.
  EXPECT_EQ(errorOf(refused)->status, 404);
  EXPECT_EQ(errorOf(refused)->code, "NOT_FOUND");
  EXPECT_EQ(errorOf(refused)->message, "no such board");
}

TEST_F(TaskTest, WorkPostedDuringADrainRunsInTheNextFrame) {
  std::vector<long> ran;
  MainThread::Post([&] {
    ran.push_back(Time::frameCount());
    MainThread::Post([&] { ran.push_back(Time::frameCount()); });
  });
  MainThread::Post([] { throw std::runtime_error("bad work"); });
  MainThread::Post([&] { ran.push_back(-Time::frameCount()); });  // the throw above does not stop it
  Frames(2);
  // Frame 1 runs the three items posted first, giving 1 and then -1; the nested item waits for
  // frame 2 and adds 2.
  EXPECT_EQ(ran, (std::vector<long>{1, -1, 2}));
}

}  // namespace
}  // namespace engine
