// The authored extras content and what the loader refuses in it.
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/entity_prototype.h"
#include "simulation/bots/asset_types.h"
#include "simulation/extras/ability_kinds.h"
#include "simulation/extras/deployable_system.h"
#include "simulation/extras/extras_world_fixture.h"
#include "simulation/map/prototype_config.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

using sim::FP;
using ::testing::HasSubstr;

// Loads the whole content tree with one edit made in memory and returns the loader's errors, one
// to a line; an empty result means the content was accepted. The files on disk are not touched. A
// file name that matches nothing, such as the empty one, loads the content unchanged.
std::string LoadErrors(const std::string& file, const std::string& from, const std::string& to) {
  sim::AssetRegistry types;
  RegisterAssetTypes(types);
  bot_nodes::RegisterAssetTypes(types);
  RegisterExtrasAssets(types);
  std::vector<content::ContentFile> files;
  const std::filesystem::path root = std::filesystem::path(TURFSTORM_SOURCE_DIR) / "content";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::filesystem::path relative = entry.path().lexically_relative(root);
    // The client folder is left out by looking at the first part of the relative path, so a deeper
    // folder of that name would still be read.
    if (!entry.is_regular_file() || entry.path().extension() != ".json" || *relative.begin() == "client") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // generic_string writes forward slashes on every platform, which the file names in the cases
    // rely on.
    files.push_back({relative.generic_string(), text.str()});
  }
  for (content::ContentFile& f : files) {
    if (f.file != file) continue;
    // Only the first occurrence is replaced. If the text is no longer in the file, the check below
    // fails and shows it, so a case gone stale after a content change is noticed.
    const size_t at = f.text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // replace throws when given npos, so the edit is skipped once the failure has been recorded.
    if (at != std::string::npos) f.text.replace(at, from.size(), to);
  }
  sim::AssetDB db;
  std::string errors;
  // Gathers all the errors, so a case passes if its message is among them, even when one edit
  // causes several.
  for (const sim::AssetError& e : content::LoadContentFiles(files, types, db)) errors += e.Text() + "\n";
  return errors;
}

// Each case breaks one authored value and names a piece of the error it must cause. An edit may
// also remove text, by replacing it with an empty string.
TEST(ExtrasContentTest, TheLoaderRefusesZeroDivisorsAndInitialModifiers) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    const char* error;
  };
  const Case cases[] = {
      {"extras/abilities/shockwave.json", R"("Radius": 5)", R"("Radius": 0)", "Radius"},
      {"extras/abilities/shockwave.json", R"("Radius": 5)", R"("Radius": -1)", "Radius"},
      {"extras/abilities/brick.json", R"("MovementDuration": 0.6)", R"("MovementDuration": 0)", "MovementDuration"},
      {"extras/abilities/brick.json", R"("MovementDuration": 0.6)", R"("MovementDuration": -0.5)", "MovementDuration"},
      {"extras/abilities/banana.json", R"("MovementDuration": 0.5)", R"("MovementDuration": 0)", "MovementDuration"},
      {"extras/abilities/banana.json", R"("MovementDuration": 0.5)", R"("MovementDuration": -1)", "MovementDuration"},
      {"extras/options.json", R"("hook": true)", R"("hook": false)", "abilities need the hook and items"},
      {"extras/options.json", R"("items": true)", R"("items": false)", "abilities need the hook and items"},
      {"extras/options_combos.json", R"("extras/prototypes_combos")", R"("extras/prototypes_hook")",
       "carries Abilities but abilities is off"},
      {"extras/options_field.json", R"("modifiers": true)", R"("modifiers": false)",
       "carries Modifiers but modifiers is off"},
      {"extras/options_field.json", R"("fieldColor": true)", R"("fieldColor": false)",
       "its entity 15 carries FieldColor but fieldColor is off"},
      {"extras/options_events.json", R"("placedEntities": ["extras/match_events"],)", "",
       "matchEvents is on but neither the map nor a placed entity carries MatchEvents"},
      {"extras/options_all.json", R"(["extras/match_events"])", R"(["extras/match_events", "extras/match_events"])",
       "2 entities carry MatchEvents: the frame has room for one"},
      {"extras/options_events.json", R"("matchEvents": true)", R"("matchEvents": false)",
       "its placed entity 0 carries MatchEvents but matchEvents is off"},
      {"extras/options_events.json", R"(["extras/match_events"])", R"(["extras/none"])", "placedEntities"},
      {"extras/character.json", R"("Modifiers": {})",
       R"("Modifiers": { "categoriesRef": [{ "Key": "MovementSpeed", "Value": {} }] })", "must be empty"},
  };
  // The unedited content must load without errors first; otherwise an error found below might not
  // come from the edit.
  EXPECT_EQ(LoadErrors("", "", ""), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    EXPECT_THAT(LoadErrors(c.file, c.from, c.to), HasSubstr(c.error));
  }
}

// A character made from the extras prototype takes modifiers, and gives its
// frame heap back when it goes.
TEST(ExtrasContentTest, ThePrototypesCharacterTakesModifiersAndFreesItsHeap) {
  test::ExtrasWorld w;
  // The first character gives the world collections it keeps; one made and
  // gone before sets the starting value.
  const auto& prototypes = w.Asset<PrototypeConfig>("extras/prototypes");
  sim::EntityRef e;
  w.Tick([&](sim::Frame& f) { e = sim::CreateEntity(f, w.Assets(), prototypes.characterPrototype); });
  w.Tick([&](sim::Frame& f) { f.Destroy(e); });
  // An empty tick after the one that destroys the character, so its removal is complete before the
  // heap is measured. The end of the test waits in the same way.
  w.Tick();
  const uint32_t before = w.F().Heap().BytesInUse();
  w.Tick([&](sim::Frame& f) {
    e = sim::CreateEntity(f, w.Assets(), prototypes.characterPrototype);
  });
  // Stops the test if the component is missing, since the next line reads from it.
  ASSERT_TRUE(w.F().Has<Abilities>(e));
  EXPECT_EQ(w.Get<Abilities>(e).abilities[0].behaviour, sim::AssetRefFromPath("extras/abilities/brick"));
  EXPECT_EQ(w.Get<Health>(e).health, FP::FromInt(100));
  w.Tick([&](sim::Frame& f) {
    ModifierSystem::AddSource(f, e, EModifier::MovementSpeed, EModifierSource::Frost, FP::FromInt(2), FP::FromInt(-1),
                              EModifierStackBehaviour::Multiplicative);
  });
  // The single source multiplies by 2, so 3 becomes 6.
  EXPECT_EQ(TurfstormHelper::ApplyModifier(w.F(), e, EModifier::MovementSpeed, FP::FromInt(3)), FP::FromInt(6));
  w.Tick([&](sim::Frame& f) { f.Destroy(e); });
  w.Tick();
  // Equal to the byte means that both the character's own collections and the modifier source
  // added to it were given back.
  EXPECT_EQ(w.F().Heap().BytesInUse(), before);
}

// The frame keeps room for the items each ability slot can have on the field
// at once: the shipped kinds must stay within it, or a long match stops.
TEST(ExtrasContentTest, ShippedItemKindsFitTheItemSlotsOfAMatch) {
  sim::AssetDB db;
  test::LoadExtrasContent(db);
  // Items one slot keeps at once: those still alive from earlier uses, and one more.
  auto atOnce = [](FP life, FP cooldown) { return static_cast<int32_t>((life.raw + cooldown.raw - 1) / cooldown.raw) + 1; };
  // Starts far above the cooldowns expected in content, so that std::min settles on the shortest
  // one found.
  FP placingCooldown = FP::FromInt(1 << 20);
  int32_t kinds = 0;
  for (size_t i = 0; i < db.Count(); ++i) {
    const sim::Asset& a = db.At(i);
    if (const auto* brick = dynamic_cast<const AbilityBehaviourBrick*>(&a)) {
      // atOnce is life over cooldown, rounded up, plus one: a life of 5 with a cooldown of 2 gives
      // 3 + 1 = 4. Bricks are held to the count without the extra one, here 3. The cooldown must
      // be above zero, as it is the divisor.
      EXPECT_LE(atOnce(brick->MovementDuration, brick->cooldown) - 1, kBricksPerSlot);
      ++kinds;
    } else if (const auto* banana = dynamic_cast<const AbilityBehaviourBanana*>(&a)) {
      EXPECT_LE(atOnce(banana->Lifetime, banana->cooldown), kBananasPerSlot);
      ++kinds;
    } else if (const auto* placing = dynamic_cast<const AbilityDeployable*>(&a)) {
      placingCooldown = std::min(placingCooldown, placing->cooldown);
      ++kinds;
    }
  }
  // Shows that the loop really met the three ability assets, since with no match the limits above
  // would pass unchecked. Another asset of these types changes the number.
  EXPECT_EQ(kinds, 3);
  // A second pass, because the shortest placing cooldown is known only after the first has seen
  // all the assets.
  for (size_t i = 0; i < db.Count(); ++i) {
    if (const auto* timed = dynamic_cast<const TimedDeployableBehaviour*>(&db.At(i))) {
      // Pairs each timed item with the shortest cooldown of any placing ability, the worst case,
      // without asking which ability places it. Mines are not timed, so they are not covered here.
      EXPECT_LE(atOnce(timed->Lifetime, placingCooldown), kPlacedItemsPerSlot);
    }
  }
}

}  // namespace
}  // namespace ts
