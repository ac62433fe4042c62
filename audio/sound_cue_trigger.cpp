/*
 * Chooses where a sound plays and from which position, then leaves starting, replacing and
 * stopping it to the held playback.
 */
#include "audio/sound_cue_trigger.h"

#include "audio/audio_manager.h"
#include "audio/single_audio_source.h"

namespace audio {

void SoundCueTrigger::Awake() {
  m_audioSourceProvider = GetComponent<SingleAudioSource>();
  SoundTrigger::Awake();
}

void SoundCueTrigger::OnEnable() {
  AudioManager* manager = AudioManager::Instance();
  // Set before the base runs, so that whatever it starts on enable finds a provider and a runner.
  m_audioManager = manager;
  m_coroutineRunner = manager;
  SoundTrigger::OnEnable();
}

engine::Vector3 SoundCueTrigger::EmitterPosition() const {
  if (const engine::Object* source = m_soundPositionSource.get()) return source->position();
  return object().position();
}

void SoundCueTrigger::PlayInternal() {
  if (!m_sound) return;
  IAudioSourceProvider* provider = m_audioSourceProvider.get();
  // Checked at each play, so the pool takes over if the object's own source has gone since Awake.
  if (provider == nullptr) provider = m_audioManager.get();
  m_playback.Replace(*m_sound, provider, EmitterPosition());
}

void SoundCueTrigger::Stop() { m_playback.Stop(); }

void SoundCueTrigger::Update() {
  SoundTrigger::Update();
  if (m_playback.context && m_sound && m_sound->PlaysIn3DSpace()) m_playback.context->UpdatePosition(EmitterPosition());
}

}  // namespace audio
