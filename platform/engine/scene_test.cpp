/*
 * Runs SceneManager against small build lists and checks what survives a scene change and what
 * gets reported. Loader lambdas create each scene's objects, the engine is stepped by hand, and a
 * shared list of lines records the order in which Awake and the change event arrive. The second
 * test asks for scenes outside the list and reads the errors from a captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

class AwakeNote : public Component {
 public:
  explicit AwakeNote(std::shared_ptr<Lines> lines) : lines_(std::move(lines)) {}

 protected:
  void Awake() override { lines_->push_back("Awake " + name()); }

 private:
  std::shared_ptr<Lines> lines_;
};

class SceneTest : public testing::EngineTest {};

TEST_F(SceneTest, LoadingBKeepsOnlyTheKeptObjectsAndAnnouncesTheChangeOnce) {
  auto lines = std::make_shared<Lines>();
  Weak<Object> kept, plain, kept_child;
  SceneManager::SetBuildList({
      {"A", 0,
       [&] {
         plain = Object::Create("plain");
         kept = Object::Create("kept");
         kept_child = Object::Create("kept child", kept.get());
         DontDestroyOnLoad(kept_child.get());  // keeps the whole root
       }},
      {"B", 1, [&] { Object::Create("b object")->AddComponent<AwakeNote>(lines); }},
  });
  SceneManager::activeSceneChanged().Add(
      [&](Scene from, Scene to) { lines->push_back("changed " + from.name + " -> " + to.name); });

  ASSERT_TRUE(SceneManager::LoadScene("A"));
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, -1);  // loads at the frame's end
  engine_.Step(0.1f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
  EXPECT_EQ(plain->scene().name, "A");
  // Whatever was noted while A loaded is dropped, so the comparison further down covers only the
  // switch to B.
  lines->clear();

  // Goes by build index where the first load went by name; index 1 is the entry for B.
  auto operation = SceneManager::LoadSceneAsync(1);
  ASSERT_NE(operation, nullptr);
  EXPECT_FALSE(operation->isDone);
  engine_.Step(0.1f);
  EXPECT_TRUE(operation->isDone);
  EXPECT_EQ(operation->progress, 1.0f);

  EXPECT_FALSE(plain);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(kept_child);
  EXPECT_EQ(kept->scene().name, "DontDestroyOnLoad");
  // The order matters: objects of the new scene have had Awake before the event is raised, so a
  // handler finds them ready.
  EXPECT_EQ(*lines, (Lines{"Awake b object", "changed A -> B"}));
  Scene active = SceneManager::GetActiveScene();
  EXPECT_EQ(active.name, "B");
  EXPECT_EQ(active.buildIndex, 1);

  engine_.Step(0.1f);
  EXPECT_EQ(lines->size(), 2u);  // raised once
}

TEST_F(SceneTest, AnUnknownSceneIsRefusedWithAnError) {
  // The loader can be null because A is never loaded here.
  SceneManager::SetBuildList({{"A", 0, nullptr}});
  LogCapture log;
  EXPECT_FALSE(SceneManager::LoadScene("Z"));
  EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
  EXPECT_TRUE(log.Contains("Scene 'Z' is not in the build list"));
  EXPECT_TRUE(log.Contains("Scene build index 7 is not in the build list"));
}

}  // namespace
}  // namespace engine
