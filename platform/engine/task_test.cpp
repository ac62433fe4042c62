#include <gtest/gtest.h>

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
    for (int i = 0; i < n; ++i) engine_.Step(0.25f);
  }
};

struct Seen {
  std::thread::id thread;
  long frame = -1;
  std::string value;
};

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
  EXPECT_EQ(awaited->frame, -1);  // nothing ran on the worker
  Frames(1);
  for (const Seen* seen : {awaited.get(), then.get()}) {
    EXPECT_EQ(seen->thread, std::this_thread::get_id());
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
  Frames(4);
  EXPECT_FALSE(then_ran);
  EXPECT_EQ(*marked, -1);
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
  Frames(3);
  ASSERT_TRUE(orphan.IsCompleted());
  EXPECT_EQ(orphan.result().error().message, "fetch: task was abandoned");
  ASSERT_TRUE(failing.IsCompleted());
  EXPECT_EQ(failing.result().error().message, "fetch: exception: kaboom");
  EXPECT_TRUE(log.Contains("[Engine] Exception in a task: kaboom"));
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
  EXPECT_EQ(ran, (std::vector<long>{1, -1, 2}));
}

}  // namespace
}  // namespace engine
