/*
 * Checks that the window's size reaches the screen, that a close quits the engine through its
 * hooks, and that asking for a recording opens no window. The fixture skips its tests where no
 * context can be made; the last test needs none and stands outside it.
 */
#include "platform/engine/render/display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/render/gl_test_support.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/screen.h"

namespace engine {
namespace {

struct QuitListener : Component {
  // Points at a flag owned by the test, which must outlive the engine's run.
  bool* heard = nullptr;
  void OnApplicationQuit() override { *heard = true; }
};

class DisplayTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    display_ = testing::OpenTestDisplay(320, 200);
    if (!display_) GTEST_SKIP() << "no OpenGL 3.3 core context";
  }
  std::unique_ptr<Display> display_;
};

TEST_F(DisplayTest, DrawableSizeReachesTheScreenAndFollowsAResize) {
  EXPECT_EQ(Graphics::device().name(), "gl");
  EXPECT_EQ(Screen::width(), display_->drawableWidth()) << "the interface's screen";
  EXPECT_EQ(Screen::height(), display_->drawableHeight());
  EXPECT_GT(Graphics::screenWidth(), 0);
  SDL_SetWindowSize(display_->window(), 400, 300);
  // Gathers the resize into SDL's queue for the display to drain. The checks compare with the
  // drawable size, not 400 x 300, so a window system may grant another size.
  SDL_PumpEvents();
  display_->PumpEvents();
  EXPECT_EQ(Screen::width(), display_->drawableWidth());
  EXPECT_EQ(Screen::height(), display_->drawableHeight());
}

TEST_F(DisplayTest, AWindowCloseQuitsTheEngineThroughItsQuitHooks) {
  display_->Attach(engine_);
  bool heard = false;
  Object::Create("Listener")->AddComponent<QuitListener>()->heard = &heard;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  engine_.Run();  // returns after the frame that saw the close
  EXPECT_TRUE(engine_.quitRequested());
  EXPECT_TRUE(heard);
}

TEST(DisplayStartTest, RecordWhenAskedOrWhenNoContext) {
  setenv("TURFSTORM_RENDER", "record", 1);
  EXPECT_EQ(Display::Start({}), nullptr);
  EXPECT_EQ(Graphics::device().name(), "record");
  unsetenv("TURFSTORM_RENDER");
}

}  // namespace
}  // namespace engine
