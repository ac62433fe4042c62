#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "platform/engine/application.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/mixer.h"
#include "platform/engine/object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Notes the phases of the frame it sees, and plays a sound in LateUpdate.
class FrameWatcher : public Component {
 public:
  std::shared_ptr<Lines> lines = std::make_shared<Lines>();
  AudioSource* speaker = nullptr;

 protected:
  void Start() override {
    lines->push_back("Start");
    auto out = lines;
    StartCoroutine([out]() -> Routine {
      co_await NextFrame{};
      out->push_back("routine");
    });
  }
  void Update() override {
    lines->push_back("Update");
    Destroy(this);
  }
  void LateUpdate() override {
    lines->push_back("LateUpdate");
    speaker->Play();
  }
  void OnDestroy() override { lines->push_back("OnDestroy"); }
};

TEST(FrameLoopTest, OneFrameRunsItsPhasesInOrder) {
  testing::ScopedDataDir data;
  Engine engine(EngineOptions{AudioOutput::Capture});
  auto* speaker = Object::Create("speaker")->AddComponent<AudioSource>();
  speaker->SetClip(AudioClip::Create("dc", std::vector<float>(4800, 0.5f), 1, AudioMixer::kSampleRate));
  auto* watcher = Object::Create("watcher")->AddComponent<FrameWatcher>();
  watcher->speaker = speaker;
  auto lines = watcher->lines;
  MainThread::Post([lines] { lines->push_back("queue"); });

  engine.Step(0.1f);
  // The routine was started in Start, so it first resumes next frame.
  EXPECT_EQ(*lines, (Lines{"queue", "Start", "Update", "LateUpdate", "OnDestroy"}));
  // The mix comes after LateUpdate: the sound started there is in this frame.
  const auto& mixed = engine.audio().capture()->samples();
  ASSERT_EQ(mixed.size(), 2u * 4800);
  EXPECT_FLOAT_EQ(mixed[0], 0.5f);
  engine.Step(0.1f);
  EXPECT_EQ(lines->size(), 5u);  // its host is gone: the routine never resumes
}

// Runs the real loop in a child process; a quit component notes the quit in
// the preferences without saving, so only the engine's flush can keep it.
class QuitNote : public Component {
 public:
  int ready_fd = -1;
  bool quit_itself = false;

 protected:
  void Update() override {
    if (ready_fd >= 0) {
      char byte = 1;
      (void)!write(ready_fd, &byte, 1);
      ready_fd = -1;
    }
    if (quit_itself) Application::Quit();
  }
  void OnApplicationQuit() override { Preferences::SetString("quit", "noted"); }
};

TEST(FrameLoopTest, QuitSigintAndSigtermRunTheQuitHooksThenSave) {
  struct Row {
    const char* how;
    int signal;  // 0: the game quits itself
  } rows[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"Application::Quit", 0}};
  for (const Row& row : rows) {
    testing::ScopedDataDir data;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(ends[0]);
      {
        Engine engine(EngineOptions{AudioOutput::Null});
        auto* note = Object::Create("note")->AddComponent<QuitNote>();
        note->ready_fd = ends[1];
        note->quit_itself = row.signal == 0;
        engine.Run();
      }
      _exit(0);
    }
    close(ends[1]);
    pollfd ready{ends[0], POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 10000), 1) << row.how;
    if (row.signal) kill(pid, row.signal);
    int status = 0;
    waitpid(pid, &status, 0);
    close(ends[0]);
    ASSERT_TRUE(WIFEXITED(status)) << row.how;
    EXPECT_EQ(WEXITSTATUS(status), 0) << row.how;
    EXPECT_EQ(Preferences::GetString("quit"), "noted") << row.how;
  }
}

}  // namespace
}  // namespace engine
