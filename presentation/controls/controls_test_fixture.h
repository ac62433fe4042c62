// For the controls' tests: an engine with an event system, an overlay canvas
// on a 1920 x 1080 screen, and sticks and buttons built the way the control
// panel template builds them (touch zone, base, pivot, nub).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_injector.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/screen.h"
#include "platform/engine/ui/ui_test_support.h"
#include "presentation/controls/button_joystick.h"
#include "presentation/controls/joystick.h"
#include "presentation/controls/stick_motion.h"

namespace ts::test {

inline void ExpectNear(engine::Vector2 a, engine::Vector2 b, const std::string& what, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
}

template <class T>
void Bind(engine::ComponentRef<T>& ref, T* target) {
  ref.target = engine::Weak<T>(target);
}

class ControlsTest : public engine::testing::UiTest {
 protected:
  ControlsTest() {
    engine::Screen::SetSize(1920, 1080);
    engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
    canvas_ = MakeCanvas();
  }

  static std::shared_ptr<JoystickValues> Values(float size, float deadZone, bool fixed = true) {
    auto v = std::make_shared<JoystickValues>();
    v->joystickSize = size;
    v->deadZoneValue = deadZone;
    v->isFixed = fixed;
    return v;
  }

  // Parts every stick has: a touch zone of `zone` units at `pos` (from the
  // canvas's centre), its base with a pivot and a nub.
  struct Parts {
    engine::RectTransform* zone;
    engine::RectTransform* base;
    engine::RectTransform* pivot;
    engine::RectTransform* nub;
    engine::Image* image;
  };
  Parts MakeParts(const std::string& name, engine::Vector2 pos, engine::Vector2 zone) {
    engine::Image* touch = Panel(canvas_->object(), name, pos, zone);
    engine::RectTransform* base = Node(touch->object(), "Base", {0, 0}, {100, 100});
    base->object().AddComponent<engine::Image>()->raycastTarget = false;
    engine::RectTransform* pivot = Node(base->object(), "Pivot", {0, 0}, {0, 0});
    engine::RectTransform* nub = Node(base->object(), "Nub", {0, 0}, {50, 50});
    nub->object().AddComponent<engine::Image>()->raycastTarget = false;
    return {&touch->rectTransform(), base, pivot, nub, touch};
  }

  Joystick* MakeJoystick(std::shared_ptr<JoystickValues> values, engine::Vector2 pos = {-500, -200},
                         engine::Vector2 zone = {800, 600}) {
    Parts p = MakeParts("MoveStick", pos, zone);
    engine::Object& o = p.zone->object();
    o.AddComponent<engine::CanvasGroup>();
    engine::RectTransform* rest = Node(o, "Rest", {0, 0}, {0, 0});
    o.SetActive(false);  // built asleep, as a template's copy is: Awake finds its fields
    auto* j = o.AddComponent<Joystick>();
    j->joystickValues.asset = std::move(values);
    Bind(j->nubPivotRect, p.pivot);
    Bind(j->nubRect, p.nub);
    Bind(j->bgRect, p.base);
    Bind(j->defaultJoystickPosRect, rest);
    Bind(j->canvasGroup, o.GetComponent<engine::CanvasGroup>());
    o.SetActive(true);
    return j;
  }

  ButtonJoystick* MakeButtonJoystick(std::shared_ptr<JoystickValues> values, engine::Vector2 pos = {600, -200}) {
    const float s = values->joystickSize;
    Parts p = MakeParts("KickButton", pos, {s, s});
    engine::Object& o = p.zone->object();
    o.SetActive(false);
    auto* b = o.AddComponent<ButtonJoystick>();
    b->joystickValues.asset = std::move(values);
    Bind(b->nubPivotRect, p.pivot);
    Bind(b->nubRect, p.nub);
    Bind(b->bgRect, p.base);
    Bind(b->buttonImage, p.image);
    o.SetActive(true);
    return b;
  }

  // The screen pixel of a point given from the canvas's centre.
  static engine::Vector2 Px(engine::Vector2 fromCentre) {
    return {960 + fromCentre.x, 540 + fromCentre.y};
  }

  engine::Canvas* canvas_;
};

}  // namespace ts::test
