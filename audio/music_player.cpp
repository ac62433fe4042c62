/*
 * Plays a playlist on two child sources that swap roles at each track change. A change has two
 * steps: SetupNextTrack loads the track into the source that is not current and swaps the two,
 * then StartCrossfade fades the old one out and the new one in. Unless the cue loops, Crossfade
 * also starts EndOfTrack, which waits and then makes the next change, so the playlist moves on by
 * itself. The set-up must succeed before the fades start, because they act on whatever the swap
 * left in the two handles.
 */
#include "audio/music_player.h"

#include <algorithm>

#include "audio/audio_utils.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace audio {

namespace {

// A target rate of 0 or less counts as 1, giving one second instead of a division by zero or a
// negative time. At 60 it gives about 0.017 s.
float OneFrame() { return 1.0f / static_cast<float>(std::max(1, engine::Application::targetFrameRate())); }

}  // namespace

engine::Weak<MusicPlayer>& MusicPlayer::CachedInstance() {
  static engine::Weak<MusicPlayer> instance;
  return instance;
}

MusicPlayer* MusicPlayer::Instance() {
  auto& cached = CachedInstance();
  if (!cached) cached = engine::FindObjectOfType<MusicPlayer>();
  return cached.get();
}

void MusicPlayer::Awake() {
  if (Instance() != this) {
    engine::Destroy(&object());
    return;
  }
  // Cues added at the start or end of the playlist play with these settings; ReplacePlaylist and
  // the playlist overload of Play overwrite them.
  m_playlist = MusicPlaylist{};
  m_playlist.m_fadeInTime = 0.0f;
  m_playlist.m_fadeOutTime = 0.0f;
  m_playlist.m_crossfade = true;
  m_playlist.m_playOrder = MusicPlaylist::PlayOrder::Sequential;
  m_playlist.m_loopType = MusicPlaylist::LoopType::LoopPlaylist;
  m_playlist.m_transitionType = MusicPlaylist::TransitionType::NewClipFromBeginning;
}

bool MusicPlayer::Play(const std::shared_ptr<MusicCue>& cue, float fadeInTime, float fadeOutTime, bool crossfade,
                       PlayBehaviour behaviour) {
  switch (behaviour) {
    case PlayBehaviour::ReplacePlaylist: {
      const bool loop = cue && cue->m_loop;
      m_playlist.ClearTracks();
      m_playlist.AddTrackAtEnd(cue);
      m_playlist.m_fadeInTime = fadeInTime;
      m_playlist.m_fadeOutTime = fadeOutTime;
      m_playlist.m_crossfade = crossfade;
      m_playlist.m_playOrder = MusicPlaylist::PlayOrder::Sequential;
      m_playlist.m_loopType = loop ? MusicPlaylist::LoopType::LoopCue : MusicPlaylist::LoopType::None;
      m_playlist.m_transitionType = MusicPlaylist::TransitionType::NewClipFromBeginning;
      // Either way the next track is the cue.
      m_playlist.CurrentTrackIndex = loop ? 0 : -1;
      break;
    }
    case PlayBehaviour::AddToPlaylistEnd:
      m_playlist.AddTrackAtEnd(cue);
      break;
    case PlayBehaviour::AddToPlaylistStart:
      m_playlist.AddTrackAtStart(cue);
      // The inserted cue is at position 0: start there, not at the track it displaced.
      m_playlist.CurrentTrackIndex = -1;
      break;
  }

  engine::AudioSource* source = m_source.get();
  // The playlist edits above still hold on this early return, so a running end-of-track wait
  // chooses its next track from them. A clip that is fading out after a stop does not count as
  // playing and is started again.
  if (source != nullptr && source->isPlaying() && !m_isStopping && cue && source->clip() == cue->m_audioClip) {
    return true;
  }
  if (!SetupNextTrack(-1, false)) return false;
  StartCrossfade(fadeInTime, fadeOutTime, crossfade);
  return true;
}

bool MusicPlayer::Play(const MusicPlaylist& playlist, float fadeInTime, float fadeOutTime, bool crossfade) {
  m_playlist.ClearTracks();
  for (const auto& track : playlist.m_tracks) m_playlist.m_tracks.push_back(track);
  m_playlist.m_fadeInTime = playlist.m_fadeInTime;
  m_playlist.m_fadeOutTime = playlist.m_fadeOutTime;
  m_playlist.m_crossfade = playlist.m_crossfade;
  m_playlist.m_playOrder = playlist.m_playOrder;
  m_playlist.m_loopType = playlist.m_loopType;
  m_playlist.m_transitionType = playlist.m_transitionType;
  // The order is built only now, when the tracks and the play order it depends on are in place.
  m_playlist.CreateTrackOrder();
  m_playlist.ReShuffle();
  m_playlist.CurrentTrackIndex = -1;
  if (!SetupNextTrack(-1, true)) return false;
  // The fades passed in serve this first change only; later ones use the times copied from the
  // playlist.
  StartCrossfade(fadeInTime, fadeOutTime, crossfade);
  return true;
}

bool MusicPlayer::PlayTrack(int index) {
  if (index < -1) return false;
  if (!SetupNextTrack(index, false)) return false;
  StartCrossfade(m_playlist.m_fadeInTime, m_playlist.m_fadeOutTime, m_playlist.m_crossfade);
  return true;
}

// Does not wrap: with 3 tracks and the index at 2 it asks for 3, which SetupNextTrack refuses.
// Before any track has played, -1 + 1 asks for the first.
bool MusicPlayer::PlayNextTrack() { return PlayTrack(m_playlist.CurrentTrackIndex + 1); }

bool MusicPlayer::PlayPreviousTrack() {
  // Index -1 would mean "the next track by loop type", not the one before the first.
  if (m_playlist.CurrentTrackIndex <= 0) return false;
  return PlayTrack(m_playlist.CurrentTrackIndex - 1);
}

bool MusicPlayer::SetupNextTrack(int index, bool newPlaylist) {
  // The size is cast to int so that -1 stays below it; compared as unsigned, -1 would be refused
  // as too large.
  if (index >= static_cast<int>(m_playlist.m_tracks.size())) return false;
  // The sources are made on the first track request, and only while both are missing. If just one
  // has been destroyed, the null check further down fails the set-up.
  if (!m_source && !m_fadingOutSource) {
    for (auto* slot : {&m_source, &m_fadingOutSource}) {
      engine::Object* child = engine::Object::Create("MusicPlayerSource", &object());
      auto* source = child->AddComponent<engine::AudioSource>();
      source->SetPlayOnAwake(false);
      // The music switch may have been changed before any source existed, so a new source takes
      // its state here.
      source->SetMute(!m_isMusicEnabled);
      *slot = source;
    }
  }

  // Look the track up before swapping, so that a failed set-up leaves the
  // current track where stops and fades still reach it.
  MusicCue* track = m_playlist.GetClip(index);
  if (track == nullptr) return false;
  if (!track->m_audioClip) {
    engine::Log::Warning("MusicCue \"" + track->name + "\" has no audio clip", track->name);
    return false;
  }
  engine::AudioSource* current = m_source.get();
  engine::AudioSource* previous = m_fadingOutSource.get();
  if (current == nullptr || previous == nullptr) return false;

  // Read while current is still the outgoing source, as a synchronised start continues from its
  // position.
  const float heldTime = current->time();
  // The raw pointers were taken before the swap, so previous now points at the source held by
  // m_source.
  std::swap(m_source, m_fadingOutSource);
  engine::AudioSource& source = *previous;  // the new current source

  source.SetClip(track->m_audioClip);
  // FadeIn takes the volume it finds as its target, so the track's level has to be set before
  // StartCrossfade.
  source.SetVolume(track->m_volume);
  source.SetOutputAudioMixerGroup(track->m_audioMixerGroup);
  const bool synchronise =
      !newPlaylist && m_playlist.m_transitionType == MusicPlaylist::TransitionType::SynchroniseClips;
  // Must come before PlayCount is raised, since StartPoint treats a count of 0 as the first play.
  source.SetTimeSamples(StartPoint(*track, synchronise, heldTime));
  // A looping cue repeats inside the source itself, which is why Crossfade starts no end-of-track
  // wait for it.
  source.SetLoop(m_playlist.m_loopType == MusicPlaylist::LoopType::LoopCue);
  ++track->PlayCount;
  m_isStopping = false;
  return true;
}

// Returns a sample position inside the clip. The clip is dereferenced unchecked, so callers must
// rule out a null one first, as SetupNextTrack does.
int MusicPlayer::StartPoint(const MusicCue& track, bool synchronise, float heldTime) const {
  const engine::AudioClip& clip = *track.m_audioClip;
  // A synchronised start needs room for the hand-over after it; else the track
  // would hand over again at once.
  if (synchronise && clip.length() - heldTime > m_playlist.m_fadeOutTime + OneFrame()) {
    // With a 60 s clip at 44100 Hz, a held time of 20 s and a 2 s fade-out, 40 s remain and the
    // start is sample 882000. At 59 s only 1 s would remain, so the ordinary start points below
    // are used.
    return static_cast<int>(heldTime * static_cast<float>(clip.frequency()));
  }
  int sample = track.m_firstPlaySampleCountStartPoint;
  if (track.PlayCount > 0) {
    const auto& points = track.m_possibleSampleCountStartPoints;
    sample = points.empty() ? 0 : points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
  }
  // A start point beyond this clip falls back to 0, for example 50000 in a clip of 44100 samples.
  return sample >= 0 && sample < clip.samples() ? sample : 0;
}

bool MusicPlayer::StartCrossfade(float fadeInTime, float fadeOutTime, bool crossfade) {
  // Old ramps must end first, or two of them would set the volume of the same source every frame.
  StopFading();
  m_crossfadeCoroutine = engine::Component::StartCoroutine(Crossfade(this, fadeInTime, fadeOutTime, crossfade));
  return true;
}

engine::Routine MusicPlayer::Crossfade(MusicPlayer* self, float fadeInTime, float fadeOutTime, bool crossfade) {
  // Runs on the player, so `self` outlives every step.
  self->m_fadeOutRoutine =
      self->engine::Component::StartCoroutine(AudioUtils::FadeOut(self->m_fadingOutSource.get(), fadeOutTime));
  // With no fade-out time the old track has already stopped in the ramp's first step, so there is
  // nothing to wait for.
  if (!crossfade && fadeOutTime > 0.0f) co_await self->m_fadeOutRoutine;
  self->m_fadeInRoutine = self->engine::Component::StartCoroutine(AudioUtils::FadeIn(self->m_source.get(), fadeInTime));
  if (self->m_playlist.m_loopType == MusicPlaylist::LoopType::LoopCue) co_return;

  // Looked up again because the source may have been destroyed during the wait above.
  engine::AudioSource* source = self->m_source.get();
  if (source == nullptr || !source->clip()) co_return;
  // Measured from the current position, since a track may start part-way through its clip.
  const float timeLeft = source->clip()->length() - source->time();
  // A track shorter than two fades hands over half-way through what is left.
  const float fadeOut = std::min(self->m_playlist.m_fadeOutTime, timeLeft / 2.0f);
  // With 180 s left and a 4 s fade-out the wait is 176 s; with 3 s left the fade-out is cut to 1.5
  // s and the wait is 1.5 s. The lower limit of one frame keeps a track that has no time left from
  // handing over at once.
  const float delay = std::max(timeLeft - fadeOut, OneFrame());
  self->m_endTrackRoutine = self->engine::Component::StartCoroutine(EndOfTrack(
      self, delay, self->m_playlist.m_fadeInTime, self->m_playlist.m_fadeOutTime, self->m_playlist.m_crossfade));
}

// The fade times are fixed when the wait starts, so later playlist edits do not alter them,
// although the next track is looked up only at the end. StartCrossfade stops this very routine
// through m_endTrackRoutine, so no work should be placed after that call.
engine::Routine MusicPlayer::EndOfTrack(MusicPlayer* self, float delay, float fadeInTime, float fadeOutTime,
                                        bool crossfade) {
  // Counted in double: a float loses a frame over a long track's worth of steps.
  double remaining = delay;
  while (remaining > 0.0) {
    co_await engine::NextFrame{};
    // A paused or stopped player does not count down.
    if (self->IsPlaying()) remaining -= engine::Time::deltaTime();
  }
  // At the end of a None playlist nothing more starts and the last track plays out.
  if (self->SetupNextTrack(-1, false)) self->StartCrossfade(fadeInTime, fadeOutTime, crossfade);
}

// Every routine field has to be in this list; one left out could go on changing a volume, or start
// another track after a stop.
void MusicPlayer::StopFading() {
  for (engine::Coroutine* routine :
       {&m_crossfadeCoroutine, &m_fadeInRoutine, &m_fadeOutRoutine, &m_endTrackRoutine, &m_stopPreviousRoutine}) {
    engine::Component::StopCoroutine(*routine);
    *routine = {};
  }
}

void MusicPlayer::StopPlayback(float fadeOutTime) {
  // Also cancels the end-of-track wait, which could otherwise start the next track during the
  // fade.
  StopFading();
  // Stays set until SetupNextTrack loads a track.
  m_isStopping = true;
  // Before the first track m_source is empty, and the fade routine ends at its first check.
  m_fadeOutRoutine = engine::Component::StartCoroutine(AudioUtils::FadeOut(m_source.get(), fadeOutTime));
  // A stop during a cross-fade must silence the previous track too.
  if (engine::AudioSource* previous = m_fadingOutSource.get(); previous != nullptr && previous->isPlaying()) {
    m_stopPreviousRoutine = engine::Component::StartCoroutine(AudioUtils::FadeOut(previous, fadeOutTime));
  }
}

void MusicPlayer::SetMusicEnabled(bool enabled) {
  if (enabled == m_isMusicEnabled) return;
  m_isMusicEnabled = enabled;
  for (auto* source : {m_source.get(), m_fadingOutSource.get()}) {
    if (source != nullptr) source->SetMute(!enabled);
  }
}

void MusicPlayer::PauseMusic(bool paused) {
  for (auto* source : {m_source.get(), m_fadingOutSource.get()}) {
    if (source == nullptr) continue;
    if (paused && source->isPlaying()) {
      source->Pause();
    } else if (!paused) {
      // Unlike AudioManager, the player keeps no record of which source it paused, so both are
      // told to resume.
      source->UnPause();
    }
  }
}

void MusicPlayer::SetCurrentPlaybackTime(float seconds) {
  if (engine::AudioSource* source = m_source.get()) source->SetTime(seconds);
}

// Looks at the current source only. In a change without cross-fade it can be false while the
// previous track is still fading out.
bool MusicPlayer::IsPlaying() const {
  const engine::AudioSource* source = m_source.get();
  return source != nullptr && source->isPlaying();
}

// Compares the loaded clip, not whether it sounds, so it stays true after that track has stopped.
bool MusicPlayer::IsCurrentlyPlayingClip(const engine::AudioClip* clip) const {
  const engine::AudioSource* source = m_source.get();
  return source != nullptr && source->clip().get() == clip;
}

}  // namespace audio
