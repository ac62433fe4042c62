/*
 * Keeps a list of tracks and a separate play order, a permutation of track indices, and walks
 * through it by position. GetClip turns a position, or a request for the next one, into a track
 * and stores where it got to. The editing methods change tracks and order together, and loading
 * checks the enums, resolves the paths and resets the state.
 */
#include "audio/music_playlist.h"

#include <algorithm>

#include "audio/sound_assets.h"
#include "platform/engine/random.h"

namespace audio {

void MusicPlaylist::ResetState() {
  CurrentTrackIndex = -1;
  CreateTrackOrder();
  ReShuffle();
}

void MusicPlaylist::CreateTrackOrder() {
  m_order.resize(m_tracks.size());
  for (size_t i = 0; i < m_order.size(); ++i) m_order[i] = static_cast<int>(i);
}

void MusicPlaylist::ReShuffle() {
  if (m_playOrder != PlayOrder::Shuffled) return;
  if (m_order.empty()) CreateTrackOrder();
  // Draws without replacement, so each index appears once: from {0, 1, 2}, draws at 1, 1, 0 give
  // {1, 2, 0}. Indexing with the draw relies on Range leaving out its upper bound.
  std::vector<int> left = m_order;
  std::vector<int> shuffled;
  shuffled.reserve(left.size());
  while (!left.empty()) {
    const int at = engine::Random::Range(0, static_cast<int>(left.size()));
    shuffled.push_back(left[static_cast<size_t>(at)]);
    left.erase(left.begin() + at);
  }
  m_order = std::move(shuffled);
}

MusicCue* MusicPlaylist::GetClip(int index) {
  const int count = static_cast<int>(m_tracks.size());
  if (count == 0 || index < -1) return nullptr;
  if (index == -1) {
    switch (m_loopType) {
      case LoopType::None: index = CurrentTrackIndex + 1; break;
      case LoopType::LoopPlaylist: index = (CurrentTrackIndex + 1) % count; break;
      case LoopType::LoopCue: index = CurrentTrackIndex; break;
    }
    // LoopCue before the first track yields -1, which here means the first track.
    if (index == -1) index = 0;
  }
  // Stored before the range check: with three tracks and no looping, moving on from position 2
  // stores 3 and returns null.
  CurrentTrackIndex = index;
  if (index < 0 || index >= count) return nullptr;
  size_t track = static_cast<size_t>(index);
  if (m_playOrder == PlayOrder::Shuffled) {
    // An order of the wrong size, say after m_tracks was filled directly, could be indexed out of
    // range; the rebuilt one is sequential.
    if (m_order.size() != m_tracks.size()) CreateTrackOrder();
    track = static_cast<size_t>(m_order[track]);
  }
  return m_tracks[track].get();
}

bool MusicPlaylist::ContainsSameTracks(const MusicPlaylist& other) const {
  if (other.m_tracks.size() != m_tracks.size()) return false;
  return std::all_of(other.m_tracks.begin(), other.m_tracks.end(), [&](const std::shared_ptr<MusicCue>& track) {
    return std::find(m_tracks.begin(), m_tracks.end(), track) != m_tracks.end();
  });
}

void MusicPlaylist::AddTrackAtEnd(std::shared_ptr<MusicCue> track) {
  if (m_order.size() != m_tracks.size()) CreateTrackOrder();
  m_tracks.push_back(std::move(track));
  m_order.push_back(static_cast<int>(m_tracks.size()) - 1);
}

void MusicPlaylist::AddTrackAtStart(std::shared_ptr<MusicCue> track) {
  if (m_order.size() != m_tracks.size()) CreateTrackOrder();
  m_tracks.insert(m_tracks.begin(), std::move(track));
  // An order of {1, 0} becomes {2, 1}, then {0, 2, 1}. CurrentTrackIndex is left to the caller.
  for (int& entry : m_order) ++entry;
  m_order.insert(m_order.begin(), 0);
}

void MusicPlaylist::ClearTracks() {
  m_tracks.clear();
  m_order.clear();
}

engine::Result<void> MusicPlaylist::OnLoaded() {
  auto member = [](const std::string& path, const std::string& what) {
    return engine::Error{"member \"" + path + "\": " + what};
  };
  if (static_cast<int>(m_playOrder) < 0 || static_cast<int>(m_playOrder) > 1) {
    return member("m_playOrder", "not a play order");
  }
  if (static_cast<int>(m_loopType) < 0 || static_cast<int>(m_loopType) > 2) {
    return member("m_loopType", "not a loop type");
  }
  if (static_cast<int>(m_transitionType) < 0 || static_cast<int>(m_transitionType) > 1) {
    return member("m_transitionType", "not a transition type");
  }
  m_tracks.clear();
  for (size_t i = 0; i < m_trackPaths.size(); ++i) {
    auto track = LoadNamed<MusicCue>(m_trackPaths[i]);
    if (!track.ok()) return member("m_tracks[" + std::to_string(i) + "]", track.error().message);
    m_tracks.push_back(track.value());
  }
  // Comes last, because the order is sized from the resolved tracks.
  ResetState();
  return {};
}

}  // namespace audio
