/*
 * Lends an engine audio source to playback contexts and applies a sound's settings to it. A
 * context is recorded as an owner, and RemoveAllOwnership tells the owners still alive to drop the
 * source before it goes to another sound. The engine source is checked for null before use, as it
 * may be destroyed first.
 */
#include "audio/owned_audio_source.h"

#include "audio/sound.h"
#include "audio/sound_playback_context.h"
#include "platform/engine/object.h"

namespace audio {

void OwnedAudioSource::AddOwnership(const std::shared_ptr<SoundPlaybackContext>& context) {
  m_contexts.push_back(context);
  // The volume is read at this moment, so a sound's own volume is recorded only if it was set
  // before.
  if (auto* source = Source()) m_targetVolume = source->volume();
}

void OwnedAudioSource::RemoveAllOwnership() {
  // Swap first: RemoveSource must not find this list half-walked.
  auto owners = std::move(m_contexts);
  // A moved-from vector is valid but need not be empty.
  m_contexts.clear();
  for (auto& weak : owners) {
    if (auto context = weak.lock()) context->RemoveSource(this);
  }
}

void OwnedAudioSource::SetupParametersForPlay(const SoundProperties* p) {
  auto* source = Source();
  if (p == nullptr || source == nullptr) return;
  source->SetOutputAudioMixerGroup(p->m_audioMixerGroup);
  source->SetPriority(p->m_priority);
  source->SetDopplerLevel(p->m_dopplerLevel);
  source->SetSpread(p->m_spread);
  source->SetPanStereo(p->m_stereoPan);
  source->SetSpatialBlend(p->m_spatialBlend);
  if (!KeepAudioSourcePitchProperty) source->SetPitch(p->m_pitch.GetRandomValue());
  if (!KeepAudioSourceVolumeProperty) source->SetVolume(p->m_volume.GetRandomValue());
  if (!KeepAudioSourceRolloffProperties) {
    source->SetRolloffMode(p->m_volumeRolloff);
    source->SetMinDistance(p->m_minDistance);
    source->SetMaxDistance(p->m_maxDistance);
  }
}

void OwnedAudioSource::UpdatePosition(engine::Vector3 position) {
  if (auto* source = Source()) source->object().SetPosition(position);
}

}  // namespace audio
