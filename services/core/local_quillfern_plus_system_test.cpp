/*
 * Drives the in-memory facade through real engine frames, since its replies come through the
 * main-thread drain. Each test sets the facade's public switches and maps, makes a call, steps the
 * engine until the task completes, then checks both the result and the maps. The cases cover
 * reads, writes, reply timing and the profile values.
 */
#include "services/core/local_quillfern_plus_system.h"

#include <gtest/gtest.h>

#include "platform/engine/main_thread.h"
#include "platform/engine/object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"

namespace ts {
namespace {

using Fault = LocalQuillfernPlusSystem::Fault;

class LocalFacadeTest : public engine::testing::EngineTest {
 protected:
  // The base fixture is constructed before this initialiser runs, so the engine setup it does is
  // in place when the component is created.
  LocalQuillfernPlusSystem* facade = engine::Object::Create("Services")->AddComponent<LocalQuillfernPlusSystem>();

  template <class T>
  engine::Result<T> Await(const engine::Task<T>& task) {
    // Ten frames are ample for the default delay of 1; the bound turns a reply that never comes
    // into a failed expectation, not an endless loop.
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) engine_.Step(1.0f / 60);
    EXPECT_TRUE(task.IsCompleted());
    return task.result();
  }
};

TEST_F(LocalFacadeTest, FailedReadsAreErrorsAndAMissingItemIsZero) {
  // A stored 0 and a missing item must both read as a successful 0, while a failure must not look
  // like either.
  facade->account[{"turfstorm", "experience"}] = 0;
  facade->account[{"turfstorm", "rating"}] = 700;

  facade->fault = Fault::None;
  engine::Result<int32_t> stored_zero = Await(facade->GetItemProgress("turfstorm", "experience"));
  ASSERT_TRUE(stored_zero.ok());
  EXPECT_EQ(stored_zero.value(), 0);
  EXPECT_EQ(Await(facade->GetItemProgress("turfstorm", "rating")).value(), 700);
  engine::Result<int32_t> missing = Await(facade->GetItemProgress("turfstorm", "unknown"));
  ASSERT_TRUE(missing.ok());
  EXPECT_EQ(missing.value(), 0);

  struct Case {
    Fault fault;
    ItemProgressError error;
  };
  for (Case c : {Case{Fault::NoUser, ItemProgressError::NoUser}, Case{Fault::ErrorReply, ItemProgressError::ErrorReply},
                 Case{Fault::NotAnInteger, ItemProgressError::NotAnInteger},
                 Case{Fault::CallFailed, ItemProgressError::CallFailed}}) {
    // The stored rating is still 700 here, so an error shows that the fault is decided before the
    // map is read.
    facade->fault = c.fault;
    engine::Result<int32_t> read = Await(facade->GetItemProgress("turfstorm", "rating"));
    ASSERT_FALSE(read.ok()) << ItemProgressErrorText(c.error);
    EXPECT_EQ(read.error().message, ItemProgressErrorText(c.error));
  }
}

TEST_F(LocalFacadeTest, AFailedWriteStaysPendingWhileTheCallerSeesSuccess) {
  facade->fault = Fault::CallFailed;
  EXPECT_TRUE(Await(facade->SetItemProgress("turfstorm", "experience", 1200)).ok());
  EXPECT_EQ(facade->account.count({"turfstorm", "experience"}), 0u);
  EXPECT_EQ(facade->pendingProgress.at({"turfstorm", "experience"}), 1200);

  // The same key is written again: 1200 is pending from the failure, and the success with 1300
  // must store the new value and clear the old one.
  facade->fault = Fault::None;
  EXPECT_TRUE(Await(facade->SetItemProgress("turfstorm", "experience", 1300)).ok());
  EXPECT_EQ(facade->account.at({"turfstorm", "experience"}), 1300);
  EXPECT_TRUE(facade->pendingProgress.empty());
}

TEST_F(LocalFacadeTest, RepliesArriveAfterTheSetFramesAndContinueOnTheMainThread) {
  facade->replyDelayFrames = 3;
  facade->account[{"turfstorm", "rating"}] = 42;
  engine::Task<int32_t> task = facade->GetItemProgress("turfstorm", "rating");
  int seen = -1;
  bool on_main_thread = false;
  long frame_seen = -1;
  task.Then([&](const engine::Result<int32_t>& r) {
    seen = r.value();
    on_main_thread = engine::MainThread::IsMainThread();
    frame_seen = engine::Time::frameCount();
  });
  long start = engine::Time::frameCount();
  engine_.Step(1.0f / 60);
  engine_.Step(1.0f / 60);
  // Two of the three frames have passed, so the reply must still be out.
  EXPECT_FALSE(task.IsCompleted());
  engine_.Step(1.0f / 60);
  EXPECT_TRUE(task.IsCompleted());
  // The continuation may run in a later drain than the one that completes the task, so it gets up
  // to two more frames; -1 marks that it has not run.
  for (int i = 0; i < 2 && seen < 0; ++i) engine_.Step(1.0f / 60);
  EXPECT_EQ(seen, 42);
  EXPECT_TRUE(on_main_thread);
  EXPECT_GE(frame_seen - start, 3);

  // With no delay the task is complete when the call returns, without a step.
  facade->replyDelayFrames = 0;
  EXPECT_TRUE(facade->GetItemProgress("turfstorm", "rating").IsCompleted());
}

TEST_F(LocalFacadeTest, ProfileAndCustomValues) {
  EXPECT_FALSE(facade->IsUserAvailable());
  // Renaming needs an existing profile: it is refused here and must not create one.
  EXPECT_FALSE(facade->SetUserName("Zed"));
  facade->userName = "Ann";
  EXPECT_TRUE(facade->SetUserName("Zed"));
  EXPECT_EQ(facade->GetUserName(), "Zed");

  facade->SetCustomValue("goals", "12");
  EXPECT_EQ(engine::Preferences::GetString("goals"), "12");
  EXPECT_EQ(quillfernPlusSystem::Instance(), facade);
}

}  // namespace
}  // namespace ts
