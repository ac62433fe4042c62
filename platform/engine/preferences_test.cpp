#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs `body(ready)` in a child process, which ends itself (by a signal or
// _exit) unless the parent kills it: with a kill delay, the parent waits until
// the child calls ready() (at most 10 s), sleeps the delay, and kills it.
// Returns the wait status.
template <class Body>
int RunChild(Body body, std::chrono::microseconds kill_after = std::chrono::microseconds::zero()) {
  Preferences::Close();  // the child opens the store itself
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(pipe_ends[0]);
    auto ready = [fd = pipe_ends[1]] {
      char byte = 1;
      (void)!write(fd, &byte, 1);
    };
    body(ready);
    _exit(0);
  }
  close(pipe_ends[1]);
  if (kill_after.count() > 0) {
    pollfd wait_ready{pipe_ends[0], POLLIN, 0};
    poll(&wait_ready, 1, 10000);
    std::this_thread::sleep_for(kill_after);
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(pipe_ends[0]);
  return status;
}

class PreferencesTest : public ::testing::Test {
 protected:
  testing::ScopedDataDir data_;
};

TEST_F(PreferencesTest, ValuesKeysAndKindsRoundTripThroughTheFile) {
  const std::string hostile = "x'); DROP TABLE prefs;--";
  EXPECT_EQ(Preferences::GetString("absent"), "");
  EXPECT_EQ(Preferences::GetInt("absent", 7), 7);
  Preferences::SetString(hostile, "still here");
  Preferences::SetString("text", std::string("nul\0inside", 10));
  Preferences::SetInt("count", -42);
  Preferences::SetFloat("ratio", 0.1f);
  Preferences::SetInt("doomed", 1);
  ASSERT_TRUE(Preferences::Save());
  Preferences::DeleteKey("doomed");
  ASSERT_TRUE(Preferences::Save());

  Preferences::Close();  // as a new run would find it
  EXPECT_EQ(Preferences::GetString(hostile), "still here");
  EXPECT_EQ(Preferences::GetString("text"), std::string("nul\0inside", 10));
  EXPECT_EQ(Preferences::GetInt("count"), -42);
  EXPECT_EQ(Preferences::GetFloat("ratio"), 0.1f);
  EXPECT_FALSE(Preferences::HasKey("doomed"));
  // Another kind under the key reads as the default.
  EXPECT_EQ(Preferences::GetInt("ratio", 5), 5);
  EXPECT_EQ(Preferences::GetString("count", "none"), "none");

  Preferences::DeleteAll();
  Preferences::SetInt("after", 1);
  ASSERT_TRUE(Preferences::Save());
  Preferences::Close();
  EXPECT_FALSE(Preferences::HasKey(hostile));
  EXPECT_FALSE(Preferences::HasKey("count"));
  EXPECT_EQ(Preferences::GetInt("after"), 1);
}

TEST_F(PreferencesTest, ANewProcessReadsSavedValuesAndUnsavedOnesDieWithAKill) {
  int status = RunChild([](auto) {
    Preferences::SetInt("saved", 1);
    Preferences::Save();
    Preferences::SetInt("unsaved", 2);
    Preferences::SetInt("saved", 3);
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Preferences::GetInt("saved"), 1);
  EXPECT_FALSE(Preferences::HasKey("unsaved"));
}

TEST_F(PreferencesTest, AKillDuringASaveLeavesAllOldOrAllNewValues) {
  constexpr int kKeys = 1000;
  auto key = [](int i) { return "key" + std::to_string(i); };
  for (int i = 0; i < kKeys; ++i) Preferences::SetInt(key(i), 0);
  ASSERT_TRUE(Preferences::Save());

  std::mt19937 rng(12345);
  int last_generation = 0;
  for (int run = 0; run < 20; ++run) {
    // The child saves generation after generation until it is killed, at a
    // random moment after its first save: most of its time is spent saving.
    int status = RunChild(
        [&](auto ready) {
          for (int g = Preferences::GetInt(key(0)) + 1;; ++g) {
            for (int i = 0; i < kKeys; ++i) Preferences::SetInt(key(i), g);
            Preferences::Save();
            if (g == last_generation + 1) ready();
          }
        },
        std::chrono::microseconds(500 + rng() % 15000));
    ASSERT_TRUE(WIFSIGNALED(status)) << run;
    int generation = Preferences::GetInt(key(0));
    for (int i = 1; i < kKeys; ++i) ASSERT_EQ(Preferences::GetInt(key(i)), generation) << "run " << run << " key " << i;
    EXPECT_GT(generation, last_generation) << run;  // its first save stands
    last_generation = generation;
  }
}

TEST_F(PreferencesTest, AnUnreadableFileIsMovedAsideAndReplacedByAnEmptyStore) {
  std::string dir = data_.dir().path();
  const std::string garbage(4096, 'G');
  std::ofstream(dir + "/prefs.sqlite3", std::ios::binary) << garbage;
  Time::SetUtcNow(std::chrono::sys_days{std::chrono::year{2024} / 1 / 2} + std::chrono::hours{3} +
                  std::chrono::minutes{4} + std::chrono::seconds{5} + std::chrono::microseconds{678900});
  LogCapture log;
  EXPECT_FALSE(Preferences::HasKey("anything"));
  Time::SetUtcNow(std::nullopt);

  std::string aside = dir + "/prefs.sqlite3.corrupt-202401020304056789000";
  ASSERT_TRUE(fs::exists(aside));
  std::ifstream in(aside, std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, garbage);
  EXPECT_TRUE(log.Contains("could not be read; it was moved to " + aside));

  Preferences::SetInt("fresh", 1);
  ASSERT_TRUE(Preferences::Save());
  Preferences::Close();
  EXPECT_EQ(Preferences::GetInt("fresh"), 1);
}

// Another process's connection holding the file: a save waits for it (up to
// 2 s) and goes through once it lets go; one that holds on past that fails
// the save, and the change stays held for the next one.
TEST_F(PreferencesTest, ASaveWaitsForAnotherConnectionAndFailsCleanlyWhenItHoldsOn) {
  Preferences::SetString("a", "1");
  ASSERT_TRUE(Preferences::Save());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((Application::persistentDataPath() + "/prefs.sqlite3").c_str(), &other), SQLITE_OK);
  auto run = [&](const char* sql) { return sqlite3_exec(other, sql, nullptr, nullptr, nullptr); };

  ASSERT_EQ(run("BEGIN IMMEDIATE"), SQLITE_OK);
  Preferences::SetString("a", "2");
  {
    LogCapture log;
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(log.Contains("[Preferences] Save failed (begin): database is locked"));
  }
  EXPECT_EQ(Preferences::GetString("a"), "2");
  ASSERT_EQ(run("COMMIT"), SQLITE_OK);
  EXPECT_TRUE(Preferences::Save());

  ASSERT_EQ(run("BEGIN IMMEDIATE"), SQLITE_OK);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run("COMMIT");
  });
  Preferences::SetString("b", "3");
  EXPECT_TRUE(Preferences::Save());
  release.join();
  sqlite3_close(other);
  Preferences::Close();
  EXPECT_EQ(Preferences::GetString("a"), "2");
  EXPECT_EQ(Preferences::GetString("b"), "3");
}

TEST_F(PreferencesTest, PauseFocusLossAndQuitSave) {
  struct Row {
    const char* event;
    std::function<void(Engine&)> raise;
    bool saves;
  } rows[] = {
      {"pause", [](Engine& e) { e.RaisePause(true); }, true},
      {"resume", [](Engine& e) { e.RaisePause(false); }, false},
      {"focus loss", [](Engine& e) { e.RaiseFocus(false); }, true},
      {"focus gain", [](Engine& e) { e.RaiseFocus(true); }, false},
      {"quit", [](Engine& e) { e.RaiseQuit(); }, true},
  };
  Engine engine(EngineOptions{AudioOutput::Null});
  for (const Row& row : rows) {
    Preferences::SetString("event", row.event);
    row.raise(engine);
    Preferences::Close();  // drops what was not saved
    EXPECT_EQ(Preferences::GetString("event") == row.event, row.saves) << row.event;
  }
}

}  // namespace
}  // namespace engine
