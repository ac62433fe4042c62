/*
 * Checks the on-fire tuning through real content loading. One test follows the references from the
 * prototype config to the tuning asset; the other edits one content file at a time and expects a
 * load error that names the right file and field.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sim/entity_prototype.h"
#include "simulation/session/content_test_fixture.h"
#include "simulation/match/on_fire_behaviour.h"
#include "simulation/map/prototype_config.h"
#include "simulation/map/prototypes.h"

namespace ts {
namespace {

using namespace sim::literals;

// Walks config, character prototype, OnFire component, tuning. Each pointer is asserted before the
// next step dereferences it, so a broken link stops the test at the link that failed.
TEST(OnFireBehaviour, EveryCharacterOfTheAuthoredContentNamesItsTuning) {
  test::ContentFiles content;
  sim::AssetDB db;
  const auto errors = content.Load(db);
  ASSERT_TRUE(errors.empty()) << test::Joined(errors);
  const auto* config = db.FindAsset<PrototypeConfig>(sim::AssetRefFromPath("prototypes/config"));
  ASSERT_NE(config, nullptr);
  const auto* character = db.FindAsset<sim::EntityPrototype>(config->characterPrototype.Asset());
  ASSERT_NE(character, nullptr);
  const auto* onFire = dynamic_cast<const OnFire_Prototype*>(character->components.Find(OnFire::kTypeName));
  ASSERT_NE(onFire, nullptr);
  const auto* tuning = db.FindAsset<OnFireBehaviour>(onFire->Behaviour);
  ASSERT_NE(tuning, nullptr);
  EXPECT_EQ(tuning->Path(), "onfire/default");
  EXPECT_EQ(tuning->timerFallOffAmount, 0.1_fp);
}

TEST(OnFireBehaviour, LoadingRefusesTuningTheMeterCannotUse) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    // The file the error is reported against, which need not be the edited one: emptying OnFire in
    // the character file is reported at the config that names the character.
    const char* errorFile;
    const char* field;
    const char* message;
  };
  // The texts to replace quote the authored content, so retuning one of these values means
  // updating its row. The row with an empty replacement removes the whole entry, comma included,
  // and shows that a missing timing is refused as 0. The last row names an asset that is not an
  // OnFireBehaviour.
  const Case cases[] = {
      {"onfire/default.json", R"("ChargeGainSteal": 15)", R"("ChargeGainSteal": -1)", "onfire/default.json",
       "ChargeGainSteal", "below the least allowed 0"},
      {"onfire/default.json", R"("ChargeLostGoal": -20)", R"("ChargeLostGoal": 0.5)", "onfire/default.json",
       "ChargeLostGoal", "above the most allowed 0"},
      {"onfire/default.json", R"("timerFallOff": 5)", R"("timerFallOff": 0)", "onfire/default.json", "timerFallOff",
       "is 0, below the least allowed"},
      {"onfire/default.json", R"("timerFallOffAfterOnFire": 10)", R"("timerFallOffAfterOnFire": -10)",
       "onfire/default.json", "timerFallOffAfterOnFire", "below the least allowed"},
      {"onfire/default.json", R"("timerFallOffAmount": 0.1,)", "", "onfire/default.json", "timerFallOffAmount",
       "is 0, below the least allowed"},
      {"prototypes/character.json", R"("OnFire": { "Behaviour": "onfire/default" })", R"("OnFire": {})",
       "prototypes/config.json", "characterPrototype",
       "names 'prototypes/character', whose OnFire names no OnFireBehaviour"},
      {"prototypes/character.json", R"("Behaviour": "onfire/default")", R"("Behaviour": "modes/football")",
       "prototypes/character.json", "components.OnFire.Behaviour", "OnFireBehaviour"},
  };
  for (const Case& c : cases) {
    // Fresh content for each case, so one edit cannot cause the error expected of the next.
    test::ContentFiles content;
    content.Edit(c.file, c.from, c.to);
    sim::AssetDB db;
    EXPECT_TRUE(test::ReportsError(content.Load(db), c.errorFile, c.field, c.message)) << c.to;
  }
}

}  // namespace
}  // namespace ts
