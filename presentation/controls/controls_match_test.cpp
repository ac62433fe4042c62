// The controls against the real match: the authored content with idle bots
// in a LocalSession run by the view layer's runner, slot 0 played through
// the on-screen controls and the runner's input poll.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/resources.h"
#include "platform/view/entity_view.h"
#include "platform/view/entity_view_updater.h"
#include "platform/view/simulation_runner.h"
#include "presentation/controls/auto_input.h"
#include "presentation/controls/controls_test_fixture.h"
#include "presentation/controls/emote_wheel.h"
#include "presentation/core/event_verification.h"
#include "simulation/events/events_character.h"
#include "simulation/match/game_system.h"
#include "simulation/session/content_test_fixture.h"
#include "simulation/session/match_session.h"
#include "simulation/state/components.h"
#include "simulation/wire/runtime_player.h"

namespace ts {
namespace {

using engine::InputInjector;
using engine::Vector2;

// Stepping the engine by one simulation tick at a time lets Ticks(n) stand for n ticks of the
// match.
constexpr float kTick = static_cast<float>(view::kTickSeconds);

// Runs a real match under the control fixture. The match content goes into assets_ and setup_,
// while the view side reads a small temporary directory holding one plain prefab and the binding
// that gives each Character a view. No game exists until StartMatch, so Verified, CharacterOf and
// Get must not be called before it.
class ControlsMatchTest : public test::ControlsTest {
 protected:
  ControlsMatchTest() {
    // Has to precede the binding below, since the plain prefab names the EntityView type.
    view::RegisterEntityViewTypes();
    engine::Resources::SetRoot(content_.path());
    Write("prefabs/plain", R"({"name": "Plain", "components": [{"type": "EntityView"}]})");
    Write("views/match", R"({"bindings": [{"component": "Character", "template": "prefabs/plain"}]})");
    test::SetUpContentMatch(assets_, setup_, {.idleBots = true});
    // AutoInput's handlers can reach this registry through GetInstance; the icon test reads its
    // key count.
    engine::Object::Create("Registry")->AddComponent<EventVerification>();
    runner_ = engine::Object::Create("Match")->AddComponent<view::SimulationRunner>();
    updater_ = engine::Object::Create("Views")->AddComponent<view::EntityViewUpdater>();
    EXPECT_TRUE(updater_->Bind("views/match").ok());
  }
  // Undoes the redirect while content_ still exists, as members are destroyed after this body, so
  // a later test does not look in this one's directory.
  ~ControlsMatchTest() override { engine::Resources::SetRoot(""); }

  void Write(const std::string& name, const std::string& text) {
    const std::string file = content_ / (name + ".json");
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << text;
  }

  // The match with slot 0 on this device and joined (red); slot 1 is
  // another device's, joined blue when asked.
  void StartMatch(bool remotePlayer = false) {
    auto driver = std::make_unique<view::LocalSessionDriver>(MakeSessionSetup(setup_), uint8_t{0x01});
    // The runner takes ownership of the driver below, so this raw pointer is kept for Join. It is
    // valid for as long as the runner holds the driver.
    driver_ = driver.get();
    runner_->Start(std::move(driver));
    Join(0, 0);
    if (remotePlayer) Join(1, 1);
  }
  void Join(int32_t slot, int32_t team) {
    // The slot is connected first and then handed its player record, which carries the name and
    // the preferred team. A failed ASSERT leaves just this helper; the calling test goes on with
    // the failure recorded.
    driver_->local().SetConnected(slot, true);
    RuntimePlayer p;
    p.username = "player" + std::to_string(slot);
    p.preferredTeam = team;
    const auto bytes = RuntimePlayer::ToByteArray(p, 256);
    ASSERT_TRUE(bytes.ok());
    ASSERT_TRUE(driver_->local().SetPlayerRecord(slot, bytes.value));
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(kTick);
    // There may be no game yet, as when the emote test flicks before the match starts. With one, a
    // stopped simulation is reported with its own error instead of as a puzzling failure later on.
    if (view::Game* game = runner_->game()) {
      ASSERT_FALSE(game->Stopped()) << game->Error();
    }
  }
  const sim::Frame& Verified() const { return runner_->game()->Verified(); }
  sim::EntityRef CharacterOf(int32_t slot) const {
    sim::EntityRef e;
    // The result of the lookup is dropped: a slot without a character leaves the reference
    // invalid, so callers check IsValid.
    GameSystem::TryGetPlayerEntity(Verified(), slot, e);
    return e;
  }
  template <class T>
  const T& Get(sim::EntityRef e) const {
    // The cast is there just to call Get on the const verified frame; the component is handed out
    // as const, and tests must not write through it.
    return const_cast<sim::Frame&>(Verified()).Get<T>(e);
  }

  engine::testing::TempDir content_;
  sim::AssetDB assets_;
  MatchSetup setup_;
  view::SimulationRunner* runner_;
  view::EntityViewUpdater* updater_;
  view::LocalSessionDriver* driver_ = nullptr;
};

// The emote wheel over its stick.
class EmoteMatchTest : public ControlsMatchTest {
 protected:
  EmoteMatchTest() {
    values_ = Values(200, 0.2f);
    stick_ = MakeJoystick(values_, {500, 200}, {400, 400});
    stick_->isEmoteJoystick = true;
    engine::Object& o = *engine::Object::Create("EmoteWheel", &canvas_->object());
    display_ = engine::Object::Create("Display", &o);
    // Asleep while the references are bound, so that the wheel finds them all when it wakes at
    // SetActive(true) below.
    o.SetActive(false);
    wheel_ = o.AddComponent<EmoteWheel>();
    // The wheel and the stick are linked through this shared asset alone: the stick writes its
    // state there and the wheel reads it.
    wheel_->emoteStick.asset = values_;
    wheel_->emoteWheelDisplay.target = engine::Weak<engine::Object>(display_);
    test::Bind(wheel_->entityViewUpdater, updater_);
    for (int i = 0; i < EmoteWheel::kSectors; ++i) {
      engine::Image* field = Panel(*display_, "Field" + std::to_string(i), {0, 0}, {10, 10});
      // The wheel's pictures must not take touches, which belong to the stick.
      field->raycastTarget = false;
      wheel_->emojiContainers.emplace_back().target = engine::Weak<engine::Image>(field);
    }
    cancel_ = Panel(*display_, "Cancel", {0, 0}, {10, 10});
    cancel_->raycastTarget = false;
    test::Bind(wheel_->cancel, cancel_);
    o.SetActive(true);
  }

  // Press, drag along `direction` (zero: stay at the centre), release.
  void Flick(Vector2 direction) {
    // The same position the fixture gives the stick; the two have to be changed together.
    const Vector2 centre = Px({500, 200});
    InputInjector::PointerDown(0, centre);
    // Ticks between the steps let the wheel see the press, the drag and the release as separate
    // states. Injected in one go, the chosen direction might never be seen.
    Ticks(1);
    InputInjector::PointerMove(0, centre + direction * 80);
    Ticks(2);
    InputInjector::PointerUp(0, centre + direction * 80);
    Ticks(3);
  }

  std::shared_ptr<JoystickValues> values_;
  Joystick* stick_;
  EmoteWheel* wheel_;
  engine::Object* display_;
  engine::Image* cancel_;
};

// Six sectors of 60 degrees run clockwise from straight left: up is 90 degrees round, so 90 / 60
// gives sector 1, and down is 270 degrees round, sector 4. The cases just beside 60 and 180
// degrees pin the borders, and straight right, exactly on one, belongs to the later sector 3. An
// axis of zero or nearly zero selects nothing, which is -1.
TEST(EmoteWheelSector, ByStickDirection) {
  struct Case {
    Vector2 axis;
    int sector;
  };
  const float r60 = 60 * static_cast<float>(M_PI) / 180;
  for (Case c : {Case{{-1, 0}, 0}, Case{{0, 1}, 1}, Case{{1, 1}, 2}, Case{{1, 0}, 3}, Case{{0, -1}, 4},
                 Case{{-1, -1}, 5}, Case{{-std::cos(r60) - 1e-4f, std::sin(r60)}, 0},
                 Case{{-std::cos(r60) + 1e-3f, std::sin(r60)}, 1}, Case{{1, 1e-4f}, 2}, Case{{1, -1e-4f}, 3},
                 Case{{0, 0}, -1}, Case{{1e-6f, 0}, -1}})
    EXPECT_EQ(EmoteWheel::SelectedSector(c.axis), c.sector) << c.axis.x << ", " << c.axis.y;
}

TEST_F(EmoteMatchTest, PushedUpAndReleasedTheChosenEmoteReachesTheMatch) {
  std::vector<int32_t> shown;
  Flick({0, 1});  // before any game: nothing to send to
  EXPECT_FALSE(display_->activeSelf()) << "the wheel hides on release";
  StartMatch();
  // The listener can be added only after StartMatch, since the session belongs to the running
  // game.
  runner_->game()->driver().session().Events().Listen<EventShowEmote>(
      [&](const EventShowEmote& e) { shown.push_back(e.emoteIndex); });
  // The player needs a few ticks to join and get a character, and the wheel finds its view from
  // that.
  Ticks(3);
  ASSERT_TRUE(CharacterOf(0).IsValid());
  ASSERT_NE(wheel_->playerView(), nullptr) << "the local character's view, found when the player got ready";
  EXPECT_EQ(wheel_->playerView()->entity(), CharacterOf(0));

  const Vector2 centre = Px({500, 200});
  // Pressed and dragged by hand rather than with Flick, so that the wheel can be examined while it
  // is still open.
  InputInjector::PointerDown(0, centre);
  InputInjector::PointerMove(0, centre + Vector2{0, 80});
  Ticks(1);
  EXPECT_TRUE(display_->activeSelf());
  EXPECT_EQ(wheel_->previousSelectedEmoteIndex(), 1);
  EXPECT_EQ(wheel_->emojiContainers[1]->color(), wheel_->selectedColor);
  // With a sector selected the cancel picture keeps the default colour, so one picture at a time
  // is marked.
  EXPECT_EQ(cancel_->color(), wheel_->defaultColor);
  InputInjector::PointerUp(0, centre + Vector2{0, 80});
  Ticks(4);
  // The sector is an index into the equipped emotes, and the match receives the emote found there,
  // not the sector number. Comparing the whole vector also proves it was sent once.
  EXPECT_EQ(shown, (std::vector<int32_t>{wheel_->equippedEmotes()[1]}));
  EXPECT_FALSE(display_->activeSelf());

  Flick({0, 0});
  Ticks(4);
  EXPECT_EQ(shown.size(), 1u) << "a release at the centre sends nothing";
  EXPECT_FALSE(display_->activeSelf());
}

TEST_F(EmoteMatchTest, ABeforeTheLocalPlayerIsReadyReleaseSendsNothing) {
  std::vector<int32_t> shown;
  // Starts the runner without Join, unlike StartMatch, so the game runs but slot 0 has no ready
  // player.
  auto driver = std::make_unique<view::LocalSessionDriver>(MakeSessionSetup(setup_), uint8_t{0x01});
  driver_ = driver.get();
  runner_->Start(std::move(driver));
  runner_->game()->driver().session().Events().Listen<EventShowEmote>(
      [&](const EventShowEmote& e) { shown.push_back(e.emoteIndex); });
  Ticks(2);
  Flick({0, 1});
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(display_->activeSelf());
  // Without a ready player the wheel has no view to act for, which is why the release above sends
  // nothing.
  EXPECT_EQ(wheel_->playerView(), nullptr);
}

// The whole control panel steering slot 0's character.
class SteeredMatchTest : public ControlsMatchTest {
 protected:
  // Builds the smallest panel AutoInput needs for these tests: a move stick, a kick button, a
  // tackle button and three objects it shows or hides. The touch zones lie apart, so each pointer
  // reaches one control. The runner's input poll carries their state into the match.
  SteeredMatchTest() {
    move_ = Values(200, 0.05f);
    kick_ = Values(200, 0.3f);
    // Uses the default position, (-500, -200) from the centre, which Steer and the kick test
    // repeat.
    MakeJoystick(move_);
    kickButton_ = MakeButtonJoystick(kick_, {700, -300});
    kickButton_->displacementBeforeActivating = 30;
    engine::Image* tackle = Panel(canvas_->object(), "TackleRush", {400, -300}, {160, 160});
    tackle->object().AddComponent<TouchButton>();
    engine::Object& o = *engine::Object::Create("Controls", &canvas_->object());
    tackleIcon_ = engine::Object::Create("TackleIcon", &o);
    dodgeIcon_ = engine::Object::Create("DodgeIcon", &o);
    scoreboard_ = engine::Object::Create("OpenScoreboard", &o);
    o.SetActive(false);
    input_ = o.AddComponent<AutoInput>();
    input_->moveJoystick.asset = move_;
    test::Bind(input_->kickJoystick, kickButton_);
    test::Bind(input_->tackleRushButton, tackle->object().GetComponent<TouchButton>());
    input_->tackleRushImage.target = engine::Weak<engine::Object>(tackleIcon_);
    input_->dodgeImage.target = engine::Weak<engine::Object>(dodgeIcon_);
    input_->_OpenScoreboardButton.target = engine::Weak<engine::Object>(scoreboard_);
    o.SetActive(true);
  }
  // Points the held move stick from its centre along `direction`.
  void Steer(Vector2 direction) { InputInjector::PointerMove(0, Px({-500, -200}) + direction.normalized() * 80); }
  // Positions are fixed point with 16 fractional bits, so a raw value of 98304 becomes 98304 /
  // 65536 = 1.5.
  Vector2 PositionOf(sim::EntityRef e) const {
    const auto& p = Get<sim::Transform2D>(e).position;
    return {static_cast<float>(p.x.raw) / 65536, static_cast<float>(p.y.raw) / 65536};
  }

  std::shared_ptr<JoystickValues> move_, kick_;
  ButtonJoystick* kickButton_;
  AutoInput* input_;
  engine::Object* tackleIcon_;
  engine::Object* dodgeIcon_;
  engine::Object* scoreboard_;
};

TEST_F(SteeredMatchTest, TheMoveStickRunsTheCharacterAndTheKickButtonChargesAndKicks) {
  StartMatch();
  int kicks = 0;
  runner_->game()->driver().session().Events().Listen<EventCharacterDidKick>([&](const EventCharacterDidKick& e) {
    // Other characters are in the match too, so only kicks by slot 0's character are counted.
    if (e.entity == CharacterOf(0)) ++kicks;
  });
  Ticks(3);
  const sim::EntityRef me = CharacterOf(0);
  ASSERT_TRUE(me.IsValid());
  const float startX = PositionOf(me).x;
  InputInjector::PointerDown(0, Px({-500, -200}));
  Steer({1, 0});
  Ticks(60);
  EXPECT_GT(PositionOf(me).x, startX + 1) << "60 ticks of the stick pushed right";

  // To the ball, wherever it lies, until the character holds it.
  const sim::EntityRef ball = const_cast<sim::Frame&>(Verified()).GetSingleton<BallManager>().ballEntity;
  // Aims again on every tick, because the character moves and the ball may. The limit of 1200
  // ticks keeps a character that never arrives from hanging the test; the assertion after the loop
  // then reports it.
  for (int i = 0; i < 1200 && !Get<Character>(me).Ball.IsValid(); ++i) {
    Steer(PositionOf(ball) - PositionOf(me));
    Ticks(1);
  }
  ASSERT_TRUE(Get<Character>(me).Ball.IsValid()) << "the character reached the ball";
  InputInjector::PointerUp(0, Px({-500, -200}));

  // A press without a drag, so the kick is charged by holding alone and has no direction from the
  // stick. It uses another pointer id than the move stick.
  InputInjector::PointerDown(1, Px({700, -300}));
  Ticks(20);
  EXPECT_TRUE(kick_->active);
  EXPECT_GT(Get<Character>(me).KickStrength.raw, 0) << "holding kick charges it";
  // Checked before the release, so the single kick counted below can only come from letting go.
  EXPECT_EQ(kicks, 0);
  InputInjector::PointerUp(1, Px({700, -300}));
  Ticks(5);
  EXPECT_EQ(kicks, 1) << "the release kicks";
}

TEST_F(SteeredMatchTest, TheWarmupHidesTheScoreboardButtonAndOnlyTheLocalCharacterSwapsTheIcons) {
  // The second player gives the match a character that is not local, which the icon checks below
  // need.
  StartMatch(true);
  Ticks(3);
  EXPECT_FALSE(scoreboard_->activeSelf()) << "hidden in the warm-up, from the first verified frame";
  const sim::EntityRef other = CharacterOf(1);
  ASSERT_TRUE(other.IsValid());
  // Sets a known starting state by hand, so that any swap made by the handler would show.
  tackleIcon_->SetActive(true);
  dodgeIcon_->SetActive(false);
  // The event is built here and passed straight to the handler, so the outcome depends on its
  // fields and not on how play develops.
  EventOnCharacterStateChanged e;
  e.entity = other;
  e.oldState = ECharacterState::HoldBall;
  e.newState = ECharacterState::Idle;
  e.frame = &Verified();
  e.session = &runner_->game()->driver().session();
  e.verified = true;
  input_->OnCharacterStateChanged(e);
  // The other character first loses the ball and then gains it, covering both directions of the
  // swap; neither may touch this player's icons.
  e.oldState = ECharacterState::Idle;
  e.newState = ECharacterState::Kicking;
  input_->OnCharacterStateChanged(e);
  EXPECT_TRUE(tackleIcon_->activeSelf());
  EXPECT_FALSE(dodgeIcon_->activeSelf());

  // Same event, with just the entity changed, so the swap that follows is due to the character
  // being the local one. Going from Idle to Kicking counts as gaining the ball.
  e.entity = CharacterOf(0);
  input_->OnCharacterStateChanged(e);
  EXPECT_TRUE(dodgeIcon_->activeSelf()) << "the local character took the ball: the dodge icon";
  EXPECT_FALSE(tackleIcon_->activeSelf());
  // The events were marked verified, so the handler has nothing to roll back and registers no key.
  EXPECT_EQ(EventVerification::GetInstance()->KeyCount(), 0u) << "a synced change is final: no undo";
}

}  // namespace
}  // namespace ts
