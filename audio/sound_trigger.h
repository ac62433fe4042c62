// SoundTrigger: the base of components that play and stop sounds without code,
// on their object's lifecycle moments, on a click of a button on the same
// object, or at random intervals. Game code may also call Play and Stop.
//
// Authored fields are set while the object is inactive, before it first wakes.
// Play routines run on a shared runner (the audio manager or the music player),
// so they outlive a disabled trigger; the trigger stops every pending one when
// it is destroyed.
#pragma once

#include <vector>

#include "common/ranged.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak.h"

namespace audio {

class SoundTrigger : public engine::Component {
 public:
  // Authored numbers; there are no values 6 and 7.
  enum class Event { None = 0, Start = 1, Destroy = 2, ButtonClick = 3, Enable = 4, Disable = 5, Update = 8 };

  Event m_playEvent = Event::None;
  Event m_stopEvent = Event::None;  // Update is not a stop event; it is ignored
  bool m_destroyObjectOnPlay = false;
  bool m_ignoreFirst = false;  // skip the first play
  common::RangedFloat m_updatePlayInterval;  // seconds between plays for the Update event
  float m_startDelay = 0.0f;                 // scaled seconds before each play

  // Starts a play routine on the runner; nothing without a live runner.
  void Play();
  // Stops what the trigger plays. A play routine still waiting out its delay goes on.
  virtual void Stop() = 0;

  int PlayCount() const { return m_playCount; }

 protected:
  virtual void PlayInternal() = 0;

  // Subclasses do their set-up, then call these.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  engine::Weak<engine::Component> m_coroutineRunner;

 private:
  void Fire(Event moment);
  static engine::Routine PlayRoutine(engine::Weak<SoundTrigger> self, float startDelay);

  engine::Weak<engine::Button> m_button;
  engine::ListenerId m_playListener = 0;
  engine::ListenerId m_stopListener = 0;
  int m_playCount = 0;
  engine::Coroutine m_playRoutine;
  std::vector<engine::Coroutine> m_pendingPlays;
  float m_playIntervalTimer = 0.0f;
};

}  // namespace audio
