/*
 * Checks when the engine calls component hooks, when destroyed objects disappear, how the object
 * tree handles positions, activity and searches, and how events dispatch. Most tests attach a
 * component that appends a line for each hook to a shared list, then step the engine frame by
 * frame and compare the list with the expected order. Small helper components destroy their
 * object, watch another one, throw or count, to show how one component's act affects the others
 * within a frame. The event test stands apart and needs no engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Writes every hook it hears as "<tag>.<Hook>". It shares the list, because
// the engine's teardown (after the test body) still calls OnDisable and OnDestroy.
class Recorder : public Component {
 public:
  Recorder(std::shared_ptr<Lines> lines, std::string tag) : lines_(std::move(lines)), tag_(std::move(tag)) {}

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { lines_->push_back(tag_ + "." + hook); }
  std::shared_ptr<Lines> lines_;
  std::string tag_;
};

class ObjectTest : public testing::EngineTest {};

TEST_F(ObjectTest, HookOrderOfTwoComponentsThroughALife) {
  auto shared = std::make_shared<Lines>();
  Lines& lines = *shared;
  Object* object = nullptr;
  struct Row {
    const char* moment;
    std::function<void()> act;
    Lines expected;
  };
  // The rows run in order on one object, each starting from the state the row before left.
  // Destroying the already inactive object brings no second OnDisable, and OnDestroy waits for the
  // next frame step.
  const std::vector<Row> rows = {
      {"create",
       [&] {
         object = Object::Create("thing");
         object->AddComponent<Recorder>(shared, "A");
         object->AddComponent<Recorder>(shared, "B");
       },
       {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}},
      {"first frame", [&] { engine_.Step(0.25f); },
       {"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}},
      {"second frame", [&] { engine_.Step(0.25f); }, {"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}},
      {"third frame", [&] { engine_.Step(0.25f); }, {"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}},
      {"disable", [&] { object->SetActive(false); }, {"A.OnDisable", "B.OnDisable"}},
      {"frame while inactive", [&] { engine_.Step(0.25f); }, {}},
      {"destroy", [&] { Destroy(object); }, {}},
      {"end of frame", [&] { engine_.Step(0.25f); }, {"A.OnDestroy", "B.OnDestroy"}},
  };
  for (const Row& row : rows) {
    // Cleared before acting, so each row compares only the hooks its own step caused.
    lines.clear();
    row.act();
    EXPECT_EQ(lines, row.expected) << row.moment;
  }
}

TEST_F(ObjectTest, AComponentAddedToAnInactiveObjectWakesWhenItIsActivated) {
  auto shared = std::make_shared<Lines>();
  Lines& lines = *shared;
  Object* object = Object::Create("sleeper");
  object->SetActive(false);
  auto* recorder = object->AddComponent<Recorder>(shared, "A");
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(recorder->IsActiveAndEnabled());
  // Disabled while still asleep, to separate the two conditions: activating the object brings
  // Awake alone, and OnEnable, Start and the updates wait until the component is enabled.
  recorder->SetEnabled(false);
  object->SetActive(true);
  EXPECT_EQ(lines, (Lines{"A.Awake"}));  // awake, but not enabled
  engine_.Step(0.1f);
  EXPECT_EQ(lines, (Lines{"A.Awake"}));
  recorder->SetEnabled(true);
  engine_.Step(0.1f);
  EXPECT_EQ(lines, (Lines{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

// Destroys its own object during Update; the other component looks on.
class SelfDestroyer : public Component {
 protected:
  void Update() override {
    Destroy(&object());
    Destroy(&object());  // a second call is harmless
  }
};

class Onlooker : public Component {
 public:
  Weak<Object> watched;
  bool seen_in_late_update = false;

 protected:
  // LateUpdate follows the Update that calls Destroy in the same frame, so this shows whether the
  // object outlives that call.
  void LateUpdate() override { seen_in_late_update = static_cast<bool>(watched); }
};

TEST_F(ObjectTest, DestroyTakesEffectAtTheEndOfTheFrameChildrenFirst) {
  auto shared = std::make_shared<Lines>();
  Lines& lines = *shared;
  Object* doomed = Object::Create("doomed");
  doomed->AddComponent<Recorder>(shared, "parent");
  doomed->AddComponent<SelfDestroyer>();
  Object* child = Object::Create("child", doomed);
  child->AddComponent<Recorder>(shared, "child");
  auto* onlooker = Object::Create("onlooker")->AddComponent<Onlooker>();
  onlooker->watched = doomed;
  Weak<Object> weak_child(child);
  Weak<SelfDestroyer> weak_component(doomed->GetComponent<SelfDestroyer>());

  engine_.Step(0.1f);  // Start; Update destroys
  EXPECT_TRUE(onlooker->seen_in_late_update);  // still there until the frame's end
  EXPECT_FALSE(onlooker->watched);
  EXPECT_FALSE(weak_child);
  EXPECT_FALSE(weak_component);
  EXPECT_EQ(FindObjectOfType<SelfDestroyer>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);

  // Only the last four lines matter here. Creating the two recorders has already added Awake and
  // OnEnable for each, so the list is long enough.
  Lines ends(lines.end() - 4, lines.end());
  EXPECT_EQ(ends, (Lines{"child.OnDisable", "child.OnDestroy", "parent.OnDisable", "parent.OnDestroy"}));

  lines.clear();
  Destroy(onlooker->watched.get());  // nullptr now: harmless
  engine_.Step(0.1f);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ObjectTest, HierarchyPositionsSearchesAndActivity) {
  auto shared = std::make_shared<Lines>();
  Lines& lines = *shared;
  Object* root = Object::Create("root");
  Object* middle = Object::Create("middle", root);
  Object* leaf = Object::Create("leaf", middle);
  root->SetPosition({1, 0, 0});
  middle->SetLocalPosition({0, 2, 0});
  leaf->SetLocalPosition({0, 0, 3});
  // Positions add up along the chain: (1, 0, 0) + (0, 2, 0) + (0, 0, 3) = (1, 2, 3).
  EXPECT_EQ(leaf->position(), (Vector3{1, 2, 3}));
  // Setting a world position works back to the local one: (0, 0, 0) minus middle's (1, 2, 0) gives
  // (-1, -2, 0).
  leaf->SetPosition({0, 0, 0});
  EXPECT_EQ(leaf->localPosition(), (Vector3{-1, -2, 0}));

  auto* recorder = leaf->AddComponent<Recorder>(shared, "leaf");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), recorder);
  EXPECT_EQ(FindObjectOfType<Recorder>(), recorder);

  lines.clear();
  // An inactive ancestor is enough to disable leaf's component and hide it from searches, unless
  // the search passes true.
  middle->SetActive(false);
  EXPECT_EQ(lines, (Lines{"leaf.OnDisable"}));
  EXPECT_FALSE(recorder->IsActiveAndEnabled());
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), recorder);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(true), recorder);

  // Moving the leaf out from under the inactive parent wakes it, in place.
  lines.clear();
  leaf->SetParent(nullptr);
  EXPECT_EQ(lines, (Lines{"leaf.OnEnable"}));
  EXPECT_EQ(leaf->position(), (Vector3{0, 0, 0}));
  // A parent inside its own subtree is refused.
  LogCapture log;
  // middle is a child of root, so accepting it would close a loop. The call logs the refusal and
  // leaves root without a parent.
  root->SetParent(middle);
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_TRUE(log.Contains("own descendant"));
}

class Thrower : public Component {
 protected:
  void Update() override { throw std::runtime_error("boom"); }
};

class Counter : public Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

TEST_F(ObjectTest, AnExceptionFromAHookIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  Object::Create("volatile")->AddComponent<Thrower>();
  auto* counter = Object::Create("steady")->AddComponent<Counter>();
  engine_.Step(0.1f);
  engine_.Step(0.1f);
  EXPECT_EQ(counter->updates, 2);
  // Two messages for two frames: the throwing component stays enabled and is called again.
  EXPECT_EQ(log.Count("[Engine] Exception in Update of volatile (Thrower): boom"), 2);
}

TEST(EventTest, DispatchRules) {
  Event<int> event;
  Lines calls;
  // Declared before the first handler, which captures both ids by reference; second receives its
  // real id before Invoke runs that handler.
  ListenerId second = 0;
  ListenerId late = 0;
  event.Add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.Remove(second);  // removed during the dispatch: not called afterwards
    late = event.Add([&](int) { calls.push_back("late"); });  // skipped by this dispatch
  });
  second = event.Add([&](int) { calls.push_back("second"); });
  event.Invoke(1);
  EXPECT_EQ(calls, (Lines{"first 1"}));

  calls.clear();
  // Otherwise the handler added in the first dispatch would run in the second and add "late"
  // before the throw.
  event.Remove(late);
  event.Add([&](int) { throw std::runtime_error("handler failed"); });
  event.Add([&](int) { calls.push_back("after the throw"); });
  // The exception leaves Invoke, unlike one from a component hook, and ends the dispatch before
  // the last handler.
  EXPECT_THROW(event.Invoke(2), std::runtime_error);
  EXPECT_EQ(calls, (Lines{"first 2"}));  // and "late" added again by "first", skipped
  event.Remove(12345);                   // unknown: nothing
  // Four remain: the first handler, the throwing one, the one after it and the late one added
  // during the second dispatch.
  EXPECT_EQ(event.size(), 4u);
}

}  // namespace
}  // namespace engine
