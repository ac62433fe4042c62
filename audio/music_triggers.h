// Triggers that hand music to the scene's music player: one cue, or a playlist.
#pragma once

#include <memory>

#include "audio/music_player.h"
#include "audio/sound_trigger.h"

namespace audio {

class MusicCueTrigger : public SoundTrigger {
 public:
  std::shared_ptr<MusicCue> m_music;
  float m_fadeInTime = 0.0f;
  float m_fadeOutTime = 0.0f;
  bool m_crossfade = false;
  MusicPlayer::PlayBehaviour m_playBehaviour = MusicPlayer::PlayBehaviour::ReplacePlaylist;

  void Stop() override;

 protected:
  void OnEnable() override;
  void PlayInternal() override;

 private:
  engine::Weak<MusicPlayer> m_player;
};

class MusicPlaylistTrigger : public SoundTrigger {
 public:
  std::shared_ptr<MusicPlaylist> m_playlist;
  float m_fadeInTime = 0.0f;
  float m_fadeOutTime = 0.0f;
  bool m_crossfade = false;

  // Fades out over the playlist's own fade-out time, not the trigger's.
  void Stop() override;

 protected:
  void OnEnable() override;
  void PlayInternal() override;

 private:
  engine::Weak<MusicPlayer> m_player;
};

}  // namespace audio
