/*
 * Checks that authored prototypes become the right components, that content which cannot do so is
 * refused, and that applying a prototype again frees what it replaces. The form tests build
 * prototypes in code through Forms and materialise them into a real frame, without reading
 * content. The validation tests go the other way: they load JSON text and look for an error at an
 * exact field. The config tests start from the complete test content, break one thing at a time,
 * and finally create the entities from the unbroken content.
 */
#include "simulation/map/prototypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/sim/entity_prototype.h"
#include "platform/sim/layer_table.h"
#include "platform/sim/platform_prototypes.h"
#include "simulation/state/component_setup.h"
#include "simulation/session/content_test_fixture.h"
#include "simulation/map/extra_prototypes.h"
#include "simulation/map/prototype_config.h"

namespace ts {
namespace {

using sim::operator""_fp;

// Switches the optional features on, so that the frame's layout has room for components such as
// Abilities, Modifiers, MatchEvents and Combo, which cases below create.
MatchFrameOptions EveryFeature() {
  return {.abilities = true, .hook = true, .items = true, .modifiers = true, .health = true,
          .fieldColor = true, .matchEvents = true, .combos = true};
}

// A frame with every component, three entities standing for a map's entity
// table, and prototypes made as the content loader makes them.
struct Forms {
  // The members are initialised in the order they are declared, and later ones use earlier ones:
  // table creates its entities in frame, and ctx is built from assets and table. Moving one of
  // them up would read a member before it exists.
  sim::AssetRegistry types;
  sim::AssetDB assets;
  sim::Frame frame{MatchFrameLayout(EveryFeature())};
  // A braced list is evaluated from left to right, so the entities are created in table order. Map
  // entity id 1 then stands for table[0], id 2 for table[1] and id 3 for table[2].
  std::vector<sim::EntityRef> table{frame.Create(), frame.Create(), frame.Create()};
  sim::MaterializeContext ctx{assets, table};
  sim::ComponentPrototypeSet set;

  // Has to run before Prototype is called, because types creates component prototypes by their
  // registered names.
  Forms() { RegisterAssetTypes(types); }

  template <class P>
  P& Prototype(const char* component) {
    // The typed reference is taken before ownership moves into set. The object itself does not
    // move, so the caller can go on filling in fields through the reference until set is cleared.
    // A component name that does not match P makes the cast throw and fails the test.
    std::unique_ptr<sim::ComponentPrototype> p = types.CreateComponentPrototype(component);
    P& typed = dynamic_cast<P&>(*p);
    set.Put(std::move(p));
    return typed;
  }
  // A new entity from the prototypes made so far, which are then dropped.
  template <class C>
  const C& Create() {
    const sim::EntityRef e = sim::CreateEntity(frame, set, ctx);
    // Ends the life of the prototypes, so references from Prototype must not be used after this. A
    // case that needs a second entity asks for a new prototype.
    set.Clear();
    return frame.Get<C>(e);
  }
};

template <class T>
std::vector<T> Elements(const sim::Frame& f, sim::FrameListRef<T> list) {
  // An unallocated list gives an empty vector, because the frame is asked for the list only when
  // there is one. Tests that care about the difference check IsAllocated themselves.
  std::vector<T> out;
  if (list.IsAllocated()) {
    for (const T& v : f.List(list)) out.push_back(v);
  }
  return out;
}

TEST(PrototypeFormsTest, EachFieldFormMaterialisesIntoTheComponent) {
  // Each case gets its own Forms, so it can be read and changed without regard to the others.
  struct Case {
    const char* form;
    std::function<void(Forms&)> run;
  };
  const Case cases[] = {
      {"values are copied; fields the prototype lacks stay zero",
       [](Forms& t) {
         auto& ball = t.Prototype<Ball_Prototype>(Ball::kTypeName);
         // No asset with this id is in the database, which shows that materialising copies the
         // reference without looking the asset up. The kind is a matter for validation.
         ball.Behaviour = sim::AssetRef{77};
         ball.modelIndex = 3;
         t.Prototype<Velocity_Prototype>(Velocity::kTypeName).velocity = {1.5_fp, -2_fp, 3_fp};
         auto& link = t.Prototype<PlayerLink_Prototype>(PlayerLink::kTypeName);
         link.Player = 5;
         link.Ready = true;
         // Calls CreateEntity directly instead of t.Create, because three components of the one
         // entity are read afterwards.
         const sim::EntityRef e = sim::CreateEntity(t.frame, t.set, t.ctx);
         const Ball& b = t.frame.Get<Ball>(e);
         EXPECT_EQ(b.Behaviour, sim::AssetRef{77});
         EXPECT_EQ(b.modelIndex, 3);
         // CurrentState and playerHeld are not authored, so these two lines show that the
         // component starts from zero and not from leftover memory.
         EXPECT_EQ(b.CurrentState, EBallState::Idle);
         EXPECT_FALSE(b.playerHeld.IsValid());
         EXPECT_EQ(t.frame.Get<Velocity>(e).velocity, (sim::FPVector3{1.5_fp, -2_fp, 3_fp}));
         EXPECT_EQ(t.frame.Get<PlayerLink>(e).Player, 5);
         EXPECT_EQ(t.frame.Get<PlayerLink>(e).Ready.value, 1);
       }},
      {"enumerations copy their number",
       [](Forms& t) {
         auto& spawn = t.Prototype<SpawnPoint_Prototype>(SpawnPoint::kTypeName);
         // The prototypes hold enumerations in a form of their own, yet take the game's
         // enumerators directly and compare equal to them once materialised.
         spawn.type = ESpawnPointType::Ball;
         spawn.index = 2;
         auto& waypoint = t.Prototype<Waypoint_Prototype>(Waypoint::kTypeName);
         waypoint.state = EWaypointState::Active;
         waypoint.requireState = true;
         waypoint.stateToRequire = ECharacterState::Kicking;
         const sim::EntityRef e = sim::CreateEntity(t.frame, t.set, t.ctx);
         EXPECT_EQ(t.frame.Get<SpawnPoint>(e).type, ESpawnPointType::Ball);
         EXPECT_EQ(t.frame.Get<SpawnPoint>(e).index, 2);
         EXPECT_EQ(t.frame.Get<Waypoint>(e).state, EWaypointState::Active);
         EXPECT_EQ(t.frame.Get<Waypoint>(e).stateToRequire, ECharacterState::Kicking);
         EXPECT_TRUE(t.frame.Get<Waypoint>(e).requireState);
       }},
      {"map entity ids resolve through the table; 0 and ids past it give none",
       [](Forms& t) {
         // Ids count from 1, so id 2 gives table[1] and id 3 gives table[2]. Id 4 is the first one
         // past the table of three.
         const std::pair<MapEntityId, sim::EntityRef> ids[] = {
             {2, t.table[1]}, {3, t.table[2]}, {0, sim::EntityRef::None()}, {4, sim::EntityRef::None()}};
         for (const auto& [id, expected] : ids) {
           sim::Frame fresh(MatchFrameLayout());  // BallManager is a singleton
           sim::ComponentPrototypeSet set;
           auto p = t.types.CreateComponentPrototype(BallManager::kTypeName);
           dynamic_cast<BallManager_Prototype&>(*p).ballEntity = id;
           set.Put(std::move(p));
           // The table's entities live in t.frame and not in fresh. That does no harm here, since
           // the references are only compared and never followed.
           const sim::EntityRef e = sim::CreateEntity(fresh, set, t.ctx);
           EXPECT_EQ(fresh.Get<BallManager>(e).ballEntity, expected) << "map entity id " << id;
         }
       }},
      {"fixed arrays copy at most their length",
       [](Forms& t) {
         // Three values leave the fourth slot at zero; in the second half, the fifth of five
         // values is dropped. Content of either length is refused at load, so this covers
         // prototypes filled in code.
         t.Prototype<Score_Prototype>(Score::kTypeName).scoreboardStats = {1, 2, 3};
         EXPECT_EQ(t.Create<Score>().scoreboardStats, (sim::FixedArray<int32_t, 4>{{1, 2, 3, 0}}));
         t.Prototype<Score_Prototype>(Score::kTypeName).scoreboardStats = {1, 2, 3, 4, 5};
         EXPECT_EQ(t.Create<Score>().scoreboardStats, (sim::FixedArray<int32_t, 4>{{1, 2, 3, 4}}));
         EXPECT_EQ(Score_Prototype{}.scoreboardStats.size(), 4u) << "created at the fixed length";
       }},
      {"lists allocate only when not empty, at the authored capacity and order",
       [](Forms& t) {
         // Measured before the entity is created, so the later comparison shows that an empty
         // Players list takes no heap bytes at all, not just that its handle is empty.
         const uint32_t before = t.frame.HeapBytesInUse();
         t.Prototype<Game_Prototype>(Game::kTypeName);
         EXPECT_FALSE(t.Create<Game>().Players.IsAllocated());
         EXPECT_EQ(t.frame.HeapBytesInUse(), before);

         // The first frame already holds a Game, so the filled lists go into a second frame.
         sim::Frame fresh(MatchFrameLayout());
         sim::ComponentPrototypeSet set;
         auto game = t.types.CreateComponentPrototype(Game::kTypeName);
         dynamic_cast<Game_Prototype&>(*game).Players = {4, 1};
         set.Put(std::move(game));
         auto waypoints = t.types.CreateComponentPrototype(WaypointManager::kTypeName);
         dynamic_cast<WaypointManager_Prototype&>(*waypoints).waypoints = {3, 1};
         set.Put(std::move(waypoints));
         const sim::EntityRef e = sim::CreateEntity(fresh, set, t.ctx);
         const Game& g = fresh.Get<Game>(e);
         // The capacity equals the two authored elements, with nothing kept in reserve; a later
         // Add has to grow the list.
         EXPECT_EQ(fresh.List(g.Players).Capacity(), 2);
         EXPECT_EQ(Elements(fresh, g.Players), (std::vector<PlayerRef>{4, 1}));
         // Ids 3 and 1 give table[2] and then table[0]: the authored order is kept, not sorted.
         EXPECT_EQ(Elements(fresh, fresh.Get<WaypointManager>(e).waypoints),
                   (std::vector<sim::EntityRef>{t.table[2], t.table[0]}));
       }},
      {"dictionaries hold each materialised value under its key",
       [](Forms& t) {
         auto& training = t.Prototype<Training_Prototype>(Training::kTypeName);
         training.steps.resize(2);
         // The keys are out of order and differ from the element positions, so the lookups below
         // can succeed only if values are stored by key.
         training.steps[0].Key = 7;
         training.steps[0].Value.nbSubsteps = 3;
         training.steps[0].Value.trainingGoal = ETrainingGoals::CharacterLob;
         training.steps[1].Key = 2;
         training.steps[1].Value.trainingGoalText = "Run to the flag";
         training.currentStep.hideKickJoystick = true;
         training.playerCharacterTraining = 1;
         const Training& c = t.Create<Training>();
         auto steps = t.frame.Dictionary(c.steps);
         // Asserted and not just expected, since the Get calls below rely on both keys being
         // there.
         ASSERT_EQ(steps.Count(), 2);
         EXPECT_EQ(steps.Capacity(), 2);
         EXPECT_EQ(steps.Get(7).nbSubsteps, 3);
         EXPECT_EQ(steps.Get(7).trainingGoal, ETrainingGoals::CharacterLob);
         EXPECT_EQ(steps.Get(2).trainingGoalText.View(), "Run to the flag");
         EXPECT_TRUE(c.currentStep.hideKickJoystick);
         EXPECT_EQ(c.playerCharacterTraining, t.table[0]);
       }},
      {"short texts are cut to whole characters within their capacity",
       [](Forms& t) {
         auto& manager = t.Prototype<TeamManager_Prototype>(TeamManager::kTypeName);
         // Each accented letter takes two bytes, so seven take 14 and "ab" fills the 16 that fit.
         // The literal is split before "abc" because a, b and c are hex digits and would otherwise
         // be read as part of the escape.
         manager.teams[1].teamName = "\xC3\x85" "\xC3\x85" "\xC3\x85" "\xC3\x85" "\xC3\x85" "\xC3\x85" "\xC3\x85"
                                     "abc";  // 17 bytes: the last letter does not fit
         manager.teams[1].entityCount = 1;
         // Only the first of the three ids names an entity; the zeros have to come out as invalid
         // references.
         manager.teams[1].entities = {2, 0, 0};
         manager.teams[0].teamName = "Red";
         const TeamManager& c = t.Create<TeamManager>();
         EXPECT_EQ(c.teams[0].teamName.View(), "Red");
         EXPECT_EQ(c.teams[1].teamName.View(), "\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85" "ab");
         EXPECT_EQ(c.teams[1].entityCount, 1);
         EXPECT_EQ(c.teams[1].entities[0], t.table[1]);
         EXPECT_FALSE(c.teams[1].entities[1].IsValid());

         TrainingStep step = {};
         TrainingStep_Prototype p;
         // The last letter needs bytes 70 and 71. It does not fit whole, so the text stops at 69
         // bytes and does not end in half a letter.
         p.trainingGoalText = std::string(69, 'x') + "\xC3\x85";  // 71 bytes
         // A nested record can materialise without an entity or a component, so a local value is
         // enough here.
         p.Materialize(t.frame, step, t.ctx);
         EXPECT_EQ(step.trainingGoalText.View(), std::string(69, 'x'));
       }},
      {"nested records materialise through their own prototypes",
       [](Forms& t) {
         auto& controller = t.Prototype<Controller_Prototype>(Controller::kTypeName);
         controller.Input.MoveDirection = {0_fp, 1_fp};
         controller.Input.Dash = {3, 1, 3};
         auto& abilities = t.Prototype<Abilities_Prototype>(Abilities::kTypeName);
         abilities.abilities[1].behaviour = sim::AssetRef{9};
         abilities.abilities[1].data.target = 3;
         auto& modifiers = t.Prototype<Modifiers_Prototype>(Modifiers::kTypeName);
         // Two levels of dictionary: a category under its key, and inside it the sources under
         // theirs. Both are looked up by key below, so a nested dictionary that was not
         // materialised would show.
         modifiers.categoriesRef.resize(1);
         modifiers.categoriesRef[0].Key = EModifier::JumpVelocity;
         modifiers.categoriesRef[0].Value.values = {2_fp, 0.5_fp};
         modifiers.categoriesRef[0].Value.sourcesRef.resize(1);
         modifiers.categoriesRef[0].Value.sourcesRef[0].Key = EModifierSource::Frost;
         modifiers.categoriesRef[0].Value.sourcesRef[0].Value.value = 0.25_fp;
         auto& events = t.Prototype<MatchEvents_Prototype>(MatchEvents::kTypeName);
         events.matchEvents.resize(2);
         // Only the second event is changed, so a list that lost or swapped its elements would
         // fail below.
         events.matchEvents[1].data.cooldownTimer = 4_fp;
         const sim::EntityRef e = sim::CreateEntity(t.frame, t.set, t.ctx);

         const InputData& input = t.frame.Get<Controller>(e).Input;
         EXPECT_EQ(input.MoveDirection, (sim::FPVector2{0_fp, 1_fp}));
         EXPECT_TRUE(input.Dash.WasPressed());
         // Kick was left at its default beside an authored Dash, which shows that the buttons do
         // not spill into each other.
         EXPECT_FALSE(input.Kick.IsDown());
         const Ability& ability = t.frame.Get<Abilities>(e).abilities[1];
         EXPECT_EQ(ability.behaviour, sim::AssetRef{9});
         EXPECT_EQ(ability.data.target, t.table[2]);
         const Modifier& jump = t.frame.Dictionary(t.frame.Get<Modifiers>(e).categoriesRef).Get(EModifier::JumpVelocity);
         EXPECT_EQ(jump.values[1], 0.5_fp);
         EXPECT_EQ(t.frame.Dictionary(jump.sourcesRef).Get(EModifierSource::Frost).value, 0.25_fp);
         const auto matchEvents = Elements(t.frame, t.frame.Get<MatchEvents>(e).matchEvents);
         ASSERT_EQ(matchEvents.size(), 2u);
         EXPECT_EQ(matchEvents[1].data.cooldownTimer, 4_fp);

         // The per-player input record, which no component holds.
         Input_Prototype record;
         record.EncodedMoveDirection = 128;
         record.EncodedMoveStrength = 255;
         record.Kick = {2, 0, 2};
         Input in = {};
         record.Materialize(t.frame, in, t.ctx);
         EXPECT_EQ(in.MoveDirection(), (sim::FPVector2{0_fp, 1_fp}));
         EXPECT_TRUE(in.WasPressed(InputButtons::Kick));
       }},
      {"a combo names its settings by a stable id",
       [](Forms& t) {
         // The id depends on the settings alone: the entity created from an untouched prototype
         // and the separate defaults object give the same id, and changing ChargeDrainRate gives
         // another.
         const Combo_Prototype defaults;
         EXPECT_EQ(defaults.OnFireKickChargeMultiplier, 2_fp);
         t.Prototype<Combo_Prototype>(Combo::kTypeName);
         const sim::AssetRef id = t.Create<Combo>().Prototype;
         EXPECT_FALSE(id.IsEmpty());
         EXPECT_EQ(id, ComboPrototypeId(defaults));
         Combo_Prototype faster;
         faster.ChargeDrainRate = 2_fp;
         EXPECT_NE(ComboPrototypeId(faster), id);

         // Stores an asset with the same settings as faster but built separately. Finding it by
         // the id of faster shows that the search compares settings and not objects.
         auto holder = std::make_unique<sim::EntityPrototype>();
         auto combo = t.types.CreateComponentPrototype(Combo::kTypeName);
         dynamic_cast<Combo_Prototype&>(*combo).ChargeDrainRate = 2_fp;
         holder->components.Put(std::move(combo));
         t.assets.Add("prototypes/combo", "EntityPrototype", std::move(holder));
         const Combo_Prototype* found = FindComboPrototype(t.assets, ComboPrototypeId(faster));
         ASSERT_NE(found, nullptr);
         EXPECT_EQ(found->ChargeDrainRate, 2_fp);
         // The only combo in the database has a changed drain rate, so the id of the default
         // settings matches nothing and gives null.
         EXPECT_EQ(FindComboPrototype(t.assets, id), nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // A new frame and an empty prototype set for each case keep components and heap use of one
    // case out of the next.
    Forms t;
    c.run(t);
  }
}

TEST(PrototypeFormsTest, EveryGameComponentHasAPrototypeAddedInTypeOrder) {
  sim::AssetRegistry types;
  RegisterAssetTypes(types);
  const sim::ComponentRegistry components = MakeComponentRegistry();
  // These components are in the game's id range but are exempt from the prototype and order checks
  // below.
  const std::set<std::string> toolkit = {"AIBlackboard", "BehaviourTreeAgent", "GoalPlannerAgent", "StateMachineAgent",
                                         "UtilityAgent"};
  // Starts below zero so that a first order of 0 passes. The comparison is strict, so two
  // prototypes with the same order fail as well.
  int previous = -1;
  int prototypes = 0;
  for (int id = kFirstGameComponent; id < components.Count(); ++id) {
    const sim::ComponentType& type = components.Type(id);
    const auto prototype = types.CreateComponentPrototype(type.name);
    if (toolkit.contains(type.name)) continue;
    ASSERT_NE(prototype, nullptr) << type.name << " has no prototype";
    EXPECT_GT(prototype->Order(), previous) << type.name << " is added out of its type order";
    previous = prototype->Order();
    ++prototypes;
  }
  // Also guards the list of exempt names: one that matches no registered component would be
  // subtracted here without having been skipped in the loop, and the counts would differ.
  EXPECT_EQ(prototypes, kGameComponentCount - static_cast<int>(toolkit.size()));
}

// Content with a layer table and one more file.
std::vector<sim::AssetError> LoadWith(const std::string& file, const std::string& text) {
  // Uses its own registry and database for each call, so only the errors come back and no asset
  // from one case reaches the next.
  sim::AssetRegistry types;
  RegisterAssetTypes(types);
  std::vector<content::ContentFile> files = {
      {"layers.json", R"({ "$type": "LayerTable", "layers": ["Player", "Ball"] })"},
      {file, text},
  };
  sim::AssetDB db;
  return content::LoadContentFiles(files, types, db);
}

::testing::AssertionResult Reports(const std::vector<sim::AssetError>& errors, const std::string& field,
                                   const std::string& message) {
  for (const sim::AssetError& e : errors) {
    // The field has to match exactly, while the message needs only to contain the given part. One
    // match is enough, so other errors from the same small content do not matter; on failure all
    // of them are printed.
    if (e.field == field && e.message.find(message) != std::string::npos) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no '" << message << "' at " << field << " in:\n" << test::Joined(errors);
}

// The counterpart of the form cases above: lengths and names that code may pass, and that would be
// padded or cut, are refused when they come from content.
TEST(PrototypeFormsTest, ValidationReportsPrototypesThatCannotMaterialiseAsAuthored) {
  struct Case {
    const char* components;
    const char* field;
    const char* message;
  };
  // Each entry is a fragment of a components object. The expected field is the full path from the
  // entity prototype down, with list positions counted from 0, so keys 4, 1, 4 are reported at
  // element 2. "Seventeen letters" is itself 17 characters long, one over the limit.
  const Case cases[] = {
      {R"("Score": { "scoreboardStats": [1, 2, 3] })", "components.Score.scoreboardStats", "fewer than the required 4"},
      {R"("Score": { "scoreboardStats": [1, 2, 3, 4, 5] })", "components.Score.scoreboardStats",
       "more than the allowed 4"},
      {R"("Training": { "steps": [{ "Key": 4 }, { "Key": 1 }, { "Key": 4 }] })", "components.Training.steps[2].Key",
       "repeats the key of element 0"},
      {R"("Modifiers": { "categoriesRef": [{ "Key": "BeachBall", "Value": { "sourcesRef": [{ "Key": "Frost" }, { "Key": "Frost" }] } }] })",
       "components.Modifiers.categoriesRef[0].Value.sourcesRef[1].Key", "repeats the key of element 0"},
      {R"("TeamManager": { "teams": [{ "teamName": "Seventeen letters" }, {}] })",
       "components.TeamManager.teams[0].teamName", "more than the allowed 16"},
      {R"("TeamLink": { "team": 2 })", "components.TeamLink.team", "above the most allowed 1"},
      {R"("BallManager": { "ballEntity": -1 })", "components.BallManager.ballEntity", "below the least allowed 0"},
      {R"("PlayerLink": { "Player": 8 })", "components.PlayerLink.Player", "above the most allowed 7"},
  };
  for (const Case& c : cases) {
    // Wraps the fragment into a whole entity prototype; the text added at the end closes both
    // components and the outer object.
    const auto errors = LoadWith("prototypes/broken.json",
                                 std::string(R"({ "$type": "EntityPrototype", "components": { )") + c.components + " } }");
    EXPECT_TRUE(Reports(errors, c.field, c.message)) << c.components;
  }
}

TEST(PrototypeConfigTest, HoldsItsDefaultsAndRefusesPrototypesTheMatchCannotUse) {
  const PrototypeConfig defaults;
  EXPECT_EQ(defaults.backgroundColor, (sim::Color{127, 127, 127, 255}));
  EXPECT_EQ(defaults.textColor, (sim::Color{255, 255, 255, 255}));

  // Each case replaces the text from with to in one file of otherwise complete content. Where a
  // whole member is removed, its comma goes with it so that the JSON still parses and the failure
  // comes from the check and not from the parser.
  struct Case {
    const char* what;
    const char* file;
    const char* from;
    const char* to;
    const char* field;
    const char* message;
  };
  // Most edits are in the file of a character, ball or waypoint, yet the error is expected on the
  // config field that names it. Such a prototype may be valid by itself and still be of no use to
  // the match.
  const Case cases[] = {
      {"no character prototype", "prototypes/config.json", R"("characterPrototype": "prototypes/character",)", "",
       "characterPrototype", "must name an asset"},
      {"a character without a kick", "prototypes/character.json", R"("Kick": { "Behaviour": "kicks/ground" },)", "",
       "characterPrototype", "names 'prototypes/character', which has no Kick component"},
      {"a kick that names no behaviour", "prototypes/character.json", R"("Kick": { "Behaviour": "kicks/ground" })",
       R"("Kick": {})", "characterPrototype", "whose Kick.Behaviour is no KickBehaviour"},
      {"a character without its lob", "prototypes/character.json", ",\n      \"Lobkick\": \"kicks/lob\"", "",
       "characterPrototype", "whose Character.Lobkick is no KickBehaviour"},
      {"a character without a height", "prototypes/character.json", R"("height": 1.8)", R"("height": 0)",
       "characterPrototype", "whose Transform2DVertical.height is 0"},
      {"a ball without its behaviour", "prototypes/ball.json", R"("Behaviour": "ball/ball", )", "", "ballPrototype",
       "whose Ball.Behaviour is no ASBall"},
      {"a ball that is no circle", "prototypes/ball.json", R"("shape": "Circle", "kind": "Dynamic", "radius": 0.5)",
       R"("shape": "Box", "kind": "Dynamic", "halfExtents": [0.5, 0.5])", "ballPrototype", "whose collider is no circle"},
      {"a ball without a collider", "prototypes/ball.json",
       R"("PhysicsCollider2D": { "shape": "Circle", "kind": "Dynamic", "radius": 0.5, "layer": ["Ball"] },)", "",
       "ballPrototype", "has no PhysicsCollider2D component"},
      {"a waypoint without its component", "prototypes/waypoint.json",
       R"("Waypoint": { "state": "Inactive" })", R"("Velocity": {})",
       "waypointPrototype", "has no Waypoint component"},
      {"a game mode that is none", "prototypes/config.json", R"("gameMode": "modes/football")",
       R"("gameMode": "prototypes/ball")", "gameMode", "needs an asset of type GameMode"},
  };
  for (const Case& c : cases) {
    // Starts again from unedited content, so each case has exactly one thing broken.
    test::ContentFiles content;
    content.Edit(c.file, c.from, c.to);
    sim::AssetDB db;
    const auto errors = content.Load(db);
    bool found = false;
    for (const auto& e : errors) {
      // Other errors are ignored, because an edit may also break a rule of the edited file itself;
      // what counts is that the config reports it.
      found |= e.file == "prototypes/config.json" && e.field == c.field && e.message.find(c.message) != std::string::npos;
    }
    EXPECT_TRUE(found) << c.what << "; got:\n" << test::Joined(errors);
  }
}

TEST(PrototypeConfigTest, AuthoredPrototypesCreateTheEntitiesTheSystemsRead) {
  test::ContentFiles content;
  sim::AssetDB db;
  const auto errors = content.Load(db);
  // Errors end the test here, since the entities below would otherwise be created from incomplete
  // content.
  ASSERT_TRUE(errors.empty()) << test::Joined(errors);
  ASSERT_TRUE(db.Freeze().empty());
  const auto* config = db.FindAsset<PrototypeConfig>(sim::AssetRefFromPath("prototypes/config"));
  ASSERT_NE(config, nullptr);
  // Uses the default layout without the optional features, so the authored prototypes have to work
  // in a plain match.
  sim::Frame f(MatchFrameLayout());

  const sim::EntityRef character = sim::CreateEntity(f, db, config->characterPrototype);
  ASSERT_TRUE(f.Exists(character));
  EXPECT_TRUE(f.Has<Character>(character));
  EXPECT_TRUE(f.Has<Controller>(character));
  EXPECT_TRUE(f.Has<Kick>(character));
  EXPECT_TRUE(f.Has<Score>(character));
  EXPECT_TRUE(f.Has<OnFire>(character));
  EXPECT_TRUE(f.Has<Velocity>(character));
  EXPECT_TRUE(f.Has<sim::Transform2D>(character));
  // Strictly above zero, in line with the config check that refuses a character whose height is 0.
  EXPECT_GT(f.Get<sim::Transform2DVertical>(character).height, sim::FP{});
  // The layer is authored by name and stored as an index, so the expected value is looked up in
  // the loaded layer table and not written as a number.
  EXPECT_EQ(f.Get<sim::PhysicsCollider2D>(character).layer, db.Layers()->LayerIndex("Player"));

  const sim::EntityRef ball = sim::CreateEntity(f, db, config->ballPrototype);
  ASSERT_TRUE(f.Exists(ball));
  EXPECT_TRUE(f.Has<Ball>(ball));
  EXPECT_TRUE(f.Has<Velocity>(ball));
  EXPECT_TRUE(f.Has<sim::Transform2D>(ball));
  EXPECT_GT(f.Get<sim::Transform2DVertical>(ball).height, sim::FP{});
  EXPECT_EQ(f.Get<sim::PhysicsCollider2D>(ball).layer, db.Layers()->LayerIndex("Ball"));
  EXPECT_FALSE(f.Get<sim::PhysicsCollider2D>(ball).isTrigger);

  const sim::EntityRef waypoint = sim::CreateEntity(f, db, config->waypointPrototype);
  EXPECT_EQ(f.Get<Waypoint>(waypoint).state, EWaypointState::Inactive);
}

// Applies one set of prototypes again and again to an entity whose collections have grown, and
// compares heap use exactly. It covers lists, dictionaries, a dictionary nested in another, and
// the one list that must be kept.
TEST(PrototypeFormsTest, ReapplyingAPrototypeLeaksNoHeapBytes) {
  Forms t;
  sim::Frame& f = t.frame;
  t.Prototype<Character_Prototype>(Character::kTypeName).Behaviour = sim::AssetRef{5};
  t.Prototype<Game_Prototype>(Game::kTypeName).Players = {0, 1};
  t.Prototype<OnFires_Prototype>(OnFires::kTypeName).onFires = {5, 6, 7};
  t.Prototype<WaypointManager_Prototype>(WaypointManager::kTypeName).waypoints = {1, 2};
  auto& training = t.Prototype<Training_Prototype>(Training::kTypeName);
  training.steps.resize(2);
  // The first step keeps the default key 0, so the second needs another one for both to have an
  // entry. The modifier categories and sources are set up the same way.
  training.steps[1].Key = 1;
  t.Prototype<MatchEvents_Prototype>(MatchEvents::kTypeName).matchEvents.resize(2);
  auto& modifiers = t.Prototype<Modifiers_Prototype>(Modifiers::kTypeName);
  modifiers.categoriesRef.resize(2);
  modifiers.categoriesRef[1].Key = EModifier::StaminaRegen;
  for (auto& category : modifiers.categoriesRef) {
    category.Value.sourcesRef.resize(2);
    category.Value.sourcesRef[1].Key = EModifierSource::Frost;
  }

  // Prototypes live outside the frame, so this is the heap use before the entity takes anything.
  // The test comes back to it at the end.
  const uint32_t start = f.HeapBytesInUse();
  const sim::EntityRef e = sim::CreateEntity(f, t.set, t.ctx);
  // What the character system does when a Character is added.
  const uint32_t withoutTargets = f.HeapBytesInUse();
  // Six places are allocated and each round adds a single target, so this list does not grow and
  // its size stays part of the created total.
  f.Get<Character>(e).tackleTargets = f.AllocateList<sim::EntityRef>(6);
  const uint32_t created = f.HeapBytesInUse();

  // Three rounds, so that a reapply which is right only the first time is caught too.
  for (int round = 0; round < 3; ++round) {
    // Play grows every collection, nested ones included.
    for (int32_t i = 0; i < 9; ++i) {
      // Nine additions outgrow the authored two or three elements and force new memory. The
      // remainder keeps player slots within 0 to 7: the ninth value, 8, becomes 0.
      f.List(f.Get<Game>(e).Players).Add(i % 8);
      f.List(f.Get<OnFires>(e).onFires).Add(i);
      // Keys 10 to 18 do not meet the authored 0 and 1, so the dictionary goes from 2 to 11
      // entries and does not just overwrite.
      f.Dictionary(f.Get<Training>(e).steps).Set(10 + i, TrainingStep{});
    }
    f.List(f.Get<Character>(e).tackleTargets).Add(t.table[0]);
    Modifier speed = {};
    // This nested dictionary was made during play and no prototype knows of it, so the reapply has
    // to find it through the component's present contents to free it.
    speed.sourcesRef = f.AllocateDictionary<EModifierSource, ModifierSource>(4);
    f.Dictionary(speed.sourcesRef).Set(EModifierSource::Banana, ModifierSource{});
    f.Dictionary(f.Get<Modifiers>(e).categoriesRef).Set(EModifier::JumpVelocity, speed);
    // Makes sure that play really took more memory; without this, the comparison after the reapply
    // could pass with nothing to free.
    ASSERT_GT(f.HeapBytesInUse(), created);

    ASSERT_TRUE(sim::ApplyPrototype(f, e, t.set, t.ctx));
    // An exact match fails in both directions: more bytes mean something was left behind, fewer
    // mean that something such as the tackle list was freed.
    EXPECT_EQ(f.HeapBytesInUse(), created) << "round " << round;
    EXPECT_EQ(Elements(f, f.Get<Game>(e).Players), (std::vector<PlayerRef>{0, 1}));
    EXPECT_EQ(f.Dictionary(f.Get<Training>(e).steps).Count(), 2);
    EXPECT_EQ(f.Dictionary(f.Get<Modifiers>(e).categoriesRef).Count(), 2);
    EXPECT_EQ(f.Get<Character>(e).Behaviour, sim::AssetRef{5});
    ASSERT_TRUE(f.Get<Character>(e).tackleTargets.IsAllocated()) << "the character system's list is kept";
    EXPECT_EQ(f.List(f.Get<Character>(e).tackleTargets).Count(), 0);
  }

  // Templates with empty collections free what the entity held.
  sim::ComponentPrototypeSet empty;
  // Character is left out on purpose of this set, so its component and tackle list stay as they
  // are.
  for (const char* name : {Game::kTypeName, OnFires::kTypeName, WaypointManager::kTypeName, Training::kTypeName,
                           MatchEvents::kTypeName, Modifiers::kTypeName}) {
    empty.Put(t.types.CreateComponentPrototype(name));
  }
  ASSERT_TRUE(sim::ApplyPrototype(f, e, empty, t.ctx));
  EXPECT_FALSE(f.Get<Game>(e).Players.IsAllocated());
  EXPECT_FALSE(f.Get<Modifiers>(e).categoriesRef.IsAllocated());
  // The difference of the two totals is the size of the tackle list alone. What remains is the
  // starting use plus that list, so the other collections have given back all their bytes.
  EXPECT_EQ(f.HeapBytesInUse(), start + (created - withoutTargets));
}

}  // namespace
}  // namespace ts
