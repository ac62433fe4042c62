/*
 * Loads the game's content and checks the pitch from three sides: the entities made from the map,
 * the geometry and triggers as a ball meets them, and the errors that broken versions of the map
 * file must give. The first three tests each build a LoadedPitch, so each has its own database and
 * frame and can add entities without disturbing another. The last one loads fresh content for
 * every case, so that no edit carries over into the next.
 */
#include "simulation/map/map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/sim/layer_table.h"
#include "platform/sim/physics_queries.h"
#include "platform/sim/transform.h"
#include "simulation/state/component_setup.h"
#include "simulation/session/content_test_fixture.h"
#include "simulation/map/prototype_config.h"

namespace ts {
namespace {

using sim::operator""_fp;
using ::testing::HasSubstr;

const sim::AssetRef kPitch = sim::AssetRefFromPath("maps/pitch");

// Each test must assert that map is not null before it goes on. The constructor can only use
// EXPECT, since ASSERT returns from the function and does not compile in a constructor, so a
// failed load carries on and leaves map null and entities empty.
struct LoadedPitch {
  sim::AssetDB db;
  const Map* map = nullptr;
  sim::Frame frame{MatchFrameLayout()};
  std::vector<sim::EntityRef> entities;

  LoadedPitch() {
    test::ContentFiles content;
    const auto errors = content.Load(db);
    EXPECT_TRUE(errors.empty()) << test::Joined(errors);
    map = db.FindAsset<Map>(kPitch);
    if (map != nullptr) entities = sim::CreateMapEntities(frame, *map, db);
  }
  int Layer(const char* name) const { return db.Layers()->LayerIndex(name); }
};

TEST(PitchTest, MapEntitiesGiveTheSpawnPointsAndGoalsTheMatchLooksUp) {
  LoadedPitch p;
  ASSERT_NE(p.map, nullptr);
  sim::Frame& f = p.frame;

  // Keyed by spawn number: emplace reports false for a number already present, so a duplicate
  // fails the test instead of replacing the first entry.
  std::map<int32_t, sim::Transform2D> characterSpawns;
  std::map<int32_t, sim::FP> ballSpawnHeights;
  for (auto [e, spawn, place] : f.Filter<SpawnPoint, sim::Transform2D>()) {
    if (spawn->type == ESpawnPointType::Character) {
      EXPECT_TRUE(characterSpawns.emplace(spawn->index, *place).second) << "character spawn " << spawn->index;
    } else {
      const sim::Transform2DVertical* vertical = f.TryGet<sim::Transform2DVertical>(e);
      // An ASSERT, because the next line dereferences the pointer.
      ASSERT_NE(vertical, nullptr) << "ball spawn " << spawn->index;
      EXPECT_TRUE(ballSpawnHeights.emplace(spawn->index, vertical->position).second);
    }
  }
  ASSERT_EQ(characterSpawns.size(), 6u);
  for (const auto& [index, place] : characterSpawns) {
    // Spawn number = slot + team x 3; team 0 starts in the half it defends (x < 0).
    const bool team0 = index < 3;
    // Comparing two bools tests both halves at once. Spawn 2 is slot 2 of team 0 and must have x
    // below 0; spawn 3 is slot 0 of team 1 and must not.
    EXPECT_EQ(place.position.x < sim::FP{}, team0) << "character spawn " << index;
  }
  // Three distinct numbers, each from 0 up to but not including 3, can only be 0, 1 and 2.
  ASSERT_EQ(ballSpawnHeights.size(), 3u);
  for (const auto& [index, height] : ballSpawnHeights) {
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 3);
    EXPECT_GT(height, sim::FP{}) << "ball spawn " << index << " must lie above the ground";
  }

  int goals = 0;
  std::set<int32_t> goalLayers;
  for (auto [e, goal, link, place] : f.Filter<Goal, TeamLink, sim::Transform2D>()) {
    ++goals;
    EXPECT_EQ(link->team, 1 - goal->scoringTeam) << "a goal's TeamLink names its defending team";
    // Team 0 attacks +x: the goal it scores in lies beyond x = +40.
    EXPECT_EQ(place->position.x > 40_fp, goal->scoringTeam == 0);
    EXPECT_EQ(place->position.x < -40_fp, goal->scoringTeam == 1);
    const auto& collider = f.Get<sim::PhysicsCollider2D>(e);
    EXPECT_TRUE(collider.isTrigger);
    // The goals' layers are gathered before the loops over areas and boards, which compare their
    // own layers against the full set.
    goalLayers.insert(collider.layer);
  }
  EXPECT_EQ(goals, 2);

  std::set<int32_t> areaTeams;
  for (auto [e, link, collider] : f.Filter<TeamLink, sim::PhysicsCollider2D>()) {
    // Goals carry a TeamLink and a collider as well, so this filter finds them too; what remains
    // are the goal areas.
    if (f.Has<Goal>(e)) continue;
    areaTeams.insert(link->team);
    EXPECT_TRUE(collider->isTrigger);
    EXPECT_FALSE(goalLayers.contains(collider->layer)) << "a goal area must not count as a shot on goal";
    EXPECT_NE(collider->layer, p.Layer("Arena"));
  }
  // Asks for at least one area for each of teams 0 and 1, and for no other team number.
  EXPECT_EQ(areaTeams, (std::set<int32_t>{0, 1}));

  int boards = 0;
  for (auto [e, board, collider] : f.Filter<Backboard, sim::PhysicsCollider2D>()) {
    ++boards;
    EXPECT_FALSE(goalLayers.contains(collider->layer));
    EXPECT_NE(collider->layer, p.Layer("Arena"));
  }
  EXPECT_EQ(boards, 2);
}

// A ball (radius 0.5, one unit tall) placed on the pitch, against one layer.
TEST(PitchTest, AFullMatchFitsTheMatchFrame) {
  // The frame already holds the map's entities here, so the characters and balls must fit in
  // beside them.
  LoadedPitch p;
  ASSERT_NE(p.map, nullptr);
  const sim::AssetRef configRef = sim::AssetRefFromPath("prototypes/config");
  const PrototypeConfig* config = p.db.FindAsset<PrototypeConfig>(configRef);
  ASSERT_NE(config, nullptr);
  // Every seat of a private match taken, and a second ball for the tick in which one replaces the other.
  for (int i = 0; i < kMaxCharacters; ++i) {
    EXPECT_TRUE(sim::CreateEntity(p.frame, p.db, config->characterPrototype).IsValid()) << "character " << i;
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(sim::CreateEntity(p.frame, p.db, config->ballPrototype).IsValid()) << "ball " << i;
  }
}

TEST(PitchTest, WallsGoalMouthsAndBoardsSitWhereTheRulesExpectThem) {
  LoadedPitch p;
  ASSERT_NE(p.map, nullptr);
  const std::vector<sim::StaticCollider2D> statics = p.map->StaticColliders();
  // Takes both sources of geometry: the frame, whose map entities carry the goal, area and board
  // colliders, and the map's static colliders, such as the walls.
  const sim::Physics2D physics(p.frame, statics);

  struct Case {
    const char* what;
    sim::FPVector2 position;
    sim::FP height;
    const char* layer;
    bool meets;
  };
  // Many cases sit just either side of contact, and touching counts as meeting. At x = 59.5 the
  // ball's edge is at 59.5 + 0.5 = 60, on the wall; at 59.4 it stops at 59.9. In the goal, a ball
  // at 40.5 spans 40 to 41 and must meet the trigger, while one at 40.4 spans 39.9 to 40.9 and
  // must not. The trigger therefore has to begin beyond 40.9 and no later than 41, which makes a
  // goal count only once the whole ball is past x = 40.
  const Case cases[] = {
      // The walls enclose the ball bounds x in [-60, 60], y in [-35, 35].
      {"ball touching the east wall", {59.5_fp, 0_fp}, 0_fp, "Arena", true},
      {"ball short of the east wall", {59.4_fp, 10_fp}, 0_fp, "Arena", false},
      {"ball touching the west wall", {-59.5_fp, 0_fp}, 0_fp, "Arena", true},
      {"ball touching the north wall", {0_fp, 34.5_fp}, 0_fp, "Arena", true},
      {"ball short of the south wall", {0_fp, -34.4_fp}, 0_fp, "Arena", false},
      {"ball high above the wall", {59.5_fp, 0_fp}, 50_fp, "Arena", true},
      // Goal mouths at x = +-40, y in [-3, 3].
      {"ball on the goal line", {40_fp, 0_fp}, 0_fp, "Arena", false},
      {"ball touching a post", {40_fp, 2.5_fp}, 0_fp, "Arena", true},
      {"ball just inside the post", {-40_fp, -2.4_fp}, 0_fp, "Arena", false},
      {"ball against the side net", {41.5_fp, 2.5_fp}, 0_fp, "Arena", true},
      {"ball over the side net", {41.5_fp, 2.5_fp}, 3.5_fp, "Arena", false},
      {"ball wholly over the line", {40.5_fp, 0_fp}, 0_fp, "Goal", true},
      {"ball on the line", {40.4_fp, 0_fp}, 0_fp, "Goal", false},
      {"ball over the crossbar", {-40.5_fp, 0_fp}, 3.5_fp, "Goal", false},
      {"ball at the board above the bar", {39.6_fp, 0_fp}, 4_fp, "Backboard", true},
      {"ball under the board", {39.6_fp, 0_fp}, 1_fp, "Backboard", false},
      {"ball in front of the goal", {-36_fp, 5_fp}, 0_fp, "GoalArea", true},
      {"ball in the midfield", {0_fp, 5_fp}, 0_fp, "GoalArea", false},
  };
  for (const Case& c : cases) {
    sim::QueryOptions o;
    // One layer per query, so that a post or net close to the ball cannot stand in for the goal
    // trigger the case asks about.
    o.layers = sim::LayerMask::Of(p.Layer(c.layer));
    o.span = sim::VerticalSpan::Of(c.height, 1_fp);
    sim::Hits2D hits;
    physics.OverlapShape(sim::Shape2D::Circle(0.5_fp), c.position, sim::FP{}, o, hits);
    EXPECT_EQ(hits.Count() > 0, c.meets) << c.what;
  }

  int goalTags = 0;
  for (const sim::StaticCollider2D& s : statics) goalTags += s.tag == "GoalTag" ? 1 : 0;
  // Two goals with 2 + 2 + 1 tagged colliders each make 10.
  EXPECT_EQ(goalTags, 10) << "two posts, two side nets and a back net per goal";
}

// Each case edits one piece of the map file's text, loads the content and looks for the expected
// error. Other errors may come with it: giving spawn 4 the number 1 repeats spawn 1 and also
// leaves the map without a spawn 4.
TEST(PitchTest, MapsTheMatchCannotPlayOnAreRefused) {
  const char* kFile = "maps/pitch.json";
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    const char* field;
    const char* message;
  };
  // The from texts are pieces of the map file exactly as written, spacing included, so
  // reformatting that file means updating them. The indices in the field paths follow the order of
  // its entities: moving an entity there shifts them.
  const Case cases[] = {
      {"duplicate spawn index", R"("type": "Character", "index": 4)", R"("type": "Character", "index": 1)",
       "entities[10].components.SpawnPoint", "repeats character spawn point 1 of entities[7]"},
      {"missing spawn point", R"("type": "Ball", "index": 2)", R"("type": "Ball", "index": 1)", "entities",
       "has no ball spawn point 2"},
      {"spawn number out of range", R"("type": "Character", "index": 5)", R"("type": "Character", "index": 6)",
       "entities[11].components.SpawnPoint.index", "numbered 0 to 5"},
      {"ball spawn on the ground", R"("Transform2DVertical": { "position": 1 })",
       R"("Transform2DVertical": { "position": 0 })", "entities[12].components.Transform2DVertical.position",
       "on the ground"},
      {"missing goal", R"("Goal": { "scoringTeam": 0 },)", "", "entities", "has no goal that scores for team 0"},
      {"goal linked to its scoring team", R"("TeamLink": { "team": 0 })", R"("TeamLink": { "team": 1 })",
       "entities[0].components.TeamLink.team", "the goal scores for team 1, so team 0 defends it"},
      {"goal without a team", "\"Goal\": { \"scoringTeam\": 0 },\n        \"TeamLink\": { \"team\": 1 }",
       R"("Goal": { "scoringTeam": 0 })", "entities[1].components", "defending team 1"},
      {"goal that is no trigger", R"("halfExtents": [1, 3], "isTrigger": true)", R"("halfExtents": [1, 3])",
       "entities[0].components", "trigger collider"},
      {"goal area on the goal layer", R"("isTrigger": true, "layer": ["GoalArea"])",
       R"("isTrigger": true, "layer": ["Goal"])", "entities[2].components.PhysicsCollider2D.layer",
       "a goal's layer: a ball in it would count as a shot on goal"},
      {"backboard trigger on the arena", R"("isTrigger": true, "layer": ["Backboard"])",
       R"("isTrigger": true, "layer": ["Arena"])", "entities[4].components.PhysicsCollider2D.layer",
       "the arena's layer"},
      {"map entity id past the table", R"("Backboard": { "behaviour": "ball/backboard" })",
       R"("Backboard": { "behaviour": "ball/backboard" }, "BallManager": { "ballEntity": 16 })",
       "entities[4].components.BallManager.ballEntity", "refers to map entity 16, but the map has 15 entities"},
      {"backboard trigger off the x axis", R"([40.2, 0], "rotation": 3.14159265)", R"([40.2, 0], "rotation": 3)",
       "entities[5].components.Transform2D.rotation", "must face +x (rotation 0) or -x (rotation pi)"},
      {"backboard without its behaviour", R"("Backboard": { "behaviour": "ball/backboard" })", R"("Backboard": {})",
       "entities[4].components.Backboard.behaviour", "must name an asset"},
      {"ball bounds that enclose nothing", R"("$type": "Map",)", R"("$type": "Map", "ballBoundsMin": [0, 35],)",
       "ballBoundsMax", "must lie above ballBoundsMin on both axes"},
      {"ball spawn outside the ball bounds", R"("$type": "Map",)", R"("$type": "Map", "ballBoundsMax": [60, 11],)",
       "entities[13].components.Transform2D.position", "puts ball spawn point 1 outside the ball bounds"},
      {"wall on two layers", R"("halfExtents": [62, 1], "layer": ["Arena"])",
       R"("halfExtents": [62, 1], "layer": ["Arena", "Ball"])", "colliders[0].layer", "exactly one layer"},
  };
  for (const Case& c : cases) {
    test::ContentFiles content;
    content.Edit(kFile, c.from, c.to);
    sim::AssetDB db;
    const std::vector<sim::AssetError> errors = content.Load(db);
    // File and field must match exactly, but the message only has to contain the given part, so
    // its wording around that part may change.
    const auto found = std::find_if(errors.begin(), errors.end(), [&](const sim::AssetError& e) {
      return e.file == kFile && e.field == c.field && e.message.find(c.message) != std::string::npos;
    });
    EXPECT_NE(found, errors.end()) << c.what << "; got:\n" << test::Joined(errors);
    // One bad field in the map leaves the database empty, so the valid assets loaded beside it
    // must be gone as well.
    EXPECT_EQ(db.Count(), 0u) << c.what << ": nothing of refused content is kept";
  }
}

}  // namespace
}  // namespace ts
