// Triggers that hand music to the scene's music player: one cue, or a playlist.
// Their play routines run on the player.
#pragma once

#include <memory>

#include "audio/music_player.h"
#include "audio/sound_trigger.h"

namespace audio {

class MusicTrigger : public SoundTrigger {
 public:
  float m_fadeInTime = 0.0f;
  float m_fadeOutTime = 0.0f;
  bool m_crossfade = false;

 protected:
  void OnEnable() override;

  engine::Weak<MusicPlayer> m_player;
};

class MusicCueTrigger : public MusicTrigger {
 public:
  std::shared_ptr<MusicCue> m_music;
  MusicPlayer::PlayBehaviour m_playBehaviour = MusicPlayer::PlayBehaviour::ReplacePlaylist;

  void Stop() override;

 protected:
  void PlayInternal() override;
};

class MusicPlaylistTrigger : public MusicTrigger {
 public:
  std::shared_ptr<MusicPlaylist> m_playlist;

  // Fades out over the playlist's own fade-out time, not the trigger's.
  void Stop() override;

 protected:
  void PlayInternal() override;
};

}  // namespace audio
