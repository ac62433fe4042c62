// Plain volume ramps on a bare engine audio source, run as routines.
#pragma once

#include "platform/engine/audio_source.h"
#include "platform/engine/routine.h"

namespace audio::AudioUtils {

// Starts the source and ramps its volume from 0 up to the volume it had, over
// fadeTime seconds of scaled time. The first step (inside StartCoroutine) is silent.
engine::Routine FadeIn(engine::AudioSource* source, float fadeTime);
// Ramps the volume from where it is down to 0, then stops the source. A source
// that is not playing is silenced and stopped at once.
engine::Routine FadeOut(engine::AudioSource* source, float fadeTime);

}  // namespace audio::AudioUtils
