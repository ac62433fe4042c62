// What a sound plays on: hands out an audio source and runs a sound's routines
// over several frames on its own component. AudioManager (the scene's pool) and
// SingleAudioSource (one object's own source) implement it.
#pragma once

#include "common/coroutine_wrapper.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace audio {

class OwnedAudioSource;

class IAudioSourceProvider {
 public:
  // A source to play on, or nullptr when none is free.
  virtual OwnedAudioSource* GetAudioSource() = 0;
  // Runs the routine on the provider's component; its first step runs at once.
  virtual common::CoroutineHandle StartCoroutine(engine::Routine routine) = 0;
  // Stops a routine started by StartCoroutine; a missing or empty handle is warned about.
  virtual void StopCoroutine(const common::CoroutineHandle& handle) = 0;
  // The component the provider lives on, so that holders can tell when it is gone.
  virtual engine::Component& ProviderComponent() = 0;

 protected:
  ~IAudioSourceProvider() = default;
};

}  // namespace audio
