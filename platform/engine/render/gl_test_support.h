// Opening a display in tests: hidden, with SDL's offscreen driver as the
// second try. Without a context the test is skipped, unless
// $TURFSTORM_REQUIRE_GL is set (scripts/test sets it under xvfb-run), which
// makes it a failure. Header only: not part of the library.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/render/display.h"

namespace engine::testing {

// In a test's SetUp: `display_ = OpenTestDisplay(64, 64); if (!display_) return;`
inline std::unique_ptr<Display> OpenTestDisplay(int width, int height) {
  DisplayOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  options.vsync = false;
  options.allowOffscreen = true;
  auto opened = Display::Open(options);
  if (opened.ok()) return std::move(opened).value();
  if (std::getenv("TURFSTORM_REQUIRE_GL")) {
    ADD_FAILURE() << opened.error().message;
  } else {
    GTEST_LOG_(INFO) << "skipped: " << opened.error().message;
  }
  return nullptr;
}

}  // namespace engine::testing
