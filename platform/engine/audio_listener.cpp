/*
 * Adds the listener to the current mixer when enabled and removes it when disabled, doing nothing
 * if there is no mixer.
 */
#include "platform/engine/audio_listener.h"

#include "platform/engine/mixer.h"
#include "platform/engine/object.h"

namespace engine {

Vector3 AudioListener::position() const { return object().position(); }

void AudioListener::OnEnable() {
  if (AudioMixer* mixer = CurrentMixer()) mixer->Add(this);
}

void AudioListener::OnDisable() {
  if (AudioMixer* mixer = CurrentMixer()) mixer->Remove(this);
}

}  // namespace engine
