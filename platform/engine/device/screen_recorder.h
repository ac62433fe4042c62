// ScreenRecorder: records the screen as it is shown into MP4 clips.
//
//   StartRecording(camera)  starts a clip (the main camera is kept when none
//                           is given); nothing while recording
//   StopRecording()         ends it; the clip is written on a worker and
//                           onOutputFile(path) follows in a later frame, or
//                           onError(text); nothing while not recording
//
// After each start, a stop brings exactly one notice. A failure while
// recording (the file cannot be written, the encoder fails) ends the clip at
// once with one onError, leaves no file and clears isRecording.
//
// In the engine's AfterRender phase, before the frame is presented, the
// recorder captures the finished frame at 30 frames a second of unscaled
// time, at most 640 x 360 in the clip; frames wait for the encoder in a
// bounded queue, and when it falls behind they are dropped (counted). Clips
// go to clips/clip-<n>.mp4 in the data folder; there is no sound track.
// The frames come from the screen (desktop devices), a flat picture
// (TURFSTORM_DEVICES=null) or a source a test sets. Notices arrive on the
// main thread through MainThread; a recorder destroyed mid-clip stops its
// worker, leaves no file and posts nothing after.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/weak.h"

namespace engine {

class Camera;
class ClipRecording;
class RecorderFrameSource;

class ScreenRecorder : public Component {
 public:
  static constexpr int kFramesPerSecond = 30;

  ScreenRecorder();
  ~ScreenRecorder() override;

  void StartRecording(Camera* camera = nullptr);
  void StopRecording();
  bool isRecording() const { return recording_ != nullptr; }
  Camera* camera() const { return camera_.get(); }
  // Frames dropped because the encoder fell behind, over every clip.
  int droppedFrames() const { return dropped_; }
  // Frames of the clip being recorded that wait for the encoder.
  int queuedFrames() const;

  // Replaces where frames come from (the next capture on).
  void SetFrameSource(std::unique_ptr<RecorderFrameSource> source);
  // The data folder's clips/.
  static std::string clipsFolder();

  Event<const std::string&> onOutputFile;
  Event<const std::string&> onError;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Clip {
    unsigned id;
    std::unique_ptr<ClipRecording> recording;
  };
  void AfterRender();
  void Collect(bool wait);
  void OnDone(unsigned id, bool ok, const std::string& text);

  std::unique_ptr<RecorderFrameSource> source_;
  Weak<Camera> camera_;
  ClipRecording* recording_ = nullptr;  // the clip being recorded, in clips_
  unsigned recording_id_ = 0, last_id_ = 0;
  std::vector<Clip> clips_;  // being recorded or written
  std::deque<int> copies_;  // per capture on its way: how many clip frames it fills
  double clock_ = 0, next_capture_ = 0;
  int dropped_ = 0;
  int hook_ = 0;
};

}  // namespace engine
