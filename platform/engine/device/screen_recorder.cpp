/*
 * Turns rendered frames into a clip at a steady 30 frames a second. After each render AfterRender
 * works out how many clip frames are due, asks the source for one picture and notes the number in
 * copies_. Collect pairs the arriving pictures with those numbers, oldest first, and pushes the
 * copies to the current ClipRecording. The clip's result goes through MainThread::Post to OnDone,
 * which drops the clip and fires one of the two events. recording_ only points into clips_, so a
 * stopped clip lives on there until its notice comes.
 */
#include "platform/engine/device/screen_recorder.h"

#include <filesystem>

#include "platform/engine/application.h"
#include "platform/engine/device/clip_recording.h"
#include "platform/engine/device/device_backend.h"
#include "platform/engine/device/recorder_frame_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/time.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// clips/clip-<n>.mp4 with the lowest n free (no clip, no clip being written).
std::string NextClipPath() {
  const fs::path folder = ScreenRecorder::clipsFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (int n = 1;; ++n) {
    fs::path path = folder / ("clip-" + std::to_string(n) + ".mp4");
    if (!fs::exists(path, ec) && !fs::exists(path.string() + ".part", ec)) return path.string();
  }
}

}  // namespace

ScreenRecorder::ScreenRecorder() {
  if (ChosenDeviceBackend() == DeviceBackend::Null) {
    source_ = std::make_unique<NullFrameSource>();
  } else {
    source_ = std::make_unique<ScreenFrameSource>();
  }
}

// The clips' workers stop here; what they would have posted finds no recorder.
ScreenRecorder::~ScreenRecorder() {
  // The hook's lambda holds this, so it must be gone before the object is. OnDisable zeroes hook_,
  // which leaves nothing to do here after a disable.
  if (hook_) {
    if (Engine* engine = Engine::Current()) engine->RemovePhaseHook(hook_);
  }
}

std::string ScreenRecorder::clipsFolder() { return Application::persistentDataPath() + "/clips"; }

int ScreenRecorder::queuedFrames() const { return recording_ ? static_cast<int>(recording_->queued()) : 0; }

void ScreenRecorder::SetFrameSource(std::unique_ptr<RecorderFrameSource> source) {
  if (source) source_ = std::move(source);
}

void ScreenRecorder::OnEnable() {
  // A second hook would run AfterRender twice a frame, so an existing one is kept.
  if (Engine* engine = Engine::Current(); engine && !hook_)
    hook_ = engine->AddPhaseHook(FramePhase::AfterRender, [this] { AfterRender(); });
}

void ScreenRecorder::OnDisable() {
  StopRecording();
  if (hook_) {
    if (Engine* engine = Engine::Current()) engine->RemovePhaseHook(hook_);
    hook_ = 0;
  }
}

void ScreenRecorder::StartRecording(Camera* camera) {
  if (recording_) return;
  camera_ = Weak<Camera>(camera ? camera : Camera::main());
  const unsigned id = ++last_id_;
  Weak<ScreenRecorder> self(this);
  auto recording = std::make_unique<ClipRecording>(NextClipPath(), kFramesPerSecond, [self, id](Result<std::string> r) {
    const bool ok = r.ok();
    std::string text = ok ? r.value() : r.error().message;
    // The recorder may be destroyed before the posted call runs, so the call carries a weak handle
    // and the clip's id, not a pointer to either.
    MainThread::Post([self, id, ok, text] {
      if (ScreenRecorder* recorder = self.get()) recorder->OnDone(id, ok, text);
    });
  });
  recording_ = recording.get();
  recording_id_ = id;
  clips_.push_back(Clip{id, std::move(recording)});
  clock_ = 0;
  next_capture_ = 0;
  Log::Info("[Recorder] Recording started");
}

void ScreenRecorder::StopRecording() {
  if (!recording_) return;
  // Must come before Finish and while recording_ is set, or the late pictures would miss the clip.
  Collect(true);  // the frames whose reads are still on their way
  recording_->Finish();
  recording_ = nullptr;
  copies_.clear();
  Log::Info("[Recorder] Recording stopped");
}

void ScreenRecorder::Collect(bool wait) {
  CapturedFrame frame;
  while (!copies_.empty() && source_->Collect(frame, wait)) {
    const int copies = copies_.front();
    copies_.pop_front();
    for (int i = 0; i < copies; ++i) {
      // The last copy takes the pixels by move: with copies = 3, i = 0 and 1 copy them and i = 2
      // moves them.
      CapturedFrame copy = i + 1 < copies ? frame : std::move(frame);
      if (recording_ && !recording_->Push(std::move(copy))) ++dropped_;
    }
    frame = CapturedFrame{};
  }
}

void ScreenRecorder::AfterRender() {
  if (!recording_) return;
  // Frames due by now, at 30 a second; one picture serves every frame due
  // since the last (a game drawing fewer frames repeats them).
  int due = 0;
  // At 60 frames a second every second frame has one due; at 10 a second each frame after the
  // first has three. The 1e-9 absorbs rounding where the two sums should meet.
  while (next_capture_ <= clock_ + 1e-9 && due < 4) {
    ++due;
    next_capture_ += 1.0 / kFramesPerSecond;
  }
  // After a one-second stall from clock 0, four copies bring next_capture_ only to about 0.17, so
  // it jumps to 1.03 and the rest of the gap is left out of the clip.
  if (next_capture_ <= clock_) next_capture_ = clock_ + 1.0 / kFramesPerSecond;  // far behind: start afresh
  clock_ += Time::unscaledDeltaTime();
  if (due > 0) {
    source_->Capture();
    copies_.push_back(due);
  }
  Collect(false);
}

void ScreenRecorder::OnDone(unsigned id, bool ok, const std::string& text) {
  std::erase_if(clips_, [id](const Clip& c) { return c.id == id; });
  // The erase above has already destroyed that clip, so the pointer to it must go too. After a
  // stop recording_ is null or belongs to a newer clip with another id, which stays untouched.
  if (id == recording_id_ && recording_) {
    // Failed while recording: the clip ends here.
    recording_ = nullptr;
  }
  if (ok) {
    Log::Info("[Recorder] Clip written: " + text);
    onOutputFile.Invoke(text);
  } else {
    Log::Warning("[Recorder] Recording failed: " + text);
    onError.Invoke(text);
  }
}

}  // namespace engine
