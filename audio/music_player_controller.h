// MusicPlayerController: changes the music when its object starts and when it is destroyed.
#pragma once

#include "audio/music_player.h"

namespace audio {

class MusicPlayerController : public engine::Component {
 public:
  enum class MusicPlayerChange { None = 0, StopPlayback = 1, PlayNextTrack = 2, PlayPreviousTrack = 3 };

  MusicPlayerChange m_changeOnStart = MusicPlayerChange::None;
  MusicPlayerChange m_changeOnDestroy = MusicPlayerChange::None;
  float m_fadeOutTime = 0.0f;  // for StopPlayback

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply(MusicPlayerChange change);

  engine::Weak<MusicPlayer> m_player;
};

}  // namespace audio
