// The bots match shown through the view layer: the ball and the six
// characters bound to plain view templates, 600 ticks played by the
// simulation runner on the manual clock, every view within one tick's travel
// of its entity.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "apps/turfstorm/match_content.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_support.h"
#include "platform/view/entity_view.h"
#include "platform/view/entity_view_updater.h"
#include "platform/view/pose.h"
#include "platform/view/simulation_runner.h"
#include "simulation/extras/extras_setup.h"

namespace runner {
namespace {

// Serves the view layer from a temporary folder holding one plain prefab and the bindings that
// give it to Ball and Character entities. The destructor resets the resource root in its body,
// while content_ and its folder still exist.
class ViewsMatchTest : public engine::testing::EngineTest {
 protected:
  ViewsMatchTest() {
    view::RegisterEntityViewTypes();
    engine::Resources::SetRoot(content_.path());
    Write("prefabs/plain", R"({"name": "Plain", "components": [{"type": "EntityView"}]})");
    Write("views/match", R"({"bindings": [{"component": "Ball", "template": "prefabs/plain"},
                                          {"component": "Character", "template": "prefabs/plain"}]})");
  }
  ~ViewsMatchTest() override { engine::Resources::SetRoot(""); }

  // Creates the parent folders first, since ofstream does not. The temporary stream closes at the
  // end of its statement, so the file is complete on return.
  void Write(const std::string& name, const std::string& text) {
    const std::string file = content_ / (name + ".json");
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << text;
  }

  engine::testing::TempDir content_;
};

TEST_F(ViewsMatchTest, EveryViewOfTheBotsMatchStaysWithinATicksTravelOfItsEntity) {
  std::string error;
  const auto match = PrepareMatch(DefaultContentFolder(), "modes/test", 1, false, error);
  ASSERT_TRUE(match) << error;
  auto* runner = engine::Object::Create("match")->AddComponent<view::SimulationRunner>();
  auto* updater = engine::Object::Create("views")->AddComponent<view::EntityViewUpdater>();
  ASSERT_TRUE(updater->Bind("views/match").ok());
  runner->Start(std::make_unique<view::LocalSessionDriver>(ts::MakeExtrasSessionSetup(match->setup)));

  const float tick = static_cast<float>(view::kTickSeconds);
  int checkedFrames = 0;
  float furthest = 0;
  while (runner->TicksRun() < 600) {
    engine_.Step(tick);
    view::Game& game = *runner->game();
    // Also keeps the loop finite: a stopped game would no longer bring TicksRun() to 600.
    ASSERT_FALSE(game.Stopped()) << game.Error();
    // The check compares two successive frames, so it waits until two ticks have run.
    if (runner->TicksRun() < 2) continue;
    ASSERT_EQ(updater->ViewCount(), 7) << "the ball and six characters";
    const sim::Frame& now = game.Predicted();
    const sim::Frame& before = game.PredictedPrevious();
    for (int32_t i = 0; i < now.Layout().Config().entityCapacity; ++i) {
      const view::EntityView* v = updater->GetView(now.EntityAt(i));
      if (v == nullptr) continue;
      const view::Pose raw = view::PoseOf(now, v->entity());
      // The distance the entity covered in the last tick is the allowance for its view. An entity
      // that moved 0.2 may have its view up to 0.201 from its current pose; one that stood still,
      // only 0.001.
      const float travel = engine::Vector3::Distance(view::PoseOf(before, v->entity()).position, raw.position);
      const float off = engine::Vector3::Distance(v->object().position(), raw.position);
      EXPECT_LE(off, travel + 1e-3f) << "entity " << i << " at tick " << runner->TicksRun();
      furthest = std::max(furthest, travel);
    }
    ++checkedFrames;
  }
  // With one tick per step, ticks 2 to 600 give 599 checked frames; steps that run several ticks
  // at once would lower the count.
  EXPECT_GT(checkedFrames, 590);
  // If nothing moved, the distance check would pass trivially, so at least one viewed entity must
  // have travelled.
  EXPECT_GT(furthest, 0.01f) << "something moved";
}

}  // namespace
}  // namespace runner
