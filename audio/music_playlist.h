// MusicPlaylist: the tracks the music player moves through, with their fades,
// play order, looping and transition. Authored as an asset; the player keeps
// its own copy that callers fill from a single cue or an authored playlist.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/sound_clip.h"
#include "platform/engine/result.h"

namespace audio {

class MusicPlaylist {
 public:
  enum class PlayOrder { Sequential = 0, Shuffled = 1 };
  enum class LoopType { None = 0, LoopCue = 1, LoopPlaylist = 2 };
  // SynchroniseClips starts the next track at the time the previous one had reached.
  enum class TransitionType { NewClipFromBeginning = 0, SynchroniseClips = 1 };

  float m_fadeInTime = 3.0f;
  float m_fadeOutTime = 3.0f;  // also how early before its end a track hands over
  bool m_crossfade = true;     // false: fade in only after the previous track is silent
  PlayOrder m_playOrder = PlayOrder::Sequential;
  LoopType m_loopType = LoopType::None;
  TransitionType m_transitionType = TransitionType::NewClipFromBeginning;
  std::vector<std::shared_ptr<MusicCue>> m_tracks;
  // Track indices in play order; shuffled when Shuffled, always a permutation of the tracks.
  std::vector<int> m_order;
  // Position in the play order of the current track; -1 before the first.
  int CurrentTrackIndex = -1;

  // Authored as the tracks' paths ("audio/music/track_a"); resolved on load.
  std::vector<std::string> m_trackPaths;
  std::string name;

  void ResetState();
  void CreateTrackOrder();
  // Only for Shuffled: a fresh uniformly random order of the same tracks.
  void ReShuffle();

  // The track at a position in play order, or -1 for the next one by loop type;
  // stores the position reached in CurrentTrackIndex. Nullptr past the end, for
  // an index below -1, and for an empty list (before any arithmetic).
  MusicCue* GetClip(int index);
  // Same tracks, same count, in any order.
  bool ContainsSameTracks(const MusicPlaylist& other) const;

  // Edits that keep the play order a permutation: an appended track's index is
  // appended; an inserted one shifts the others and comes first.
  void AddTrackAtEnd(std::shared_ptr<MusicCue> track);
  void AddTrackAtStart(std::shared_ptr<MusicCue> track);
  void ClearTracks();

  engine::Result<void> OnLoaded();

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("m_fadeInTime", self.m_fadeInTime);
    v("m_fadeOutTime", self.m_fadeOutTime);
    v("m_crossfade", self.m_crossfade);
    v("m_playOrder", self.m_playOrder);
    v("m_loopType", self.m_loopType);
    v("m_transitionType", self.m_transitionType);
    v("m_tracks", self.m_trackPaths);
  }
};

}  // namespace audio
