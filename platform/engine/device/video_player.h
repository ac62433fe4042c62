// VideoPlayer: plays a clip into a render texture, or full-screen into a
// camera's picture (over what the camera drew, behind the interface).
//
//   url          a clip file, or a path under content/client ("video/splash.mp4"); "" is none
//   Prepare      opens the clip on a worker thread; prepareCompleted follows
//                in a later frame (errorReceived when it cannot be played)
//   Play         prepares when needed and plays from where it stands
//   Pause        holds the frame; Stop ends playback and lets the clip go
//
// Time advances by unscaled frame time, so a clip plays on at time scale 0.
// frame is -1 until the first frame shows; loopPointReached fires once per
// pass, when the last frame has shown; a clip that does not loop then stops
// on its last frame. A clip that cannot be read (or stops decoding) raises
// errorReceived and reads isPlaying false, frame -1 and frameCount 0.
// A worker decodes ahead into three frames; the main thread uploads a frame
// only when the shown one changes. Every notice comes on the main thread
// through MainThread; a player destroyed mid-work stops its worker and
// posts nothing after.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/weak.h"

namespace engine {

class Camera;
class Material;
class RenderTexture;
class Texture2D;
class VideoDecodeWorker;
struct ClipFacts;

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  const std::string& url() const { return url_; }
  // A new address stops what plays.
  void SetUrl(std::string url);
  const std::shared_ptr<RenderTexture>& targetTexture() const { return target_texture_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { target_texture_ = std::move(texture); }
  Camera* targetCamera() const { return target_camera_.get(); }
  void SetTargetCamera(Camera* camera);
  bool playOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }
  bool isLooping() const { return looping_; }
  void SetLooping(bool looping);
  // How long the main thread may wait for a due frame the worker has not
  // decoded yet (it keeps three ahead, so only a stalled machine waits);
  // past it the frame shown stays. 0.25 s unless set.
  double frameWait() const { return frame_wait_; }
  void SetFrameWait(double seconds) { frame_wait_ = seconds < 0 ? 0 : seconds; }

  void Prepare();
  void Play();
  void Pause();
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  long frame() const { return frame_; }
  long frameCount() const { return frame_count_; }
  double frameRate() const { return frame_rate_; }
  // Seconds into the pass.
  double time() const;
  double length() const { return length_; }
  // The picture shown, or nullptr before the first frame.
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }

  Event<VideoPlayer&> prepareCompleted;
  Event<VideoPlayer&> loopPointReached;
  Event<VideoPlayer&, const std::string&> errorReceived;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnOpened(unsigned generation, const ClipFacts& facts);
  void OnFailed(unsigned generation, const std::string& why);
  void Show(long number);
  void Forget();  // stops the worker and clears the clip's facts
  std::string ResolvedPath() const;

  std::string url_;
  std::shared_ptr<RenderTexture> target_texture_;
  Weak<Camera> target_camera_;
  bool play_on_awake_ = true, looping_ = false;
  double frame_wait_ = 0.25;

  std::unique_ptr<VideoDecodeWorker> worker_;
  unsigned generation_ = 0;  // notices of an earlier clip are dropped
  bool preparing_ = false, prepared_ = false, playing_ = false, play_when_prepared_ = false;
  bool started_ = false;     // time has begun to run
  double clock_ = 0;         // unscaled seconds played since the start
  long shown_ = -1;          // the number of the frame shown (pass x count + index)
  long frame_ = -1, frame_count_ = 0;
  double frame_rate_ = 0, length_ = 0;
  int width_ = 0, height_ = 0;
  std::shared_ptr<Texture2D> texture_;
  std::unique_ptr<Material> material_;
  int camera_hook_ = 0;
};

}  // namespace engine
