/*
 * Exercises SoundCue through its play calls and checks what comes out: the returned context with
 * its sources and children, the cue's list of playing instances, the log, and the onsets and
 * levels of the rendered sound. The fixture gives each test a new manager and three distinct
 * clips, so a pick can be recognised by its clip pointer. The tests step time by hand, which lets
 * them place a play just before or after a limit. Loops that only ask which clip was picked stop
 * the context at once, so that the next play finds a free source.
 */
#include "audio/sound_cue.h"

#include <gmock/gmock.h>

#include <array>
#include <map>

#include "audio/sound_playback_context.h"
#include "audio/test_support.h"
#include "platform/engine/log.h"

namespace audio {
namespace {

using test::AudioTest;
using test::ClipSound;
using test::Cue;
using test::Tone;

class CueTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    manager = MakeManager();
    // The tones are 500, 750 and 1000 Hz. At 5 s they outlast the 1.1 s wait of the throttle test,
    // so a context that falls silent there was stopped and did not just run out.
    for (int i = 0; i < 3; ++i) clips[i] = ClipSound(Tone("clip" + std::to_string(i), 5.0f, 500.0f + 250.0f * i));
  }

  std::shared_ptr<SoundCue> ThreeClipCue(SoundCue::PlaybackType type) { return Cue({clips[0], clips[1], clips[2]}, type); }

  // Which of the three clips the context started, then frees its source.
  int PlayedIndex(const ContextPtr& context) {
    // Stays -1 when no source holds one of the three clips. With several sources the last match
    // wins, so this suits cues that start one element per play.
    int index = -1;
    for (OwnedAudioSource* source : context->Sources()) {
      for (int i = 0; i < 3; ++i) {
        if (source->Source()->clip() == clips[i]->m_audioClip) index = i;
      }
    }
    // StopSources skips the fade-out that StopPlayback might start, so the source is free before
    // the next play even when no time passes between plays.
    context->StopSources();
    return index;
  }

  AudioManager* manager = nullptr;
  std::array<std::shared_ptr<SoundClip>, 3> clips;
};

// At time scale 0.5 the two clocks disagree. Nine steps are 0.15 s unscaled, past the 0.1 s limit,
// but only 0.075 s scaled; a limit on scaled time would refuse the third play.
TEST_F(CueTest, RepeatLimitCountsUnscaledTime) {
  auto cue = Cue({ClipSound(Tone("blip", 0.04f))});
  cue->m_soundProperties.m_minRepeatTime = 0.1f;
  engine::Time::SetTimeScale(0.5f);
  EXPECT_NE(cue->Play(manager, {}), nullptr);
  Step(3);  // 0.05 s unscaled
  EXPECT_EQ(cue->Play(manager, {}), nullptr);
  Step(6);  // 0.15 s after the first
  EXPECT_NE(cue->Play(manager, {}), nullptr);
  Step(12);
  // Two onsets for three calls: the refused play made no sound.
  EXPECT_EQ(Onsets().size(), 2u);

  cue->ResetState();  // the repeat clock starts again
  EXPECT_NE(cue->Play(manager, {}), nullptr);
}

// Three plays at the same moment against a limit of two. The table says whether the first still
// sounds right after the third call, and whether the third call returned a context.
TEST_F(CueTest, ThrottleKillsTheOldestOrDropsTheNewest) {
  struct Case {
    SoundProperties::ThrottleType type;
    float fadeOut;
    bool firstPlaysOn, thirdPlays;
  };
  const Case cases[] = {
      {SoundProperties::ThrottleType::KillOldest, 0.0f, false, true},
      {SoundProperties::ThrottleType::KillOldest, 1.0f, true, true},  // the oldest fades out instead
      {SoundProperties::ThrottleType::DoNotPlay, 0.0f, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto cue = Cue({clips[0]});
    cue->m_soundProperties.m_throttle = 2;
    cue->m_soundProperties.m_throttleType = c.type;
    cue->m_soundProperties.m_fadeOutTime = c.fadeOut;
    auto first = cue->Play(manager, {});
    auto second = cue->Play(manager, {});
    auto third = cue->Play(manager, {});
    EXPECT_EQ(first->IsPlaying(), c.firstPlaysOn);
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(third != nullptr, c.thirdPlays);
    // Two is expected in each row, even the second, where the fading oldest context still sounds
    // beside the two newer ones.
    EXPECT_EQ(cue->PlayingInstances().size(), 2u);
    // Outlasts the 1 s fade, so by now the oldest must be silent in both KillOldest rows. In the
    // DoNotPlay row the next check passes whatever the first context does.
    StepSeconds(1.1);
    EXPECT_FALSE(first->IsPlaying() && c.type == SoundProperties::ThrottleType::KillOldest);
    for (auto& context : {first, second, third}) {
      // The third context is null in the DoNotPlay row.
      if (context) context->StopSources();
    }
  }
}

TEST_F(CueTest, RandomPicksFollowWeightsAndAvoidRecentPicks) {
  auto cue = ThreeClipCue(SoundCue::PlaybackType::Random);
  // The expected shares of 1/4, 1/4 and 2/4 correspond to weights 1, 1 and 2. Over 4000
  // independent draws the tolerance of 0.03 is about four standard deviations, so a correct cue
  // rarely fails by chance.
  cue->m_elements[2].m_weighting = 2;

  std::array<int, 3> counts{};
  for (int i = 0; i < 4000; ++i) ++counts[static_cast<size_t>(PlayedIndex(cue->Play(manager, {})))];
  EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.03);
  EXPECT_NEAR(counts[1] / 4000.0, 0.25, 0.03);
  EXPECT_NEAR(counts[2] / 4000.0, 0.50, 0.03);

  cue->m_randomHistoryLength = 1;
  // No clip has index -1, so the first pick passes the check.
  int previous = -1;
  for (int i = 0; i < 300; ++i) {
    const int pick = PlayedIndex(cue->Play(manager, {}));
    EXPECT_NE(pick, previous);
    previous = pick;
  }

  // A history as long as the cue: every element once before any repeats (the
  // history is made afresh at the first of these plays, and clears every third).
  cue->m_randomHistoryLength = 3;
  for (int round = 0; round < 100; ++round) {
    // Counted anew each round: the last pick of one round may be the first of the next, and only
    // repeats within a round are ruled out.
    std::array<int, 3> seen{};
    for (int i = 0; i < 3; ++i) ++seen[static_cast<size_t>(PlayedIndex(cue->Play(manager, {})))];
    EXPECT_THAT(seen, ::testing::Each(1)) << "round " << round;
  }
}

TEST_F(CueTest, WeightlessCandidatesWarnAndPickUniformly) {
  auto cue = ThreeClipCue(SoundCue::PlaybackType::Random);
  for (auto& element : cue->m_elements) element.m_weighting = 0;
  engine::LogCapture log;
  std::array<int, 3> counts{};
  for (int i = 0; i < 300; ++i) ++counts[static_cast<size_t>(PlayedIndex(cue->Play(manager, {})))];
  EXPECT_EQ(log.Count("Total weight of all SoundCue elements is 0"), 300);
  // A uniform pick gives about 100 of the 300 plays to each clip. The bound of 60 lies almost five
  // standard deviations lower, yet still catches a fallback that favours one element.
  EXPECT_THAT(counts, ::testing::Each(::testing::Gt(60)));
}

TEST_F(CueTest, SequencesStepWrapRepeatAndReset) {
  struct Case {
    SoundCue::PlaybackType type;
    float resetDelay;
    // Seconds to wait before the final play only; the earlier plays are one frame apart.
    double pauseBeforeLast;
    std::vector<int> expected;
  };
  // The first two rows differ only after the last element: one wraps to 0, the other stays on 2.
  // The other two put the pause on either side of a 2 s reset delay: after 3 s the sequence starts
  // over at 0, after 1 s it goes on to 2. A delay of 0 means no reset, since the first rows
  // advance although a frame passes between plays.
  const Case cases[] = {
      {SoundCue::PlaybackType::Sequential, 0.0f, 0.0, {0, 1, 2, 0, 1}},
      {SoundCue::PlaybackType::SequentialRepeatLast, 0.0f, 0.0, {0, 1, 2, 2, 2}},
      {SoundCue::PlaybackType::Sequential, 2.0f, 3.0, {0, 1, 0}},
      {SoundCue::PlaybackType::Sequential, 2.0f, 1.0, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.expected));
    auto cue = ThreeClipCue(c.type);
    cue->m_sequenceResetDelay = c.resetDelay;
    std::vector<int> played;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      if (i + 1 == c.expected.size()) StepSeconds(c.pauseBeforeLast);
      played.push_back(PlayedIndex(cue->Play(manager, {})));
      Step();
    }
    EXPECT_EQ(played, c.expected);
  }
}

// PlayAll would start both elements, so the single source found on each play shows that the chance
// was applied per element.
TEST_F(CueTest, ChanceZeroNeverPlaysAndChanceOneAlwaysDoes) {
  auto cue = Cue({clips[0], clips[1]}, SoundCue::PlaybackType::PlayAll);
  cue->m_elements[0].m_chanceToPlay = 0.0f;
  cue->m_elements[1].m_chanceToPlay = 1.0f;
  for (int i = 0; i < 200; ++i) {
    auto context = cue->Play(manager, {});
    ASSERT_NE(context, nullptr);  // a cue play goes through even when an element is skipped
    // Fatal on failure, because the next line reads element 0.
    ASSERT_EQ(context->Sources().size(), 1u);
    EXPECT_EQ(context->Sources()[0]->Source()->clip(), clips[1]->m_audioClip);
    context->StopSources();
  }
}

// The delay comes before each play, the first included: 0.5 s of delay and 1 s of tone give a
// period of 1.5 s, with onsets at 0.5, 2.0 and 3.5 s.
TEST_F(CueTest, ContinuousCueRetriggersAfterEachPlayAndDelay) {
  auto cue = Cue({ClipSound(Tone("one second", 1.0f))}, SoundCue::PlaybackType::PlayAll);
  cue->m_playbackMode = SoundCue::PlaybackMode::Continuous;
  cue->m_elements[0].m_delay = {0.5f, 0.5f};
  auto context = cue->Play(manager, {});
  StepSeconds(1.75);
  EXPECT_LT(Level(1.55, 1.7), 1e-4f);  // silent between plays...
  EXPECT_TRUE(context->IsPlaying());   // ...but the context still sounds
  StepSeconds(2.25);
  EXPECT_THAT(Onsets(), ::testing::ElementsAre(::testing::DoubleNear(0.5, test::kDt),
                                              ::testing::DoubleNear(2.0, test::kDt),
                                              ::testing::DoubleNear(3.5, test::kDt)));
  context->StopPlayback();
  EXPECT_FALSE(context->IsPlaying());
  // Runs to 6 s, past the 5.0 s at which a fourth onset would have come if the re-trigger had
  // survived the stop.
  StepSeconds(2.0);
  EXPECT_EQ(Onsets().size(), 3u);
}

// The same timing rule for an element that is a MusicCue: 0.25 s of delay plus the 1 s clip puts
// onsets 1.25 s apart. The next would come at 4.0 s, after the test ends.
TEST_F(CueTest, AContinuousMusicCueElementRetriggersAtItsClipLength) {
  auto track = std::make_shared<MusicCue>();
  track->m_audioClip = Tone("one second", 1.0f);
  auto cue = Cue({track}, SoundCue::PlaybackType::PlayAll);
  cue->m_playbackMode = SoundCue::PlaybackMode::Continuous;
  cue->m_elements[0].m_delay = {0.25f, 0.25f};
  auto context = cue->Play(manager, {});
  StepSeconds(3.0);
  EXPECT_THAT(Onsets(), ::testing::ElementsAre(::testing::DoubleNear(0.25, test::kDt),
                                              ::testing::DoubleNear(1.5, test::kDt),
                                              ::testing::DoubleNear(2.75, test::kDt)));
  context->StopPlayback();
}

TEST_F(CueTest, ContinuousRetriggersOfANestedCueDoNotPileUpChildren) {
  auto inner = Cue({ClipSound(Tone("blip", 0.05f))});
  auto cue = Cue({inner}, SoundCue::PlaybackType::PlayAll);
  cue->m_playbackMode = SoundCue::PlaybackMode::Continuous;
  cue->m_elements[0].m_delay = {0.1f, 0.1f};
  auto context = cue->Play(manager, {});
  StepSeconds(5.0);
  // Forty onsets in 5 s are one about every 0.125 s, less than the 0.15 s that the delay and the
  // blip add up to. The count therefore leaves no room for a wait on the nested cue's length.
  EXPECT_GE(Onsets(0.02f, 0.04).size(), 40u);
  // Two leaves room for a finished child not yet pruned beside the newest one. Without pruning
  // there would be a child for each re-trigger.
  EXPECT_LE(context->Children().size(), 2u);
  context->StopPlayback();
}

// Each range has equal ends, so the random draw is fixed and the products are exact: volume 0.8 x
// 0.5 = 0.4 and pitch 1.5 x 0.5 = 0.75.
TEST_F(CueTest, NestedCuesScaleByTheParentUnlessTheyIgnoreIt) {
  auto outerGroup = std::make_shared<engine::AudioMixerGroup>(engine::AudioMixerGroup{"SFX", 1.0f});
  auto innerGroup = std::make_shared<engine::AudioMixerGroup>(engine::AudioMixerGroup{"UI", 1.0f});
  auto inner = Cue({clips[0]});
  inner->m_soundProperties.m_volume = {0.8f, 0.8f};
  inner->m_soundProperties.m_pitch = {1.5f, 1.5f};
  inner->m_soundProperties.m_audioMixerGroup = innerGroup;
  auto outer = Cue({inner});
  outer->m_soundProperties.m_volume = {0.5f, 0.5f};
  outer->m_soundProperties.m_pitch = {0.5f, 0.5f};
  outer->m_soundProperties.m_audioMixerGroup = outerGroup;

  struct Case {
    bool innerIgnoresParent, clipIgnoresInner;
    float volume, pitch;
    std::shared_ptr<engine::AudioMixerGroup> group;
  };
  const Case cases[] = {
      {false, false, 0.4f, 0.75f, outerGroup},  // aggregate: ranges multiply, the parent's group wins
      {true, false, 0.8f, 1.5f, innerGroup},    // the nested cue plays with its own record
      {false, true, 0.33f, 2.0f, nullptr},      // a clip with no settings keeps what its source had
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    outer->m_elements[0].m_ignoreParentProperties = c.innerIgnoresParent;
    inner->m_elements[0].m_ignoreParentProperties = c.clipIgnoresInner;
    // The source the pool hands out next, left with recognisable settings.
    engine::AudioSource& next = *manager->GetAllAudioSources()[static_cast<size_t>(manager->AudioSourceIndex())]->Source();
    next.SetVolume(0.33f);
    next.SetPitch(2.0f);
    next.SetOutputAudioMixerGroup(nullptr);

    auto context = outer->Play(manager, {});
    ASSERT_EQ(context->Children().size(), 1u);
    ASSERT_EQ(context->Children()[0]->Sources().size(), 1u);
    engine::AudioSource& played = *context->Children()[0]->Sources()[0]->Source();
    // Proves that the source prepared above is the one that played; without this the third row's
    // leftover settings would mean nothing.
    EXPECT_EQ(&played, &next);
    EXPECT_FLOAT_EQ(played.volume(), c.volume);
    EXPECT_FLOAT_EQ(played.pitch(), c.pitch);
    EXPECT_EQ(played.outputAudioMixerGroup(), c.group);
    context->StopSources();
  }
}

// The sources are started directly on the engine, with no context owning them, so the pool has no
// idle one to give. The play still returns a context, joins the instance list and starts the
// repeat clock, though nothing sounds.
TEST_F(CueTest, AFullPoolWarnsButTheCuePlayStillCounts) {
  for (const auto& owned : manager->GetAllAudioSources()) {
    owned->Source()->SetClip(clips[0]->m_audioClip);
    owned->Source()->Play();
  }
  auto cue = Cue({clips[1]});
  cue->m_soundProperties.m_minRepeatTime = 1.0f;
  engine::LogCapture log;
  auto context = cue->Play(manager, {});
  EXPECT_TRUE(log.Contains("Could not get an audio source from provider"));
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(context->Sources().empty());
  EXPECT_EQ(cue->PlayingInstances().size(), 1u);
  EXPECT_EQ(cue->Play(manager, {}), nullptr);  // the repeat limit took the failed play's time
}

// A 0.05 s blip started every frame overlaps only a few others, so a pruned list stays near four
// entries, while an unpruned one would hold 1001.
TEST_F(CueTest, InstanceListKeepsOnlyLiveContexts) {
  auto cue = Cue({ClipSound(Tone("blip", 0.05f))});
  for (int i = 0; i < 1000; ++i) {
    cue->Play(manager, {});
    Step();
  }
  cue->Play(manager, {});  // prunes, then adds the new one
  EXPECT_LE(cue->PlayingInstances().size(), 5u);
  for (const auto& context : cue->PlayingInstances()) EXPECT_TRUE(context->IsPlaying());
}

TEST_F(CueTest, MissingProviderAndEmptyCueWarn) {
  engine::LogCapture log;
  EXPECT_EQ(clips[0]->Play(nullptr, {}), nullptr);
  EXPECT_TRUE(log.Contains("Audio source provider is null."));
  auto empty = Cue({});
  EXPECT_EQ(empty->Play(manager, {}), nullptr);
  EXPECT_TRUE(log.Contains("No elements to play"));
  // Unlike a play that found no source, a play refused for want of elements leaves the repeat
  // clock untouched.
  EXPECT_FLOAT_EQ(empty->LastPlayTime, SoundCue::kNeverPlayed);
}

}  // namespace
}  // namespace audio
