/*
 * Checks how injected pointer, wheel and key input reaches interface objects. The fixture makes an
 * event system and a canvas; a test adds panels, injects input through InputInjector and runs
 * Frame() before it looks at the results. Panels made by Target carry a Recorder, and a test's
 * recorders share one log, so comparing it checks the order of events across objects as well as
 * their kind. Where no recorder fits, tests read a button's click count, a list's content position
 * or the state polled from Input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input.h"
#include "platform/engine/ui/input_injector.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/ui_test_support.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Writes every pointer event it gets as "name:event" (ups marked cancelled).
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // Must be set before the first event arrives, since Add writes through it unchecked; Target does
  // so.
  Log* log = nullptr;
  void OnPointerDown(PointerEventData& e) override { Add("down", e); }
  void OnPointerUp(PointerEventData& e) override { Add(e.cancelled ? "up(cancelled)" : "up", e); }
  void OnPointerClick(PointerEventData& e) override { Add("click", e); }
  void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
  void OnDrag(PointerEventData& e) override { Add("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Add("end", e); }

 private:
  // An entry also ends in the pointer's id, as in "a:up(cancelled)#0", so tests can tell apart
  // pointers that hit the same object.
  void Add(const std::string& what, const PointerEventData& e) {
    log->push_back(name() + ":" + what + "#" + std::to_string(e.pointerId));
  }
};

// Turns down every point while enabled, so a hit on its object should pass to what lies behind.
class Refuser : public Component, public RaycastFilter {
 public:
  bool IsRaycastLocationValid(Vector2, const Component*) const override { return false; }
};

class RoutingTest : public testing::UiTest {
 protected:
  RoutingTest() {
    Object::Create("EventSystem")->AddComponent<EventSystem>();
    canvas_ = MakeCanvas();
  }
  // Places the panel on the canvas unless a parent is given. The recorder sits on the image's own
  // object, so the image takes the hit and the recorder gets the events.
  Recorder* Target(const std::string& name, Vector2 pos, Vector2 size, Object* parent = nullptr) {
    Image* image = Panel(parent ? *parent : canvas_->object(), name, pos, size);
    auto* r = image->object().AddComponent<Recorder>();
    r->log = &log_;
    return r;
  }
  // Turns an offset from the canvas's middle, as panels are placed, into the screen point to
  // press: {-300, 0} gives (100, 300). It relies on the middle being at (400, 300).
  static Vector2 Centre(Vector2 pos) { return Vector2{400, 300} + pos; }
  Canvas* canvas_;
  Log log_;
};

// A pointer stays with what it pressed, even when another one's events come in between. The
// stick's two moves give one begin and two drags, and its up comes before its end. The slider and
// the button have no recorder, so they are checked by value and by click count.
TEST_F(RoutingTest, ThreePointersRouteIndependentlyInOneFrame) {
  Target("stick", {-300, 0}, {100, 100});
  Slider* slider = Panel(canvas_->object(), "slider", {0, 0}, {200, 40})->object().AddComponent<Slider>();
  slider->SetMaxValue(3.5f);
  Button* button = Panel(canvas_->object(), "button", {300, 0}, {100, 100})->object().AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  InputInjector::PointerDown(0, Centre({-300, 0}));
  InputInjector::PointerDown(1, Centre({-90, 0}));
  InputInjector::PointerDown(2, Centre({300, 0}));
  InputInjector::PointerMove(0, Centre({-280, 0}));
  // The slider spans -100 to 100 about the middle, so 300 is 200 beyond its end and over the
  // button. The value must stop at the maximum of 3.5, and the button must not count a second
  // click from this pointer's release.
  InputInjector::PointerMove(1, Centre({300, 0}));  // far past the slider's end: it keeps the pointer
  InputInjector::PointerMove(0, Centre({-260, 0}));
  InputInjector::PointerUp(2, Centre({300, 0}));
  InputInjector::PointerUp(0, Centre({-260, 0}));
  InputInjector::PointerUp(1, Centre({300, 0}));
  Frame();
  EXPECT_EQ(log_, (Log{"stick:down#0", "stick:begin#0", "stick:drag#0", "stick:drag#0", "stick:up#0", "stick:end#0"}));
  EXPECT_FLOAT_EQ(slider->value(), 3.5f);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());
}

// Three presses on a: a plain tap clicks; a release over b gives a its up but no click, and b
// hears nothing; a move of 12 starts a drag, which rules out the click even though the pointer
// comes back. In the second press the release is 200 away with no move before it, and the log
// expects no drag from that.
TEST_F(RoutingTest, ClicksNeedTheReleaseOverThePressedObjectAndLittleTravel) {
  Target("a", {-100, 0}, {100, 100});
  Target("b", {100, 0}, {100, 100});
  InputInjector::Tap(Centre({-100, 0}));
  Frame();
  InputInjector::PointerDown(0, Centre({-100, 0}));
  InputInjector::PointerUp(0, Centre({100, 0}));  // released over b
  Frame();
  InputInjector::PointerDown(0, Centre({-100, 0}));
  InputInjector::PointerMove(0, Centre({-100, 12}));
  InputInjector::PointerUp(0, Centre({-100, 0}));  // back over a, but it travelled 12
  Frame();
  EXPECT_EQ(log_, (Log{"a:down#0", "a:up#0", "a:click#0",                                 //
                       "a:down#0", "a:up#0",                                              //
                       "a:down#0", "a:begin#0", "a:drag#0", "a:up#0", "a:end#0"}));
}

// Losing focus must release whatever is held, keys included, or it would stay down if the real
// release never came. The cancelled ups are expected in the order of the presses, pointer 0 before
// -1, not in the order of the ids.
TEST_F(RoutingTest, FocusLossCancelsEveryHeldPointerAndTheNextDownWorks) {
  Target("a", {-100, 0}, {100, 100});
  Target("b", {100, 0}, {100, 100});
  InputInjector::PointerDown(0, Centre({-100, 0}));
  InputInjector::PointerDown(-1, Centre({100, 0}));
  InputInjector::Key(KeyCode::Space, true);
  Frame();
  InputInjector::Focus(false);
  InputInjector::PointerUp(0, Centre({-100, 0}));  // already cancelled: nothing
  Frame();
  EXPECT_EQ(log_, (Log{"a:down#0", "b:down#-1", "a:up(cancelled)#0", "b:up(cancelled)#-1"}));
  // The cancelled key reads as released in this frame, just as if it had been let go.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  log_.clear();
  InputInjector::Focus(true);
  InputInjector::Tap(Centre({-100, 0}));
  Frame();
  EXPECT_EQ(log_, (Log{"a:down#0", "a:up#0", "a:click#0"}));
}

// Deactivating the pressed object drops its pointer: neither the move nor the release reaches it,
// and no cancelled up is sent.
TEST_F(RoutingTest, ACaptureEndsSilentlyWhenItsTargetGoes) {
  Recorder* a = Target("a", {0, 0}, {100, 100});
  InputInjector::PointerDown(0, Centre({0, 0}));
  Frame();
  a->object().SetActive(false);
  InputInjector::PointerMove(0, Centre({0, 30}));
  InputInjector::PointerUp(0, Centre({0, 30}));
  Frame();
  EXPECT_EQ(log_, (Log{"a:down#0"}));
}

// Blocking and bounds matter when a press looks for its target, not afterwards. The group stops
// blocking while the pointer is held and the pointer leaves the rectangle, yet a still gets the
// whole drag.
TEST_F(RoutingTest, ADragOutsideTheRectAndPastBlockingStillReachesItsHandler) {
  Recorder* a = Target("a", {0, 0}, {100, 100});
  auto* group = a->object().AddComponent<CanvasGroup>();
  InputInjector::PointerDown(0, Centre({0, 0}));
  Frame();
  group->SetBlocksRaycasts(false);
  InputInjector::PointerMove(0, Centre({300, 200}));
  InputInjector::PointerUp(0, Centre({300, 200}));
  Frame();
  EXPECT_EQ(log_, (Log{"a:down#0", "a:begin#0", "a:drag#0", "a:up#0", "a:end#0"}));
}

// Tries in turn the three ways a cover can let a tap through: a group that does not block, an
// image that is no raycast target, and a filter that refuses the point. Each adds one click.
TEST_F(RoutingTest, TapsPassWhatDoesNotBlockToTheButtonBehind) {
  Button* button = Panel(canvas_->object(), "button", {0, 0}, {100, 100})->object().AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Image* cover = Panel(canvas_->object(), "cover", {0, 0}, {200, 200});
  auto tap = [&] {
    InputInjector::Tap(Centre({0, 0}));
    Frame();
  };
  tap();
  EXPECT_EQ(clicks, 0);  // the cover took it, though it handles nothing
  auto* group = cover->object().AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  tap();
  group->SetBlocksRaycasts(true);
  cover->raycastTarget = false;
  tap();
  cover->raycastTarget = true;
  auto* refuser = cover->object().AddComponent<Refuser>();
  tap();
  // With the filter disabled the cover blocks again, so this last tap adds nothing and the count
  // stays at 3.
  refuser->SetEnabled(false);
  tap();
  EXPECT_EQ(clicks, 3);
  // A button that cannot be used takes the tap and does nothing with it.
  Destroy(&cover->object());
  Frame();
  button->SetInteractable(false);
  tap();
  EXPECT_EQ(clicks, 3);
  EXPECT_FALSE(button->isPressed());
}

// The viewport reaches from -50 to 50 in height, and the hidden panel from 50 to 150. The tap at
// 80 is therefore within the panel but outside the mask, and must not reach it.
TEST_F(RoutingTest, MasksAndRotationBoundHits) {
  RectTransform* viewport = Node(canvas_->object(), "viewport", {0, 0}, {100, 100});
  viewport->object().AddComponent<RectMask2D>();
  Target("hidden", {0, 100}, {100, 100}, &viewport->object());  // above the mask
  Recorder* turned = Target("turned", {200, 0}, {100, 20});
  turned->object().SetLocalEulerAngles({0, 0, 90});  // now 20 wide and 100 tall
  InputInjector::Tap(Centre({0, 80}));
  InputInjector::Tap(Centre({200, 40}), 1);   // inside only once turned
  InputInjector::Tap(Centre({240, 0}), 2);    // inside only were it not turned
  Frame();
  EXPECT_EQ(log_, (Log{"turned:down#1", "turned:up#1", "turned:click#1"}));
}

// A world canvas is hit by casting the ray its screenRay gives for a screen point, so without that
// function it takes no hits.
TEST_F(RoutingTest, WorldCanvasesTakeHitsThroughTheirCamerasRay) {
  Canvas* world = MakeCanvas(0, "sign");
  world->renderMode = RenderMode::WorldSpace;
  world->object().SetPosition({0, 0, 10});
  world->object().SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 units a metre
  world->GetComponent<RectTransform>()->SetSizeDelta({200, 200});
  Target("board", {0, 0}, {100, 100}, &world->object());
  Frame();
  EXPECT_EQ(EventSystem::RaycastTop({400, 300}), nullptr);  // no camera yet: no hits
  // A camera at the origin looking down +z, one pixel a centimetre at the sign.
  world->screenRay = [](Vector2 p) {
    // Ten metres away, a pixel shifts the ray by 10 / 1000 = 0.01 m. The board is 100 units of
    // 0.01 m, so it reaches 0.5 m from its middle: 40 pixels (0.4 m) hit and 60 pixels (0.6 m)
    // miss.
    return std::optional<Ray>(Ray({0, 0, 0}, {(p.x - 400) / 1000, (p.y - 300) / 1000, 1}));
  };
  InputInjector::Tap({400 + 40, 300});  // 0.4 m off centre: inside the 1 m board
  InputInjector::Tap({400 + 60, 300}, 1);
  Frame();
  EXPECT_EQ(log_, (Log{"board:down#0", "board:up#0", "board:click#0"}));
}

TEST_F(RoutingTest, ASwipeInAListScrollsAndClicksNothing) {
  RectTransform* view = Node(canvas_->object(), "list", {0, 0}, {200, 100});
  view->object().AddComponent<Image>();
  view->object().AddComponent<RectMask2D>();
  auto* list = view->object().AddComponent<ScrollRect>();
  list->horizontal = false;
  // Without inertia the content stays where the drag leaves it, so its position can be compared
  // exactly.
  list->inertia = false;
  RectTransform* content = Node(view->object(), "content", {0, 0}, {0, 300});
  // Anchored across the parent's top edge with its pivot there too, the content is as wide as the
  // view, and an anchored y of 0 lines up the two tops. Scrolling down the list then raises y.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  list->content = content;
  Button* row = Panel(content->object(), "row", {0, -50}, {200, 50})->object().AddComponent<Button>();
  row->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
  int clicks = 0;
  row->onClick.Add([&] { ++clicks; });
  Frame();
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1);
  Vector2 at = Centre({0, 0});
  InputInjector::Drag(at, at + Vector2{0, 30}, 3);
  Frame(5);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(row->isPressed());
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 30);
  // The content is 300 high and the view 100, so there are 200 to scroll; 30 of them leave 0.85.
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1 - 30.0f / 200);
  // Content that fits reads 0, ignores writes and keeps to the top.
  content->SetSizeDelta({0, 50});
  Frame();
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0);
  list->SetVerticalNormalizedPosition(0.5f);
  // The content was still 30 up when it shrank, so the spring needs these frames to bring it back
  // to the top.
  Frame(60);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.05f);
}

TEST_F(RoutingTest, ListsWheelAndSpringBackFromTheirEdges) {
  RectTransform* view = Node(canvas_->object(), "list", {0, 0}, {200, 100});
  view->object().AddComponent<Image>();
  auto* list = view->object().AddComponent<ScrollRect>();
  list->horizontal = false;
  RectTransform* content = Node(view->object(), "content", {0, 0}, {0, 300});
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  list->content = content;
  // The wheel call carries no position, so the mouse must first be put over the list.
  InputInjector::PointerMove(-1, Centre({0, 0}));
  InputInjector::Wheel({0, -2});  // down the list
  Frame();
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 2 * list->scrollSensitivity);
  // Dragged down past the top, it gives way less than the finger moves and
  // springs back once released.
  Vector2 at = Centre({0, 0});
  InputInjector::Drag(at, at - Vector2{0, 100}, 2, 0);
  Frame(3);
  EXPECT_LT(content->anchoredPosition().y, 0);
  // The content starts 40 up from the wheel, so following the finger fully would take it to 40 -
  // 100 = -60. The resistance past the edge must keep it above that.
  EXPECT_GT(content->anchoredPosition().y, -100 + 40);
  Frame(60);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.05f);
  EXPECT_NEAR(list->verticalNormalizedPosition(), 1, 1e-3f);
}

// The fixture already made the first event system, so the second one must switch itself off. The
// loaded scene builds nothing, so the current one afterwards can only be a survivor.
TEST_F(RoutingTest, OneEventSystemRunsAndOutlivesALoad) {
  EventSystem* first = EventSystem::current();
  auto* second = Object::Create("another")->AddComponent<EventSystem>();
  EXPECT_FALSE(second->enabled());
  SceneManager::SetBuildList({SceneEntry{"next", 1, [] {}}});
  ASSERT_TRUE(SceneManager::LoadScene("next"));
  Frame();
  EXPECT_EQ(EventSystem::current(), first);
}

// The answer is kept per pointer: the mouse is over the panel, while finger 3 is pressed at (300,
// 200) from the middle, well outside its 50 on either side.
TEST_F(RoutingTest, PointerOverTellsThePanelFromTheStage) {
  Panel(canvas_->object(), "panel", {0, 0}, {100, 100});
  EventSystem* es = EventSystem::current();
  ASSERT_NE(es, nullptr);
  EXPECT_FALSE(es->IsPointerOverGameObject(-1));
  InputInjector::PointerMove(-1, Centre({0, 0}));
  InputInjector::PointerDown(3, Centre({300, 200}));
  Frame();
  EXPECT_TRUE(es->IsPointerOverGameObject(-1));
  EXPECT_FALSE(es->IsPointerOverGameObject(3));
}

// Walks finger 5 through its phases one frame at a time, while finger 6 joins a frame later and is
// cancelled. The mouse position must follow 5, the first one down, and not the newer 6.
TEST_F(RoutingTest, TouchPhasesOverFourFramesAndTheMouseFollowsTheFirstFinger) {
  InputInjector::PointerDown(5, {10, 10});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  InputInjector::PointerMove(5, {20, 15});
  InputInjector::PointerDown(6, {100, 100});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 5}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::mousePosition(), (Vector2{20, 15}));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  InputInjector::PointerUp(5, {20, 15});
  InputInjector::PointerCancel(6);
  Frame();
  // Touches that ended or were cancelled are still listed for this one frame, so that polling code
  // can see the last phase; the next frame has none.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace engine
