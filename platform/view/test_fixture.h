// The fixture of this folder's tests: an engine on the manual clock, a
// content folder of its own with the view templates and bindings of the
// test game, and helpers that make runners and updaters.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_support.h"
#include "platform/view/entity_view.h"
#include "platform/view/entity_view_updater.h"
#include "platform/view/simulation_runner.h"
#include "platform/view/test_game.h"

namespace view::test {

inline constexpr float kTick = static_cast<float>(kTickSeconds);

class ViewTest : public engine::testing::EngineTest {
 protected:
  ViewTest() {
    RegisterEntityViewTypes();
    engine::Resources::SetRoot(content_.path());
    Write("prefabs/body", R"({"name": "Body", "components": [{"type": "EntityView"}]})");
    Write("prefabs/extra", R"({"name": "Extra", "components": [{"type": "EntityView"}]})");
    Write("views/test", R"({"bindings": [{"component": "Transform2DVertical", "template": "prefabs/body"},
                                         {"component": "Mover", "template": "prefabs/extra"}]})");
  }
  ~ViewTest() override { engine::Resources::SetRoot(""); }

  void Write(const std::string& name, const std::string& text) {
    const std::string file = content_ / (name + ".json");
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << text;
  }

  SimulationRunner* MakeRunner(const char* name = "match") {
    return engine::Object::Create(name)->AddComponent<SimulationRunner>();
  }
  EntityViewUpdater* MakeUpdater(const std::string& bindings = "views/test") {
    auto* updater = engine::Object::Create("views")->AddComponent<EntityViewUpdater>();
    auto bound = updater->Bind(bindings);
    EXPECT_TRUE(bound.ok()) << (bound.ok() ? "" : bound.error().message);
    return updater;
  }

  // The entity of a slot's body on the newest predicted frame.
  static sim::EntityRef BodyOf(const Game& game, int32_t slot) {
    auto& f = const_cast<sim::Frame&>(game.Predicted());
    for (auto [e, m] : f.Filter<Mover>())
      if (m->slot == slot) return e;
    return sim::EntityRef::None();
  }

  engine::testing::TempDir content_;
};

}  // namespace view::test
