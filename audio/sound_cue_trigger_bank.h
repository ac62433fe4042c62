// SoundCueTriggerBank: plays one of several sounds, chosen by asset name, on
// the pool at the trigger's own position. Names must be unique within a bank.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/held_playback.h"
#include "audio/sound_trigger.h"

namespace audio {

class AudioManager;

class SoundCueTriggerBank : public SoundTrigger {
 public:
  std::vector<std::shared_ptr<ISound>> m_sounds;

  // Selects the sound by name (none when the name is not in the bank) and, when
  // one was found, plays it through the trigger's routine.
  void Play(std::string_view soundName);
  using SoundTrigger::Play;  // the play events replay the sound selected last
  void Stop() override;

  const ISound* SelectedSound() const { return m_selectedSound.get(); }
  const ContextPtr& PlaybackContext() const { return m_playback.context; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void PlayInternal() override;

 private:
  std::map<std::string, std::shared_ptr<ISound>, std::less<>> m_soundBank;
  std::shared_ptr<ISound> m_selectedSound;
  engine::Weak<AudioManager> m_audioManager;
  HeldPlayback m_playback;
};

}  // namespace audio
