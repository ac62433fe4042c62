/*
 * Builds a lookup from sound name to sound on waking, and plays the selected entry on the manager
 * through a held playback.
 */
#include "audio/sound_cue_trigger_bank.h"

#include "audio/audio_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace audio {

void SoundCueTriggerBank::Awake() {
  for (const auto& sound : m_sounds) {
    // Empty slots in the list are skipped.
    if (!sound) continue;
    // The first sound of a name keeps it; a later one could never be chosen.
    if (!m_soundBank.emplace(sound->name, sound).second) {
      engine::Log::Error("Sound bank on \"" + name() + "\" holds two sounds named \"" + sound->name + "\"", this);
    }
  }
  SoundTrigger::Awake();
}

void SoundCueTriggerBank::OnEnable() {
  AudioManager* manager = AudioManager::Instance();
  m_audioManager = manager;
  m_coroutineRunner = manager;
  SoundTrigger::OnEnable();
}

void SoundCueTriggerBank::Play(std::string_view soundName) {
  auto found = m_soundBank.find(soundName);
  // An unknown name clears the selection, so later play events start nothing until a known name is
  // chosen. A sound already playing goes on, since nothing here stops it.
  m_selectedSound = found == m_soundBank.end() ? nullptr : found->second;
  if (m_selectedSound) SoundTrigger::Play();
}

void SoundCueTriggerBank::PlayInternal() {
  if (m_selectedSound) m_playback.Replace(*m_selectedSound, m_audioManager.get(), object().position());
}

void SoundCueTriggerBank::Stop() { m_playback.Stop(); }

}  // namespace audio
