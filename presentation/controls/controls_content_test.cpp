// The authored stick and slider assets under content/client/controls load
// strictly and carry the values the controls are tuned with.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/resources.h"
#include "platform/engine/test_support.h"
#include "presentation/controls/joystick_values.h"
#include "presentation/controls/slider_pad_config.h"

namespace ts {
namespace {

class ControlsContentTest : public engine::testing::EngineTest {};

// One row per stick: the dead zone and the hidden flag differ, the rest is common to all five. The
// ability sticks are the hidden ones, since their slots start out of sight.
TEST_F(ControlsContentTest, EveryStickAssetLoadsWithItsTuning) {
  struct Case {
    const char* name;
    float deadZone;
    bool hidden;
  };
  for (Case c : {Case{"move", 0.05f, false}, Case{"kick", 0.3f, false}, Case{"ability1", 0.3f, true},
                 Case{"ability2", 0.3f, true}, Case{"emote", 0.2f, false}}) {
    auto loaded = engine::Resources::Load<JoystickValues>(std::string("controls/") + c.name);
    // Stops the test on a failed load, because the value is dereferenced on the next line.
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    const JoystickValues& v = *loaded.value();
    EXPECT_FLOAT_EQ(v.deadZoneValue, c.deadZone) << c.name;
    EXPECT_EQ(v.isHidden, c.hidden) << c.name;
    EXPECT_TRUE(v.isFixed) << c.name;
    EXPECT_FLOAT_EQ(v.snapBack, 0.1f) << c.name;
    EXPECT_GT(v.joystickSize, 0) << c.name;
  }
  auto again = engine::Resources::Load<JoystickValues>("controls/move");
  auto first = engine::Resources::Load<JoystickValues>("controls/move");
  // Both handles are alive here, so equal addresses mean one object. The sharing matters: a
  // control writes its state into the asset and the poller reads it from there.
  EXPECT_EQ(again.value().get(), first.value().get()) << "one shared asset per stick";
  auto zoom = engine::Resources::Load<SliderPadConfig>("controls/zoom");
  ASSERT_TRUE(zoom.ok()) << zoom.error().message;
  EXPECT_FLOAT_EQ(zoom.value()->Width, 420);
}

}  // namespace
}  // namespace ts
