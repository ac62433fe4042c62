/*
 * Finds the shared music player on enabling and passes plays and stops to it. The player is held
 * weakly, so both do nothing once it is gone.
 */
#include "audio/music_triggers.h"

namespace audio {

void MusicTrigger::OnEnable() {
  MusicPlayer* player = MusicPlayer::Instance();
  // Player and runner are set before the base class is enabled, so anything that starts there
  // already has them.
  m_player = player;
  m_coroutineRunner = player;
  SoundTrigger::OnEnable();
}

void MusicCueTrigger::PlayInternal() {
  if (MusicPlayer* player = m_player.get()) player->Play(m_music, m_fadeInTime, m_fadeOutTime, m_crossfade, m_playBehaviour);
}

void MusicCueTrigger::Stop() {
  if (MusicPlayer* player = m_player.get()) player->StopPlayback(m_fadeOutTime);
}

void MusicPlaylistTrigger::PlayInternal() {
  MusicPlayer* player = m_player.get();
  if (player != nullptr && m_playlist) player->Play(*m_playlist, m_fadeInTime, m_fadeOutTime, m_crossfade);
}

void MusicPlaylistTrigger::Stop() {
  MusicPlayer* player = m_player.get();
  if (player != nullptr && m_playlist) player->StopPlayback(m_playlist->m_fadeOutTime);
}

}  // namespace audio
