/*
 * Checks fades, stops, source ownership and volume nesting of a playback context, mostly by
 * measuring the rendered sound over time windows. Contexts come from real cue plays, so the path
 * from cue settings to source volume is covered as well. Level windows are given in seconds from
 * the start of the test's sound, and they are read after stepping past them.
 */
#include "audio/sound_playback_context.h"

#include <gtest/gtest.h>

#include "audio/single_audio_source.h"
#include "audio/test_support.h"

namespace audio {
namespace {

using test::AudioTest;
using test::ClipSound;
using test::Cue;
using test::Tone;

class ContextTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    manager = MakeManager();
  }

  // A cue of a full-scale tone, at volume 0.5 with the given fades.
  std::shared_ptr<SoundCue> FadingCue(float fadeIn, float fadeOut, int elements = 1) {
    std::vector<std::shared_ptr<ISound>> sounds;
    for (int i = 0; i < elements; ++i) sounds.push_back(ClipSound(Tone("tone", 10.0f, 1000.0f, 1.0f)));
    // PlayAll starts all elements together, so one context owns as many sources as there are
    // elements.
    auto cue = Cue(sounds, SoundCue::PlaybackType::PlayAll);
    cue->m_soundProperties.m_volume = {0.5f, 0.5f};
    cue->m_soundProperties.m_fadeInTime = fadeIn;
    cue->m_soundProperties.m_fadeOutTime = fadeOut;
    return cue;
  }

  AudioManager* manager = nullptr;
};

TEST_F(ContextTest, FadeInRisesFromSilenceToTheCueVolume) {
  auto context = FadingCue(1.0f, 0.0f)->Play(manager, {});
  StepSeconds(1.5);
  EXPECT_LT(Level(0.0, 0.03), 0.03f);
  // Halfway through the 1 s fade: 0.5 of the cue volume 0.5 is 0.25.
  EXPECT_NEAR(Level(0.45, 0.55), 0.25f, 0.03f);
  EXPECT_NEAR(Level(1.1, 1.4), 0.5f, 0.02f);
  EXPECT_LT(Level(0.2, 0.3), Level(0.7, 0.8));
}

// The stop comes at 0.5 s and the fade lasts 2 s, so the level is half of 0.5 at 1.5 s and zero
// from 2.5 s. At 1.5 s the context must still count as playing.
TEST_F(ContextTest, FadeOutRampsTheWholeContextDownThenStopsEverySource) {
  auto context = FadingCue(0.0f, 2.0f, /*elements=*/2)->Play(manager, {});
  ASSERT_EQ(context->Sources().size(), 2u);
  context->SetVolume(0.25f);  // two sources at 0.25 sum to 0.5
  StepSeconds(0.5);
  context->StopPlayback();
  StepSeconds(1.0);
  EXPECT_TRUE(context->IsPlaying());
  StepSeconds(1.2);
  EXPECT_NEAR(Level(0.3, 0.5), 0.5f, 0.02f);
  EXPECT_NEAR(Level(1.45, 1.55), 0.25f, 0.03f);
  EXPECT_LT(Level(2.55, 2.7), 1e-4f);
  EXPECT_FALSE(context->IsPlaying());
  for (OwnedAudioSource* source : context->Sources()) EXPECT_FALSE(source->Source()->isPlaying());
}

TEST_F(ContextTest, StopDuringFadeInFadesOutFromFull) {
  auto context = FadingCue(1.0f, 1.0f)->Play(manager, {});
  StepSeconds(0.5);
  context->StopPlayback();
  StepSeconds(1.1);
  // The fade-in stopped at about half; the fade-out restarts from the full 0.5.
  EXPECT_NEAR(Level(0.4, 0.48), 0.23f, 0.04f);
  EXPECT_NEAR(Level(0.5, 0.53), 0.49f, 0.03f);
  // The fade-out runs from 0.5 s to 1.5 s, so 1.0 s is its middle: half of 0.5.
  EXPECT_NEAR(Level(0.97, 1.03), 0.25f, 0.04f);
  EXPECT_LT(Level(1.52, 1.6), 1e-4f);
  EXPECT_FALSE(context->IsPlaying());
}

// With a pool of one source, the second sound must take the one the first sound used. The old
// context has to lose it, or its later volume change and stop would silence the new sound.
TEST_F(ContextTest, ASourceTakenForAnotherSoundIsNoLongerTouched) {
  AudioManager::Init();
  engine::Destroy(&manager->object());
  Step();
  manager = MakeManager(1);
  auto blip = ClipSound(Tone("blip", 0.1f));
  auto old = blip->Play(manager, {});
  StepSeconds(0.2);  // the blip ended; its source is free
  auto hum = ClipSound(Tone("hum", 5.0f, 500.0f));
  auto current = hum->Play(manager, {});
  ASSERT_NE(current, nullptr);

  EXPECT_FALSE(old->IsPlaying());
  EXPECT_TRUE(old->Sources().empty());
  old->SetVolume(0.0f);
  old->StopPlayback();
  StepSeconds(0.5);
  EXPECT_TRUE(current->IsPlaying());
  EXPECT_NEAR(ToneLevel(0.3, 0.6, 500.0), 0.5f, 0.03f);
}

TEST_F(ContextTest, NestedVolumesMultiply) {
  auto inner = Cue({ClipSound(Tone("tone", 5.0f, 1000.0f, 1.0f))});
  auto outer = Cue({inner});
  auto context = outer->Play(manager, {});
  ASSERT_EQ(context->Children().size(), 1u);
  const ContextPtr& child = context->Children()[0];
  ASSERT_EQ(child->Sources().size(), 1u);
  EXPECT_TRUE(context->Sources().empty());  // the source sits in the child

  child->SetVolume(0.5f);
  // The parent's call comes second: the child's own SetVolume writes 0.5 to the source, and this
  // one then passes 0.4 down, giving 0.4 x 0.5 = 0.2. Halving the parent's percentage afterwards
  // gives 0.1.
  context->SetVolume(0.4f);
  EXPECT_FLOAT_EQ(child->Sources()[0]->Source()->volume(), 0.2f);
  context->UpdateVolumePercentage(0.5f);
  EXPECT_FLOAT_EQ(child->Sources()[0]->Source()->volume(), 0.1f);
  StepSeconds(0.2);
  EXPECT_NEAR(Level(0.05, 0.15), 0.1f, 0.01f);

  // Pitch and position act on own sources only: here, none.
  context->SetPitch(2.0f);
  EXPECT_FLOAT_EQ(child->Sources()[0]->Source()->pitch(), 1.0f);
}

TEST_F(ContextTest, AGoneProviderIsNeverCalledAndItsRetriggersAreForgotten) {
  auto* single = engine::Object::Create("emitter")->AddComponent<SingleAudioSource>();
  // The 2 s fade-out is there to be skipped: with the provider alive, the stop below would leave
  // the context sounding for 2 s.
  auto cue = FadingCue(0.0f, 2.0f);
  cue->m_playbackMode = SoundCue::PlaybackMode::Continuous;
  auto context = cue->Play(single, {});
  ASSERT_TRUE(context->IsPlaying());
  engine::Destroy(single);  // the provider goes; its routines end with it
  Step();
  EXPECT_EQ(context->AudioProvider(), nullptr);
  EXPECT_TRUE(context->IsPlaying());  // a re-trigger is still registered
  context->StopPlayback();            // no fade can start: it stops at once
  EXPECT_FALSE(context->IsPlaying());
}

// No frame is stepped here, so both end values must be applied as the routine starts. The negative
// time takes the same path as zero, and ending at 0 also stops the sources.
TEST_F(ContextTest, AFadeOfNoTimeAppliesItsEndAtOnce) {
  auto context = FadingCue(0.0f, 0.0f)->Play(manager, {});
  manager->StartCoroutine(context->Fade(0.0f, true));
  EXPECT_FLOAT_EQ(context->VolumePercentage(), 1.0f);
  manager->StartCoroutine(context->Fade(-1.0f, false));
  EXPECT_FLOAT_EQ(context->VolumePercentage(), 0.0f);
  EXPECT_FALSE(context->IsPlaying());
}

}  // namespace
}  // namespace audio
