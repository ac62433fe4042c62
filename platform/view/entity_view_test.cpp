/*
 * Steps the engine by fractions of a tick and checks where the views stand, which of them exist
 * and what errors are reported. EntityViewTest plays a local session with scripted input for slot
 * 0; RollbackTest plays a predictive session whose slot 1 input arrives as packets. In both, a
 * runner advances the game and an updater turns its predicted frames into views. The steps taken
 * before a check decide which tick and which fraction between ticks it sees, so changing one step
 * shifts the expected numbers after it.
 */
#include "platform/view/entity_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component_types.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/view/entity_view_updater.h"
#include "platform/view/pose.h"
#include "platform/view/test_fixture.h"

namespace view {
namespace {

using test::Input;
using test::kTick;

TEST(Poses, FollowTheHandednessRule) {
  // Plane x stays x, plane y becomes z and the height becomes y: (3, -0.5) at height 2 lands at
  // (3, 2, -0.5).
  EXPECT_EQ(ToViewPosition({sim::FP::FromInt(3), sim::FP::FromRatio(-1, 2)}, sim::FP::FromInt(2)),
            (engine::Vector3{3, 2, -0.5f}));
  // A facing of +90 degrees (toward +y in the plane, +z in the view) is yaw -90.
  const engine::Vector3 facing = ToViewRotation(test::Radians(90)) * engine::Vector3::right();
  EXPECT_NEAR(facing.x, 0, 1e-4);
  EXPECT_NEAR(facing.z, 1, 1e-4);
}

class EntityViewTest : public test::ViewTest {
 protected:
  // A local game whose slot 0 input comes from `script` by poll number.
  void PlayLocal(std::function<Input(int32_t poll)> script) {
    runner_ = MakeRunner();
    runner_->SetInputPoller(runner_, [this, script = std::move(script)](int32_t slot, std::span<uint8_t> record) {
      // Polls for other slots leave polls_ alone, so the script sees 0, 1, 2 and so on, one number
      // per poll of slot 0.
      if (slot == 0) test::Write(record, script(polls_++));
    });
    runner_->Start(std::make_unique<LocalSessionDriver>(test::Setup(), 0b01));
  }
  EntityView* ViewOfSlot(int32_t slot) const {
    // Null while the entity has no view, so a test must have stepped the engine before it uses the
    // result.
    return updater_->GetView(test::ViewTest::BodyOf(*runner_->game(), slot));
  }

  SimulationRunner* runner_ = nullptr;
  EntityViewUpdater* updater_ = MakeUpdater();
  int32_t polls_ = 0;
};

TEST_F(EntityViewTest, InterpolationShowsHalfStepsAtHalfTickFrames) {
  // A moveX of 16 is one unit a tick, hence 0.5 in half a tick; a height of 8 shows as 0.5.
  PlayLocal([](int32_t) { Input in; in.moveX = 16; in.height = 8; return in; });
  std::vector<float> xs;
  for (int i = 0; i < 10; ++i) {
    engine_.Step(kTick / 2);
    // The first frames show the views' first raw poses.
    if (i >= 2) xs.push_back(ViewOfSlot(0)->object().position().x);
  }
  ASSERT_GE(xs.size(), 6u);
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 0.5f, 1e-3) << i;
  EXPECT_NEAR(ViewOfSlot(0)->object().position().y, 0.5f, 1e-4) << "height from Transform2DVertical";

  ViewOfSlot(0)->enableInterpolation = false;
  engine_.Step(kTick / 2);  // halfway between ticks
  const Pose raw = PoseOf(runner_->game()->Predicted(), test::ViewTest::BodyOf(*runner_->game(), 0));
  // An interpolated view would stand half a unit behind here, so the match shows that the switch
  // took effect.
  EXPECT_NEAR(ViewOfSlot(0)->object().position().x, raw.position.x, 1e-4);
}

TEST_F(EntityViewTest, AFacingTurningPastZeroTakesTheShortArc) {
  // -10 degrees (350) at tick 1, then +20 a tick: 10 degrees at tick 2.
  PlayLocal([](int32_t poll) { Input in; in.turn = poll == 0 ? -10 : 20; return in; });
  engine_.Step(kTick / 2);  // the views appear
  engine_.Step(2 * kTick);  // halfway from tick 1 to tick 2
  ASSERT_NE(ViewOfSlot(0), nullptr);
  // Halfway between -10 and 10 degrees is 0; the long way round would pass 180.
  EXPECT_NEAR(engine::Quaternion::Angle(ViewOfSlot(0)->object().rotation(), engine::Quaternion::identity()), 0, 0.5f);
}

TEST_F(EntityViewTest, ViewsComeAndGoWithTheirEntities) {
  // Poll 0 spawns an extra body, poll 3 clears it.
  PlayLocal([](int32_t poll) { Input in; in.spawn = poll == 0 ? 1 : poll == 3 ? 2 : 0; return in; });
  int instantiated = 0, destroyed = 0;
  engine_.Step(kTick);
  engine_.Step(kTick);
  ASSERT_EQ(updater_->ViewCount(), 3);
  sim::EntityRef extra;
  // The extra body is the one with a negative slot. The const_cast serves the Filter call; the
  // loop only reads.
  for (auto [e, m] : const_cast<sim::Frame&>(runner_->game()->Predicted()).Filter<test::Mover>())
    if (m->slot < 0) extra = e;
  EntityView* extraView = updater_->GetView(extra);
  ASSERT_NE(extraView, nullptr);
  EXPECT_EQ(extraView->object().name(), "Extra") << "the first binding the entity matches wins";
  EXPECT_EQ(ViewOfSlot(1)->object().name(), "Body");
  EXPECT_EQ(extraView->object().parent(), &updater_->object());
  EXPECT_EQ(extraView->entity(), extra);
  extraView->onDestroyed.Add([&] { ++destroyed; });
  // These two steps run polls 2 and 3, and the second removes the body. extraView must not be used
  // after that, so the checks go through the updater and the counter.
  engine_.Step(kTick);
  engine_.Step(kTick);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(updater_->GetView(extra), nullptr);
  EXPECT_EQ(updater_->ViewCount(), 2);
  (void)instantiated;
}

TEST_F(EntityViewTest, ATeleportShowsTheRawPoseOnTheNextFrame) {
  PlayLocal([](int32_t) { Input in; in.moveX = 16; return in; });
  engine_.Step(kTick);
  engine_.Step(kTick + kTick / 2);
  const Pose raw = PoseOf(runner_->game()->Predicted(), test::ViewTest::BodyOf(*runner_->game(), 0));
  EXPECT_GT(std::abs(ViewOfSlot(0)->object().position().x - raw.position.x), 0.4f) << "interpolating";
  updater_->TeleportAllEntities();
  // A quarter tick brings no new tick, so an interpolating view would still be 0.25 behind.
  engine_.Step(kTick / 4);
  const Pose now = PoseOf(runner_->game()->Predicted(), test::ViewTest::BodyOf(*runner_->game(), 0));
  EXPECT_NEAR(ViewOfSlot(0)->object().position().x, now.position.x, 1e-4);
}

TEST_F(EntityViewTest, BindingsNamingAnUnknownComponentFailNamingIt) {
  Write("views/bad", R"({"bindings": [{"component": "Mover", "template": "prefabs/body"},
                                        {"component": "Moover", "template": "prefabs/body"}]})");
  Write("views/missing", R"({"bindings": [{"component": "Mover", "template": "prefabs/nothing"}]})");
  Write("views/extra", R"({"bindings": [], "speed": 3})");
  EntityViewUpdater* bad = MakeUpdater("views/bad");
  // Capturing starts before the session, because component names are resolved against a frame's
  // layout when views are placed, not when bindings are loaded.
  engine::LogCapture log;
  PlayLocal([](int32_t) { return Input{}; });
  engine_.Step(kTick);
  EXPECT_NE(bad->error().find("bad.json: bindings[1].component: unknown simulation component \"Moover\""),
            std::string::npos) << bad->error();
  // One bad name stops the whole set: the valid first binding creates no views either.
  EXPECT_EQ(bad->ViewCount(), 0);
  EXPECT_EQ(log.Count("Moover"), 1);

  auto* other = engine::Object::Create("other")->AddComponent<EntityViewUpdater>();
  for (const auto& [path, member] : {std::pair{"views/missing", "bindings[0].template"}, {"views/extra", "speed"}}) {
    auto r = other->Bind(path);
    ASSERT_FALSE(r.ok()) << path;
    EXPECT_NE(r.error().message.find(member), std::string::npos) << r.error().message;
  }
}

// A remote body that moved a sixteenth of a unit a tick is predicted to go
// on, but stopped: the rollback pulls it back 4 ticks' worth.
class RollbackTest : public test::ViewTest {
 protected:
  void SetUp() override {
    runner_ = MakeRunner();
    auto driver = std::make_unique<PredictiveSessionDriver>(
        test::Setup(), sim::PredictionOptions{.localSlots = 0b01, .remoteSlots = 0b10}, nullptr);
    // Taken before the move below, which hands the driver to the runner.
    driver_ = driver.get();
    runner_->Start(std::move(driver));
    updater_ = MakeUpdater();
  }
  EntityView* Remote() const { return updater_->GetView(test::ViewTest::BodyOf(*runner_->game(), 1)); }
  // Runs ticks 1-8 with the remote input confirmed to tick 4, then hands it
  // ticks 5-8 as `late`; returns the remote view's x just before and after.
  std::pair<float, float> Mispredict(const Input& late) {
    Input moving;
    moving.moveX = 1;
    for (int32_t t = 1; t <= 4; ++t) driver_->Receive(test::Packet(t, 1, moving));
    // Ticks 5 to 8 have no remote input yet and are predicted to go on moving.
    for (int i = 0; i < 8; ++i) engine_.Step(kTick);
    const float before = Remote()->object().position().x;
    // Ticks 6 to 8 are confirmed with empty input, so the body rests after whatever tick 5 did.
    for (int32_t t = 5; t <= 8; ++t) driver_->Receive(test::Packet(t, 1, t == 5 ? late : Input{}));
    engine_.Step(kTick);
    // Without a rollback in this very step the returned pair would say nothing about corrections.
    EXPECT_TRUE(runner_->RolledBackThisFrame());
    return {before, Remote()->object().position().x};
  }

  SimulationRunner* runner_ = nullptr;
  PredictiveSessionDriver* driver_ = nullptr;
  EntityViewUpdater* updater_ = nullptr;
};

TEST_F(RollbackTest, TheShownPoseStaysContinuousAndItsCorrectionDecays) {
  const auto [before, after] = Mispredict(Input{});
  EXPECT_NEAR(after, before, 0.01f);
  // Before the late input the view showed tick 7 at 7/16; afterwards the body rests at 4/16,
  // leaving 3/16 = 0.1875 to hide.
  EXPECT_GT(Remote()->correction().offset.magnitude(), 0.15f) << "about 3 ticks of travel";
  for (int i = 0; i < 30; ++i) engine_.Step(kTick);
  EXPECT_LT(Remote()->correction().offset.magnitude(), 0.001f);
  // Decay alone approaches zero without reaching it; the updater's cut-off makes it exact.
  EXPECT_EQ(Remote()->correction().offset, engine::Vector3()) << "a settled correction is zero";
}

TEST_F(RollbackTest, AJumpBeyondTheTeleportDistanceSnaps) {
  Input warp;
  warp.warp = 1;  // 6 units
  const auto [before, after] = Mispredict(warp);
  // From 7/16 to 4/16 + 6 is about 5.8 units, shown at once because no correction is kept.
  EXPECT_GT(after - before, 5.5f);
  EXPECT_EQ(Remote()->correction().offset, engine::Vector3());
}


// Notes, when its entity view announces itself, where the view stands.
class Announced : public engine::Component {
 public:
  // Static because the engine creates the instances from a template and the test has no hand on
  // them; null means nobody listens.
  static inline std::vector<std::pair<sim::EntityRef, float>>* heard = nullptr;
  template <class Self, class Visitor>
  static void Fields(Self&, Visitor&) {}

 protected:
  // Subscribes in Awake so that the callback is in place when the updater invokes onInstantiated.
  // The template must hold an EntityView, since v is not checked.
  void Awake() override {
    auto* v = GetComponent<EntityView>();
    v->onInstantiated.Add([v] {
      if (heard != nullptr) heard->emplace_back(v->entity(), v->object().position().x);
    });
  }
};

TEST_F(EntityViewTest, ANewViewIsPlacedAtItsRawPoseBeforeItIsAnnounced) {
  std::vector<std::pair<sim::EntityRef, float>> heard;
  Announced::heard = &heard;
  engine::ComponentTypes::Register<Announced>("Announced");
  Write("prefabs/announced", R"({"name": "Announced", "components": [{"type": "EntityView"}, {"type": "Announced"}]})");
  Write("views/announced", R"({"bindings": [{"component": "Mover", "template": "prefabs/announced"}]})");
  engine::Destroy(&updater_->object());
  updater_ = MakeUpdater("views/announced");
  PlayLocal([](int32_t) { Input in; in.moveX = 16; return in; });
  // One long step makes the views appear 3.5 ticks in, where an interpolated pose would stand at
  // 2.5.
  engine_.Step(3 * kTick + kTick / 2);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].first, test::ViewTest::BodyOf(*runner_->game(), 0));
  EXPECT_FLOAT_EQ(heard[0].second, 3.0f) << "the raw pose of tick 3, not an interpolated one";
  // The vector is local, so the static pointer must not outlive this test.
  Announced::heard = nullptr;
}

TEST_F(RollbackTest, AResyncSnapsEveryViewAndTellsTheCallbacks) {
  Mispredict(Input{});
  // There has to be a correction to lose, or the zero below would prove nothing.
  ASSERT_GT(Remote()->correction().offset.magnitude(), 0.1f);
  const sim::Frame snapshot(driver_->session().Verified());
  ASSERT_TRUE(driver_->session().Resync(snapshot));
  engine_.Step(kTick / 2);
  EXPECT_TRUE(runner_->TeleportThisFrame());
  EXPECT_EQ(Remote()->correction().offset, engine::Vector3());
  const Pose raw = PoseOf(runner_->game()->Predicted(), test::ViewTest::BodyOf(*runner_->game(), 1));
  EXPECT_NEAR(Remote()->object().position().x, raw.position.x, 1e-5);
}

}  // namespace
}  // namespace view
