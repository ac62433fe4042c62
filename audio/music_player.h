// MusicPlayer: the scene's single music player. It owns two audio sources of
// its own, not taken from the pool: one plays the current track while the
// other fades out the previous one, and they swap roles at every track change.
// It plays MusicCue tracks from its own playlist, moving between them with
// cross-fades, and can mute and pause the music apart from other sounds.
// It does not keep itself across scene loads: whoever hosts it decides that.
#pragma once

#include <memory>

#include "audio/music_playlist.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak.h"

namespace audio {

class MusicPlayer : public engine::Component {
 public:
  enum class PlayBehaviour { AddToPlaylistStart = 0, AddToPlaylistEnd = 1, ReplacePlaylist = 2 };

  // The cached player, else the first one found in the loaded scenes (then cached).
  static MusicPlayer* Instance();

  // Puts the cue into the own playlist by the behaviour and cross-fades to it;
  // true without a restart when its clip already plays.
  bool Play(const std::shared_ptr<MusicCue>& cue, float fadeInTime, float fadeOutTime, bool crossfade,
            PlayBehaviour behaviour);
  // Copies the playlist and starts its first track with the given fades.
  bool Play(const MusicPlaylist& playlist, float fadeInTime, float fadeOutTime, bool crossfade);
  // A position in play order; -1 is the next track by loop type. Below -1 fails.
  bool PlayTrack(int index);
  bool PlayNextTrack();
  // Fails on the first track or before any.
  bool PlayPreviousTrack();

  // Fades out whatever sounds; the playlist and its position stay.
  void StopPlayback(float fadeOutTime);
  // Stops the running fades and the wait for the track's end; volumes stay where they are.
  void StopFading();
  bool StartCrossfade(float fadeInTime, float fadeOutTime, bool crossfade);

  void SetMusicEnabled(bool enabled);
  void PauseMusic(bool paused);
  void SetCurrentPlaybackTime(float seconds);

  bool IsPlaying() const;
  engine::AudioSource* CurrentMusicSource() const { return m_source.get(); }
  engine::AudioSource* FadingOutMusicSource() const { return m_fadingOutSource.get(); }
  bool IsPlayingSameTracks(const MusicPlaylist& playlist) const { return m_playlist.ContainsSameTracks(playlist); }
  bool IsCurrentlyPlayingClip(const engine::AudioClip* clip) const;
  MusicPlaylist& Playlist() { return m_playlist; }

 protected:
  void Awake() override;

 private:
  static engine::Weak<MusicPlayer>& CachedInstance();
  bool SetupNextTrack(int index, bool newPlaylist);
  int StartPoint(const MusicCue& track, bool synchronise, float heldTime) const;
  static engine::Routine Crossfade(MusicPlayer* self, float fadeInTime, float fadeOutTime, bool crossfade);
  static engine::Routine EndOfTrack(MusicPlayer* self, float delay, float fadeInTime, float fadeOutTime,
                                    bool crossfade);

  MusicPlaylist m_playlist;
  engine::Weak<engine::AudioSource> m_source;
  engine::Weak<engine::AudioSource> m_fadingOutSource;
  engine::Coroutine m_crossfadeCoroutine;
  engine::Coroutine m_fadeInRoutine;
  engine::Coroutine m_fadeOutRoutine;
  engine::Coroutine m_endTrackRoutine;
  // The previous track's fade when a stop catches it still sounding.
  engine::Coroutine m_stopPreviousRoutine;
  // A stop's fade-out runs on the current source: Play must not take it as playing.
  bool m_isStopping = false;
  bool m_isMusicEnabled = true;
};

}  // namespace audio
