// Helpers for tests of the engine layer and of code built on it.
// Header only: it is not part of the library.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/preferences.h"
#include "platform/engine/resources.h"
#include "platform/engine/vector.h"

namespace engine::testing {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/turfstorm-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Points TURFSTORM_DATA_DIR at a fresh folder while it lives, so that no test
// touches a real profile or another test's store.
class ScopedDataDir {
 public:
  ScopedDataDir() {
    if (const char* old = std::getenv("TURFSTORM_DATA_DIR")) old_ = old;
    setenv("TURFSTORM_DATA_DIR", dir_.path().c_str(), 1);
    Preferences::Close();
  }
  ~ScopedDataDir() {
    Preferences::Close();
    if (old_) {
      setenv("TURFSTORM_DATA_DIR", old_->c_str(), 1);
    } else {
      unsetenv("TURFSTORM_DATA_DIR");
    }
  }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  std::optional<std::string> old_;
};

// Each coordinate of a within `tolerance` of b's; `what` names the case.
inline void ExpectNear(Vector3 a, Vector3 b, float tolerance, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A fresh data folder, and an engine on the manual clock whose sound goes to
// the capture sink.
class EngineTest : public ::testing::Test {
 protected:
  ~EngineTest() override { Resources::UnloadAll(); }

  ScopedDataDir data_;
  Engine engine_{EngineOptions{AudioOutput::Capture}};
};

}  // namespace engine::testing
