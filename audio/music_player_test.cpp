/*
 * Runs a music player in fixed time steps and checks it by the captured sound, the state of its
 * sources and the current clip. The fixture builds tracks that differ in pitch, so one can be
 * measured while another plays. A test starts a cue or playlist, steps forward, then compares clip
 * changes and levels with times worked out from clip lengths and fades. Capture time runs on
 * through pauses and stops.
 */
#include "audio/music_player.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "audio/test_support.h"
#include "platform/engine/log.h"

namespace audio {
namespace {

using test::AudioTest;
using test::Tone;
using Loop = MusicPlaylist::LoopType;

// One pitch in hertz for each track index, so Track and TrackLevel take i from 0 to 4. The pitches
// differ, which is what lets a level be told apart during a cross-fade.
constexpr double kHz[] = {500.0, 700.0, 900.0, 1100.0, 1300.0};

class MusicTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    player = engine::Object::Create("Music")->AddComponent<MusicPlayer>();
  }

  // Track i: a tone of its own pitch at peak 0.5.
  std::shared_ptr<MusicCue> Track(int i, float seconds, bool loop = false) {
    auto cue = std::make_shared<MusicCue>();
    cue->name = std::string(1, static_cast<char>('A' + i));
    cue->m_audioClip = Tone(cue->name, seconds, static_cast<float>(kHz[i]));
    cue->m_loop = loop;
    return cue;
  }

  MusicPlaylist List(std::vector<std::shared_ptr<MusicCue>> tracks, Loop loop, float fade) {
    MusicPlaylist list;
    list.m_tracks = std::move(tracks);
    list.m_loopType = loop;
    list.m_fadeInTime = fade;
    list.m_fadeOutTime = fade;
    // Must follow the tracks, since the play order is built from them. The list is still
    // Sequential here, so a test that sets Shuffled afterwards passes in an unshuffled order.
    list.ResetState();
    return list;
  }

  // The level of track i's pitch over [t0, t1) seconds of capture.
  float TrackLevel(int i, double t0, double t1) const { return ToneLevel(t0, t1, kHz[i]); }

  // Steps for the given time, noting the capture time of every change of the current clip.
  std::vector<std::pair<double, std::string>> Changes(double seconds) {
    // Needs a Play beforehand: the loop uses the current source unchecked. The clip already
    // playing is the starting value and so is not reported as a change.
    std::vector<std::pair<double, std::string>> changes;
    const engine::AudioClip* last = player->CurrentMusicSource() ? player->CurrentMusicSource()->clip().get() : nullptr;
    const int frames = static_cast<int>(std::lround(seconds / test::kDt));
    for (int f = 0; f < frames; ++f) {
      // Read before the step, so a change carries the time at which its step began.
      const double at = CapturedSeconds();
      Step();
      const engine::AudioClip* now = player->CurrentMusicSource()->clip().get();
      if (now != last) changes.emplace_back(at, now ? now->name() : "");
      last = now;
    }
    return changes;
  }

  MusicPlayer* player = nullptr;
};

MATCHER_P2(ChangeAt, seconds, name, "") {
  return std::abs(arg.first - seconds) <= 2 * test::kDt && arg.second == name;
}

TEST_F(MusicTest, ALoopingCueLoopsAndASecondPlayChangesNothing) {
  auto cue = Track(0, 2.0f, /*loop=*/true);
  EXPECT_TRUE(player->Play(cue, 0.0f, 0.0f, true, MusicPlayer::PlayBehaviour::ReplacePlaylist));
  // Three seconds into a two-second clip puts the source near 1 s, so a restart would show as a
  // jump back to 0.
  StepSeconds(3.0);
  engine::AudioSource* source = player->CurrentMusicSource();
  const float timeBefore = source->time();
  EXPECT_TRUE(player->Play(cue, 0.0f, 0.0f, true, MusicPlayer::PlayBehaviour::ReplacePlaylist));
  EXPECT_EQ(player->CurrentMusicSource(), source);
  EXPECT_FLOAT_EQ(source->time(), timeBefore);  // not restarted
  StepSeconds(3.0);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_NEAR(TrackLevel(0, 1.5, 5.9), 0.5f, 0.02f);  // past the clip's end and through the second call
}

TEST_F(MusicTest, LoopPlaylistHandsOverOneFadeBeforeEachEnd) {
  auto a = Track(0, 10.0f), b = Track(1, 10.0f), c = Track(2, 10.0f);
  // Two seconds of samples, used from the second play on. The first A runs from 0 and hands over
  // at 10 - 3 = 7.0 s; A returns at 21.0 from 2 s, so at 22.0 it stands at 3 s.
  a->m_possibleSampleCountStartPoints = {2 * test::kRate};
  ASSERT_TRUE(player->Play(List({a, b, c}, Loop::LoopPlaylist, 3.0f), 0.0f, 3.0f, true));
  const auto changes = Changes(22.0);
  EXPECT_THAT(changes, ::testing::ElementsAre(ChangeAt(7.0, "B"), ChangeAt(14.0, "C"), ChangeAt(21.0, "A")));
  // The second A starts at its later start point.
  EXPECT_NEAR(player->CurrentMusicSource()->time(), 3.0f, 2 * test::kDt);

  // The fade runs from 7.0 to 10.0 s. The windows lie before it, around its middle at 8.5, and
  // after it but before the next one at 14.0.
  EXPECT_NEAR(TrackLevel(0, 5.0, 6.5), 0.5f, 0.02f);
  EXPECT_LT(TrackLevel(1, 5.0, 6.9), 0.01f);
  EXPECT_NEAR(TrackLevel(0, 8.4, 8.6), 0.25f, 0.04f);  // half-way through the cross-fade
  EXPECT_NEAR(TrackLevel(1, 8.4, 8.6), 0.25f, 0.04f);
  EXPECT_LT(TrackLevel(0, 10.1, 13.0), 0.01f);
  EXPECT_NEAR(TrackLevel(1, 10.1, 13.0), 0.5f, 0.02f);
}

TEST_F(MusicTest, ANonLoopingPlaylistEndsAfterItsLastTrack) {
  ASSERT_TRUE(player->Play(List({Track(0, 2.0f), Track(1, 2.0f), Track(2, 2.0f)}, Loop::None, 0.5f), 0.0f, 0.5f, true));
  const auto changes = Changes(6.0);
  // Each hand-over comes 2.0 - 0.5 = 1.5 s after its track began. C begins at 3.0 and ends at 5.0
  // with no successor, so the last second of the run adds no change.
  EXPECT_THAT(changes, ::testing::ElementsAre(ChangeAt(1.5, "B"), ChangeAt(3.0, "C")));
  StepSeconds(1.0);
  EXPECT_FALSE(player->IsPlaying());
  player->StopPlayback(1.0f);
  StepSeconds(1.0);
  EXPECT_GT(TrackLevel(2, 3.6, 4.4), 0.4f);
  EXPECT_LT(Level(5.05, CapturedSeconds()), 1e-4f);
}

TEST_F(MusicTest, StoppingDuringACrossfadeSilencesBothTracks) {
  ASSERT_TRUE(player->Play(List({Track(0, 4.0f), Track(1, 4.0f)}, Loop::LoopPlaylist, 2.0f), 0.0f, 2.0f, true));
  // The cross-fade begins at 4 - 2 = 2.0 s, so at 2.5 both sources are sounding. The half-second
  // stop ends at 3.0, and the silence check starts just after it.
  StepSeconds(2.5);
  ASSERT_TRUE(player->FadingOutMusicSource()->isPlaying());
  player->StopPlayback(0.5f);
  StepSeconds(1.0);
  EXPECT_FALSE(player->CurrentMusicSource()->isPlaying());
  EXPECT_FALSE(player->FadingOutMusicSource()->isPlaying());
  EXPECT_LT(Level(3.05, 3.5), 1e-4f);
  // B began at 2.0 and would have handed over at 4.0, well inside these five seconds.
  StepSeconds(5.0);  // and nothing hands over afterwards
  EXPECT_LT(Level(3.05, CapturedSeconds()), 1e-4f);
}

TEST_F(MusicTest, HandOverTimingInShortAndSynchronisedTracks) {
  struct Case {
    const char* name;
    std::vector<float> lengths;
    MusicPlaylist::TransitionType transition;
    float fade;
    double seconds;
    std::vector<double> expected;
  };
  // In the first case 2 - 3 would put the hand-over before the start, so half the length, 1.0 s,
  // is expected. In the second, a track hands over at 6 - 2 = 4 s; a successor starting at 4 s
  // would have just its 2 s fade left.
  const Case cases[] = {
      // A track shorter than its fade still plays its first half.
      {"2 s track, 3 s fade", {2.0f, 10.0f}, MusicPlaylist::TransitionType::NewClipFromBeginning, 3.0f, 2.0, {1.0}},
      // The synchronised track would start with no room left: it starts from its
      // beginning, so equal tracks hand over once per track.
      {"equal synchronised", {6.0f, 6.0f}, MusicPlaylist::TransitionType::SynchroniseClips, 2.0f, 17.0, {4.0, 8.0, 12.0, 16.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::shared_ptr<MusicCue>> tracks;
    for (size_t i = 0; i < c.lengths.size(); ++i) tracks.push_back(Track(static_cast<int>(i), c.lengths[i]));
    MusicPlaylist list = List(tracks, Loop::LoopPlaylist, c.fade);
    list.m_transitionType = c.transition;
    const double start = CapturedSeconds();
    ASSERT_TRUE(player->Play(list, 0.0f, c.fade, true));
    std::vector<double> times;
    for (const auto& [at, name] : Changes(c.seconds)) times.push_back(at - start);
    ASSERT_EQ(times.size(), c.expected.size());
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.expected[i], 2 * test::kDt);
    player->StopPlayback(0.0f);
    Step();
  }
}

TEST_F(MusicTest, ASynchronisedTrackStartsWhereThePreviousOneWas) {
  // A hands over at 6 - 2 = 4.0 s. B lasts 12 s and has room to start there, so after 4.1 s it
  // reads about 4.1; from its beginning it would read 0.1.
  MusicPlaylist list = List({Track(0, 6.0f), Track(1, 12.0f)}, Loop::LoopPlaylist, 2.0f);
  list.m_transitionType = MusicPlaylist::TransitionType::SynchroniseClips;
  ASSERT_TRUE(player->Play(list, 0.0f, 2.0f, true));
  EXPECT_FLOAT_EQ(player->CurrentMusicSource()->time(), 0.0f);  // a new playlist starts at its start point
  const auto changes = Changes(4.1);
  ASSERT_THAT(changes, ::testing::ElementsAre(ChangeAt(4.0, "B")));
  EXPECT_NEAR(player->CurrentMusicSource()->time(), 4.1f, 3 * test::kDt);
}

TEST_F(MusicTest, WithoutCrossfadeTheNextTrackWaitsForSilence) {
  // A fades from 4 - 2 = 2.0 s to 4.0 s, and B may sound only after that. With no fade-in B is at
  // full level at once, so it can be measured from 4.1.
  MusicPlaylist list = List({Track(0, 4.0f), Track(1, 4.0f)}, Loop::LoopPlaylist, 2.0f);
  list.m_crossfade = false;
  list.m_fadeInTime = 0.0f;
  ASSERT_TRUE(player->Play(list, 0.0f, 2.0f, false));
  StepSeconds(5.0);
  EXPECT_GT(TrackLevel(0, 2.5, 3.0), 0.1f);  // fading out
  EXPECT_LT(TrackLevel(1, 2.1, 3.95), 0.01f);
  EXPECT_NEAR(TrackLevel(1, 4.1, 4.9), 0.5f, 0.02f);
}

TEST_F(MusicTest, PausingHoldsTheCountdown) {
  // The hand-over is due at 4 - 1 = 3.0 s of playing time. Two paused seconds, during which the
  // capture goes on, move it to 5.0.
  ASSERT_TRUE(player->Play(List({Track(0, 4.0f), Track(1, 4.0f)}, Loop::LoopPlaylist, 1.0f), 0.0f, 1.0f, true));
  StepSeconds(1.0);
  player->PauseMusic(true);
  StepSeconds(2.0);
  EXPECT_LT(Level(1.05, 2.95), 1e-4f);
  player->PauseMusic(false);
  EXPECT_THAT(Changes(3.0), ::testing::ElementsAre(ChangeAt(5.0, "B")));
}

TEST_F(MusicTest, AShuffledPlaylistPlaysAPermutation) {
  std::vector<std::shared_ptr<MusicCue>> tracks;
  for (int i = 0; i < 5; ++i) tracks.push_back(Track(i, 1.0f));
  MusicPlaylist list = List(tracks, Loop::LoopPlaylist, 0.0f);
  // List has already built a sequential order, so the variety counted below comes from Play.
  list.m_playOrder = MusicPlaylist::PlayOrder::Shuffled;
  std::set<std::vector<int>> orders;
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(player->Play(list, 0.0f, 0.0f, true));
    std::vector<int> order = player->Playlist().m_order;
    EXPECT_TRUE(player->IsCurrentlyPlayingClip(tracks[static_cast<size_t>(order[0])]->m_audioClip.get()));
    // Stored before the sort, which would make all rounds look alike.
    orders.insert(order);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  }
  // Five tracks have 120 orders. Twenty random rounds may repeat some, so the bound is far below
  // 20 to keep the test from failing by chance.
  EXPECT_GT(orders.size(), 5u);
}

TEST_F(MusicTest, EditsOfTheOwnPlaylist) {
  auto a = Track(0, 10.0f), b = Track(1, 10.0f), c = Track(2, 10.0f);
  ASSERT_TRUE(player->Play(List({a, b}, Loop::LoopPlaylist, 0.0f), 0.0f, 0.0f, true));
  EXPECT_FALSE(player->PlayPreviousTrack());  // on the first track: refused, nothing changes
  // GetClip takes -1 as a request for the next track, so -2 is the first negative value it
  // refuses.
  EXPECT_FALSE(player->PlayTrack(-2));
  EXPECT_TRUE(player->IsCurrentlyPlayingClip(a->m_audioClip.get()));
  EXPECT_EQ(player->Playlist().CurrentTrackIndex, 0);

  // An inserted cue plays at once.
  EXPECT_TRUE(player->Play(c, 0.0f, 0.0f, true, MusicPlayer::PlayBehaviour::AddToPlaylistStart));
  EXPECT_TRUE(player->IsCurrentlyPlayingClip(c->m_audioClip.get()));
  // The list is now c, a, b with c at position 0, so the next track is a.
  EXPECT_TRUE(player->PlayNextTrack());
  EXPECT_TRUE(player->IsCurrentlyPlayingClip(a->m_audioClip.get()));

  // Appending to a shuffled list keeps its order a permutation of the tracks.
  MusicPlaylist shuffled = List({a, b}, Loop::LoopPlaylist, 0.0f);
  shuffled.m_playOrder = MusicPlaylist::PlayOrder::Shuffled;
  ASSERT_TRUE(player->Play(shuffled, 0.0f, 0.0f, true));
  EXPECT_TRUE(player->Play(c, 0.0f, 0.0f, true, MusicPlayer::PlayBehaviour::AddToPlaylistEnd));
  std::vector<int> order = player->Playlist().m_order;
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  // Positions 0 to 2 exist and 3 is past the end; looping applies to moving on, not to a position
  // asked for by number.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(player->PlayTrack(i));
  EXPECT_FALSE(player->PlayTrack(3));
}

TEST_F(MusicTest, TheMusicSwitchMutesBothSourcesAndThoseMadeLater) {
  player->SetMusicEnabled(false);
  ASSERT_TRUE(player->Play(List({Track(0, 4.0f), Track(1, 4.0f)}, Loop::LoopPlaylist, 1.0f), 0.0f, 1.0f, true));
  EXPECT_TRUE(player->CurrentMusicSource()->mute());
  EXPECT_TRUE(player->FadingOutMusicSource()->mute());
  StepSeconds(0.5);
  EXPECT_LT(Level(0.0, 0.5), 1e-4f);
  player->SetMusicEnabled(true);
  StepSeconds(0.5);
  EXPECT_NEAR(TrackLevel(0, 0.55, 1.0), 0.5f, 0.02f);
}

TEST_F(MusicTest, EmptyListsAndTracksWithoutClipsFailCleanly) {
  EXPECT_FALSE(player->Play(List({}, Loop::LoopPlaylist, 1.0f), 0.0f, 0.0f, true));
  EXPECT_FALSE(player->PlayNextTrack());
  EXPECT_FALSE(player->IsPlaying());

  auto silent = std::make_shared<MusicCue>();
  silent->name = "silent";
  engine::LogCapture log;
  EXPECT_FALSE(player->Play(silent, 0.0f, 0.0f, true, MusicPlayer::PlayBehaviour::ReplacePlaylist));
  EXPECT_TRUE(log.Contains("\"silent\""));

  // A start point outside the clip starts at 0.
  auto a = Track(0, 2.0f);
  a->m_firstPlaySampleCountStartPoint = 10 * test::kRate;
  ASSERT_TRUE(player->Play(a, 0.0f, 0.0f, true, MusicPlayer::PlayBehaviour::ReplacePlaylist));
  EXPECT_FLOAT_EQ(player->CurrentMusicSource()->time(), 0.0f);
}

TEST_F(MusicTest, StopsReachTheTrackThatPlays) {
  // A failed hand-over leaves the current track where a stop still reaches it.
  auto a = Track(0, 10.0f, /*loop=*/false);
  ASSERT_TRUE(player->Play(a, 0.0f, 0.0f, true, MusicPlayer::PlayBehaviour::ReplacePlaylist));
  StepSeconds(1.0);
  // One cue that does not loop has no successor, so this is refused at 1.0 s. The stop then has to
  // silence A by 1.5.
  EXPECT_FALSE(player->PlayNextTrack());
  player->StopPlayback(0.5f);
  StepSeconds(1.0);
  EXPECT_LT(Level(1.55, 2.0), 1e-4f);

  // Playing the same cue while a stop fades it out starts it again.
  auto loop = Track(1, 2.0f, /*loop=*/true);
  ASSERT_TRUE(player->Play(loop, 0.0f, 0.0f, true, MusicPlayer::PlayBehaviour::ReplacePlaylist));
  StepSeconds(0.5);
  player->StopPlayback(2.0f);
  StepSeconds(0.5);
  EXPECT_TRUE(player->Play(loop, 0.0f, 0.0f, true, MusicPlayer::PlayBehaviour::ReplacePlaylist));
  // Longer than the 1.5 s left of the two-second stop, so a stop still in force would have
  // silenced the track by the end.
  StepSeconds(3.0);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_NEAR(TrackLevel(1, CapturedSeconds() - 0.5, CapturedSeconds()), 0.5f, 0.02f);
}

}  // namespace
}  // namespace audio
