/*
 * Builds a fixed set of child audio sources on waking and lends them out through a rotating search
 * that passes over those in use. Muting and pausing walk the same list, while routines and fades
 * run on the manager's own component. Awake must have run before GetAudioSource can return a
 * source, since the list is empty until then.
 */
#include "audio/audio_manager.h"

#include <algorithm>
#include <string>

#include "audio/audio_utils.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace audio {

// A size of 0 or less becomes 1, which also keeps the cast to size_t in Awake in range.
AudioManager::AudioManager(int numAudioSources) : m_numAudioSources(std::max(1, numAudioSources)) {}

engine::Weak<AudioManager>& AudioManager::CachedInstance() {
  static engine::Weak<AudioManager> instance;
  return instance;
}

AudioManager* AudioManager::Instance() {
  auto& cached = CachedInstance();
  // The handle tests false once its manager is destroyed, so a stale one leads to a new search.
  if (!cached) cached = engine::FindObjectOfType<AudioManager>();
  return cached.get();
}

void AudioManager::Init() { CachedInstance().reset(); }

void AudioManager::Awake() {
  // A duplicate leaves before making any children, so its pool stays empty.
  if (Instance() != this) {
    engine::Destroy(&object());
    return;
  }
  m_audioSources.reserve(static_cast<size_t>(m_numAudioSources));
  for (int i = 0; i < m_numAudioSources; ++i) {
    engine::Object* child = engine::Object::Create("AudioSource" + std::to_string(i), &object());
    auto* source = child->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetMute(!m_isAudioEnabled);
    m_audioSources.push_back(std::make_unique<OwnedAudioSource>(source));
  }
}

void AudioManager::OnDestroy() {
  // Playback contexts refer to these wrappers by raw pointer, so they must let go before clear
  // frees them.
  for (auto& source : m_audioSources) source->RemoveAllOwnership();
  m_audioSources.clear();
}

OwnedAudioSource* AudioManager::GetAudioSource() {
  const int count = static_cast<int>(m_audioSources.size());
  if (count == 0) return nullptr;
  // A paused source reports that it is not playing; without the IsPaused test it would be lent out
  // and its sound lost.
  auto busy = [&](int i) {
    const OwnedAudioSource& owned = *m_audioSources[static_cast<size_t>(i)];
    const engine::AudioSource* source = owned.Source();
    // A source destroyed under the pool can never play again.
    return source == nullptr || source->isPlaying() || owned.IsPaused;
  };
  // With 32 sources, the index at 20 and only 5 idle, the search runs 21 to 31, wraps to 0 and
  // stops at 5. A full lap ends back on start.
  const int start = m_audioSourceIndex;
  while (busy(m_audioSourceIndex)) {
    m_audioSourceIndex = (m_audioSourceIndex + 1) % count;
    if (m_audioSourceIndex == start) return nullptr;
  }
  // The index stays on the chosen source: the next search passes over it only
  // once it reports playing.
  OwnedAudioSource* chosen = m_audioSources[static_cast<size_t>(m_audioSourceIndex)].get();
  chosen->RemoveAllOwnership();
  return chosen;
}

common::CoroutineHandle AudioManager::StartCoroutine(engine::Routine routine) {
  return std::make_shared<common::CoroutineWrapperEngine>(engine::Component::StartCoroutine(std::move(routine)));
}

void AudioManager::StopCoroutine(const common::CoroutineHandle& handle) {
  const engine::Coroutine* coroutine = common::EngineCoroutineOf(handle);
  if (coroutine == nullptr) {
    engine::Log::Warning("Trying to stop a null coroutine", this);
    return;
  }
  engine::Component::StopCoroutine(*coroutine);
}

void AudioManager::SetAudioEnabled(bool enabled) {
  if (enabled == m_isAudioEnabled) return;
  m_isAudioEnabled = enabled;
  for (auto& owned : m_audioSources) {
    if (auto* source = owned->Source()) source->SetMute(!enabled);
  }
}

void AudioManager::PauseAudio(bool paused) {
  for (auto& owned : m_audioSources) {
    engine::AudioSource* source = owned->Source();
    if (source == nullptr) continue;
    // A second pause finds these sources silent and leaves their flags set, so one resume is
    // enough.
    if (paused && source->isPlaying()) {
      owned->IsPaused = true;
      source->Pause();
    } else if (!paused && owned->IsPaused) {
      owned->IsPaused = false;
      source->UnPause();
    }
  }
  OnAudioPaused.Invoke(paused);
}

void AudioManager::FadeInSound(engine::AudioSource* source, float fadeTime) {
  engine::Component::StartCoroutine(AudioUtils::FadeIn(source, fadeTime));
}

void AudioManager::FadeOutSound(engine::AudioSource* source, float fadeTime) {
  engine::Component::StartCoroutine(AudioUtils::FadeOut(source, fadeTime));
}

}  // namespace audio
