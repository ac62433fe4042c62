/*
 * Applies one chosen change to the shared music player when the component starts and another when
 * it is destroyed. Start fetches the player, held weakly, and without one Apply does nothing.
 */
#include "audio/music_player_controller.h"

namespace audio {

void MusicPlayerController::Start() {
  m_player = MusicPlayer::Instance();
  Apply(m_changeOnStart);
}

void MusicPlayerController::OnDestroy() { Apply(m_changeOnDestroy); }

void MusicPlayerController::Apply(MusicPlayerChange change) {
  MusicPlayer* player = m_player.get();
  if (player == nullptr) return;
  switch (change) {
    case MusicPlayerChange::None: break;
    case MusicPlayerChange::StopPlayback: player->StopPlayback(m_fadeOutTime); break;
    case MusicPlayerChange::PlayNextTrack: player->PlayNextTrack(); break;
    case MusicPlayerChange::PlayPreviousTrack: player->PlayPreviousTrack(); break;
  }
}

}  // namespace audio
