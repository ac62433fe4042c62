// The context a sound trigger holds from its last play.
#pragma once

#include "audio/sound.h"
#include "audio/sound_playback_context.h"

namespace audio {

struct HeldPlayback {
  ContextPtr context;
  bool loops = false;  // the sound keeps sounding by itself

  // Plays the sound in place of the held context. A held looping or continuous
  // context that still sounds is stopped first: once replaced, nothing could stop it.
  void Replace(ISound& sound, IAudioSourceProvider* provider, engine::Vector3 position) {
    if (context && loops && context->IsPlaying()) context->StopPlayback();
    context = sound.Play(provider, position);
    loops = sound.IsLoopOrContinuous();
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
