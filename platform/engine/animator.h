// Animator: plays an AnimatorController's states on its object, advanced in
// the frame's Animators phase by scaled time (unscaled when asked) times
// `speed`, while the component is active and enabled.
//
// Clip time: a looping clip wraps, another holds its last pose. A clip event
// fires once each time the clip's time reaches or passes it, in time order,
// whatever the speed and frame length; an event at the time a state starts
// from fires on the first update after Play. During a cross-fade only the
// target state's events fire and the pose blends from the old state to the
// new one. Unknown states and parameters are warned about once per name and
// animator and change nothing; so is an event no component handles.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animator_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/result.h"
#include "platform/engine/weak.h"

namespace engine {

struct AnimatorStateInfo {
  int shortNameHash = 0;
  // Time in the state over the clip's length; past 1 after a loop or the end.
  float normalizedTime = 0;
  float length = 0;
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view name) const;
};

class Animator : public Component {
 public:
  static int StringToHash(std::string_view name);

  // Loads the controller (content/client/<path>.json) and binds its tracks to
  // this object's children; the first state starts. On an error (which names
  // the file and member) the animator keeps what it had.
  Result<void> SetController(std::string_view path);
  Result<void> SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  bool unscaled() const { return unscaled_; }
  void SetUnscaled(bool unscaled = true) { unscaled_ = unscaled; }

  // Starts the state at normalizedTime lengths of its clip (a looping clip
  // wraps, another clamps), ending any cross-fade. Layer 0 is the only one.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  void Play(int state_hash, int layer = 0, float normalizedTime = 0);
  // Fades into the state over `normalizedDuration` lengths of its clip.
  void CrossFade(std::string_view state, float normalizedDuration, int layer = 0, float normalizedTimeOffset = 0);
  void CrossFade(int state_hash, float normalizedDuration, int layer = 0, float normalizedTimeOffset = 0);

  void SetFloat(std::string_view name, float value);
  void SetFloat(int hash, float value);
  float GetFloat(std::string_view name);
  float GetFloat(int hash);
  void SetInteger(std::string_view name, int value);
  void SetInteger(int hash, int value);
  int GetInteger(std::string_view name);
  int GetInteger(int hash);
  void SetBool(std::string_view name, bool value);
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name);
  bool GetBool(int hash);
  // Set until a transition consumes it (or ResetTrigger).
  void SetTrigger(std::string_view name);
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int hash);

  // The state playing (the one left, during a cross-fade).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // Playback mode holds the pose where it is; StopPlayback leaves it.
  void StartPlayback() { playback_ = true; }
  void StopPlayback() { playback_ = false; }

  // The test recorder: while recording, every Play, CrossFade and parameter
  // change is noted as a line ("Play seek 0", "SetTrigger Kick", ...).
  void StartRecording() { recording_ = true; }
  void StopRecording() { recording_ = false; }
  const std::vector<std::string>& recorded() const { return recorded_; }

  // One update of dt seconds of animator time (speed already applied).
  void Advance(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Bound {
    Weak<Object> target;
    int property = 0;
    const Curve* curve = nullptr;
  };
  struct Playing {
    int state = -1;
    float time = 0;      // seconds since the state began, unwrapped
    bool fresh = false;  // the next update may fire an event at `time` itself
  };

  void Enter(Playing& p, int state, float normalized);
  // Plays the state at once, or fades into it over `fade` lengths of its clip.
  void Switch(int state, int layer, float normalized, const float* fade);
  float StateSpeed(int state) const;
  float SampleTime(const Playing& p) const;
  void Step(Playing& p, float dt, bool fire);
  void Fire(const AnimationClip& clip, float from, float to, bool inclusive);
  void CheckTransitions();
  bool Holds(const AnimatorController::Condition& c) const;
  void ApplyPose();
  int FindState(std::string_view name, int hash);
  int FindParameter(std::string_view name, int hash, AnimatorParameterType want);
  void WarnOnce(const std::string& what);
  void Note(std::string line);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<std::vector<Bound>> bound_;  // per state
  std::vector<float> values_;              // per parameter
  Playing current_, next_;
  bool fading_ = false;
  float fade_length_ = 0, fade_elapsed_ = 0;
  float speed_ = 1;
  bool unscaled_ = false;
  bool playback_ = false;
  bool recording_ = false;
  std::vector<std::string> recorded_;
  std::set<std::string> warned_;
};

namespace detail {
// The Animators phase: every active and enabled animator advances.
void TickAnimators(float scaled_dt, float unscaled_dt);
}  // namespace detail

}  // namespace engine
