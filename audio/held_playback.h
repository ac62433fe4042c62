// The context a sound trigger holds from its last play.
#pragma once

#include "audio/sound.h"
#include "audio/sound_playback_context.h"

namespace audio {

struct HeldPlayback {
  ContextPtr context;

  // Plays the sound in place of the held context. A held context that loops or
  // re-triggers is stopped first: once replaced, nothing could ever stop it.
  void Replace(ISound& sound, IAudioSourceProvider* provider, engine::Vector3 position) {
    if (context && context->IsLooping()) context->StopPlayback();
    context = sound.Play(provider, position);
  }

  // Stops a held context that still sounds and forgets it; a finished one stays held.
  void Stop() {
    if (context && context->IsPlaying()) {
      context->StopPlayback();
      context.reset();
    }
  }
};

}  // namespace audio
