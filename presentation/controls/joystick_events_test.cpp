/*
 * Collects all three notifications in one list, so the test checks their order as well as their
 * number.
 */
#include "presentation/controls/joystick_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/controls/controls_test_fixture.h"

namespace ts {
namespace {

class JoystickEventsTest : public test::ControlsTest {};

TEST_F(JoystickEventsTest, AStickHeldForThreeFramesGivesOnePressTheValuesAndOneRelease) {
  auto values = Values(200, 0);
  engine::Object* o = engine::Object::Create("events");
  auto* events = o->AddComponent<JoystickEvents>();
  events->joystickValues.asset = values;
  std::vector<std::string> heard;
  events->onPressed.Add([&] { heard.push_back("pressed"); });
  events->onReleased.Add([&] { heard.push_back("released"); });
  // Tenths are written as whole numbers, so an axis of 0.2 reads "value 2".
  events->onValueChanged.Add([&](engine::Vector2 v) { heard.push_back("value " + std::to_string(int(v.x * 10))); });
  // An idle frame already raises a value; clearing the list afterwards makes the press its first
  // entry.
  Frame();
  heard.clear();
  values->active = true;
  for (int i = 1; i <= 3; ++i) {
    values->axisValue = {0.1f * static_cast<float>(i), 0};
    Frame();
  }
  EXPECT_TRUE(events->isActive());
  // Flag and axis change before the same frame, so "released" must come ahead of "value 0".
  values->active = false;
  values->axisValue = {};
  Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"pressed", "value 1", "value 2", "value 3", "released", "value 0"}));
}

}  // namespace
}  // namespace ts
