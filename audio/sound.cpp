/*
 * Combines a cue's own settings with its parent's for nested playback, first copying them and then
 * scaling the copy, so the authored record stays unchanged.
 */
#include "audio/sound.h"

#include "audio/sound_assets.h"

namespace audio {

SoundProperties SoundProperties::PlaybackCopy(const SoundProperties& own) {
  SoundProperties copy;
  copy.m_volume = own.m_volume;
  copy.m_pitch = own.m_pitch;
  copy.m_priority = own.m_priority;
  copy.m_spatialBlend = own.m_spatialBlend;
  copy.m_stereoPan = own.m_stereoPan;
  copy.m_audioMixerGroup = own.m_audioMixerGroup;
  copy.m_audioMixerGroupPath = own.m_audioMixerGroupPath;
  copy.m_dopplerLevel = own.m_dopplerLevel;
  copy.m_spread = own.m_spread;
  copy.m_volumeRolloff = own.m_volumeRolloff;
  copy.m_minDistance = own.m_minDistance;
  copy.m_maxDistance = own.m_maxDistance;
  return copy;
}

void SoundProperties::InheritProperties(const SoundProperties& parent) {
  m_volume.m_min *= parent.m_volume.m_min;
  m_volume.m_max *= parent.m_volume.m_max;
  m_pitch.m_min *= parent.m_pitch.m_min;
  m_pitch.m_max *= parent.m_pitch.m_max;
  m_audioMixerGroup = parent.m_audioMixerGroup;
  m_audioMixerGroupPath = parent.m_audioMixerGroupPath;
}

// On failure the previous group stays in place; an empty path succeeds and clears it.
engine::Result<void> SoundProperties::ResolveReferences() {
  auto group = LoadMixerGroup(m_audioMixerGroupPath);
  if (!group.ok()) return engine::Error{"m_audioMixerGroup: " + group.error().message};
  m_audioMixerGroup = group.value();
  return {};
}

}  // namespace audio
