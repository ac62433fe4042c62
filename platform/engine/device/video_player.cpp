/*
 * Turns a clock of unscaled seconds into frame numbers and, when the number moves on, takes that
 * frame from a decoding worker, uploads it to the clip's texture and draws it into the target
 * texture, while a hook draws it for the target camera. Preparing starts the worker, whose notices
 * are posted to the main thread and fill in the clip's facts before updates show anything. A
 * generation count, raised whenever a worker is started or dropped, tells late notices from
 * current ones.
 */
#include "platform/engine/device/video_player.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/engine/device/video_decode_worker.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/immediate.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/render_pipeline.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"

namespace engine {

namespace {

const std::array<Vector3, 4> kWhole = {Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 1, 0}, Vector3{1, 0, 0}};

}  // namespace

VideoPlayer::VideoPlayer() : material_(std::make_unique<Material>("UI")) {}

VideoPlayer::~VideoPlayer() {
  if (camera_hook_) RenderPipeline::RemoveHook(camera_hook_);
}

void VideoPlayer::SetUrl(std::string url) {
  if (url == url_) return;
  Stop();
  url_ = std::move(url);
}

void VideoPlayer::SetTargetCamera(Camera* camera) { target_camera_ = Weak<Camera>(camera); }

void VideoPlayer::SetLooping(bool looping) {
  looping_ = looping;
  if (worker_) worker_->SetLoop(looping);
}

// A relative url that names a file from the working directory wins over one under the resource
// root. The error code keeps that check from throwing.
std::string VideoPlayer::ResolvedPath() const {
  std::error_code ec;
  if (std::filesystem::path(url_).is_absolute() || std::filesystem::is_regular_file(url_, ec)) return url_;
  return Resources::root() + "/" + url_;
}

double VideoPlayer::time() const {
  if (frame_rate_ <= 0 || frame_count_ <= 0) return 0;
  const double pass = frame_count_ / frame_rate_;
  return looping_ ? std::fmod(clock_, pass) : std::min(clock_, pass);
}

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_ || url_.empty()) return;
  preparing_ = true;
  const unsigned generation = ++generation_;
  Weak<VideoPlayer> self(this);
  // Both callbacks run on the worker's thread, so they touch no player state: they only post, and
  // the weak reference is resolved on the main thread, where the player may be gone.
  worker_ = std::make_unique<VideoDecodeWorker>(
      ResolvedPath(), looping_,
      [self, generation](const ClipFacts& facts) {
        MainThread::Post([self, generation, facts] {
          if (VideoPlayer* player = self.get()) player->OnOpened(generation, facts);
        });
      },
      [self, generation](const std::string& why) {
        MainThread::Post([self, generation, why] {
          if (VideoPlayer* player = self.get()) player->OnFailed(generation, why);
        });
      });
}

void VideoPlayer::OnOpened(unsigned generation, const ClipFacts& facts) {
  if (generation != generation_ || !preparing_) return;
  preparing_ = false;
  prepared_ = true;
  width_ = facts.width;
  height_ = facts.height;
  frame_rate_ = facts.frameRate;
  frame_count_ = facts.frameCount;
  length_ = facts.length;
  texture_ = std::make_shared<Texture2D>(width_, height_);
  material_->SetMainTexture(texture_);
  if (play_when_prepared_) {
    play_when_prepared_ = false;
    playing_ = true;
  }
  prepareCompleted.Invoke(*this);
}

void VideoPlayer::OnFailed(unsigned generation, const std::string& why) {
  if (generation != generation_) return;
  // Stopping comes first, so listeners hear the error with the worker already gone and may set a
  // new url and play again at once.
  Stop();
  frame_count_ = 0;
  Log::Warning("[Video] " + url_ + " cannot be played: " + why, this);
  errorReceived.Invoke(*this, why);
}

void VideoPlayer::Play() {
  if (url_.empty()) return;
  if (prepared_ && !playing_ && frame_count_ > 0 && shown_ >= 0 && !looping_ && frame_ == frame_count_ - 1 &&
      started_) {
    Stop();  // a clip played to its end starts over
  }
  if (!prepared_) {
    play_when_prepared_ = true;
    Prepare();
    return;
  }
  playing_ = true;
}

void VideoPlayer::Pause() {
  playing_ = false;
  play_when_prepared_ = false;
}

void VideoPlayer::Stop() {
  Forget();
  playing_ = play_when_prepared_ = preparing_ = prepared_ = started_ = false;
  clock_ = 0;
  shown_ = frame_ = -1;
}

void VideoPlayer::Forget() {
  // Notices already in the main-thread queue outlive the worker, and the new number makes them
  // stale.
  ++generation_;
  worker_.reset();
}

void VideoPlayer::OnEnable() {
  if (!camera_hook_) {
    // The hook holds a bare pointer to this player, so both disabling and destruction must remove
    // it; id 0 means none is set.
    camera_hook_ = RenderPipeline::AddCameraHook([this](const Camera& camera) {
      if (shown_ < 0 || !texture_ || target_camera_.get() != &camera) return;
      QuadBatch batch;
      batch.material = material_.get();
      batch.projection = Matrix4x4::Ortho(0, 1, 0, 1, -1, 1);
      for (int i = 0; i < 4; ++i) batch.vertices.push_back({kWhole[i], kQuadUVs[i], Color::white()});
      Graphics::device().DrawQuads(batch);
    });
  }
  if (play_on_awake_ && !url_.empty()) Play();
}

void VideoPlayer::OnDisable() {
  if (camera_hook_) RenderPipeline::RemoveHook(camera_hook_);
  camera_hook_ = 0;
  Stop();
}

void VideoPlayer::OnDestroy() { Stop(); }

void VideoPlayer::Update() {
  if (!playing_ || !prepared_ || frame_count_ <= 0 || frame_rate_ <= 0) return;
  if (started_) {
    clock_ += Time::unscaledDeltaTime();
  } else {
    started_ = true;  // the first frame shows at once
  }
  // Added-up steps can fall just short of a frame's time: fifteen steps of 1/30 s may give
  // 14.9999999, which the small term lifts to frame 15.
  long number = static_cast<long>(std::floor(clock_ * frame_rate_ + 1e-4));
  if (!looping_) {
    // When looping is switched off mid-clip, the cap is the end of the current pass: with 30
    // frames and number 44 shown, pass 1 ends at 59.
    const long pass = shown_ < 0 ? 0 : shown_ / frame_count_;
    number = std::min(number, pass * frame_count_ + frame_count_ - 1);
  }
  if (number > shown_) Show(number);
}

void VideoPlayer::Show(long number) {
  DecodedFrame decoded;
  const auto patience = std::chrono::milliseconds(static_cast<long>(frame_wait_ * 1000));
  if (!worker_ || !worker_->Take(number, patience, decoded)) return;  // keeps the frame shown
  auto pixels = texture_->mutablePixels();
  if (decoded.rgba.size() != pixels.size()) return;
  std::memcpy(pixels.data(), decoded.rgba.data(), pixels.size());
  texture_->Apply();
  const long before = shown_;
  shown_ = number;
  frame_ = number % frame_count_;
  if (target_texture_) {
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(target_texture_.get());
    Immediate::Begin(*material_);
    Immediate::LoadOrtho();
    Immediate::Quad(kWhole, kQuadUVs, Color::white());
    Immediate::End();
    RenderTexture::SetActive(previous);
  }
  // Every pass whose last frame has now shown (or been passed over).
  const unsigned generation = generation_;
  // Going from 14 to 74 with 30 frames, the bounds are 15 / 30 = 0 and 75 / 30 = 2, so the event
  // fires twice.
  for (long pass = (before + 1) / frame_count_; pass < (number + 1) / frame_count_; ++pass) {
    if (!looping_) playing_ = false;
    loopPointReached.Invoke(*this);
    if (generation != generation_ || !looping_) break;  // stopped, or ended, meanwhile
  }
}

}  // namespace engine
