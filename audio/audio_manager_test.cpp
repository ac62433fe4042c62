/*
 * Exercises the pool through its public calls: rotation, ownership, pausing, muting, fades and the
 * single-instance rule, along with how an object's own source follows the manager. The fixture
 * makes a new manager for every test, and tests advance time by calling Step with a number of
 * frames. Results are read from the state of the sources or, for muting, from the output level.
 * Destruction takes effect during a Step, so tests that replace the manager step before they make
 * the next one.
 */
#include "audio/audio_manager.h"

#include <gmock/gmock.h>

#include "audio/audio_utils.h"
#include "audio/single_audio_source.h"
#include "audio/sound_clip.h"
#include "audio/sound_cue.h"
#include "audio/sound_playback_context.h"
#include "audio/test_support.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

namespace audio {
namespace {

using test::AudioTest;
using test::Tone;

class AudioManagerTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    manager = MakeManager();
    // Five seconds outlast the steps taken in these tests, so an occupied source does not fall
    // idle by itself.
    longClip = Tone("long", 5.0f);
  }

  // Valid only for an index inside the pool whose engine source still exists, as neither is
  // checked.
  engine::AudioSource& Pooled(int i) { return *manager->GetAllAudioSources()[static_cast<size_t>(i)]->Source(); }
  void Occupy(int i) {
    Pooled(i).SetClip(longClip);
    Pooled(i).Play();
  }
  int IndexOf(const OwnedAudioSource* owned) {
    const auto& pool = manager->GetAllAudioSources();
    for (size_t i = 0; i < pool.size(); ++i) {
      if (pool[i].get() == owned) return static_cast<int>(i);
    }
    // A null pointer ends here too, which lets the rotation table write "no source" as -1.
    return -1;
  }

  AudioManager* manager = nullptr;
  std::shared_ptr<engine::AudioClip> longClip;
};

TEST_F(AudioManagerTest, PoolIsNamedChildrenThatDoNotStartByThemselves) {
  const auto& pool = manager->GetAllAudioSources();
  // The expected 32 is kDefaultPoolSize, so this also pins the default.
  ASSERT_EQ(pool.size(), 32u);
  EXPECT_EQ(pool[0]->Source()->object().name(), "AudioSource0");
  EXPECT_EQ(pool[31]->Source()->object().name(), "AudioSource31");
  EXPECT_EQ(pool[5]->Source()->object().parent(), &manager->object());
  EXPECT_FALSE(pool[5]->Source()->playOnAwake());
}

struct RotationCase {
  const char* name;
  int primeTo;             // index the search starts from (reached by earlier requests)
  std::vector<int> idle;   // sources left idle once primed; the others play
  int expected;            // the source handed out, or -1 for none
};

TEST_F(AudioManagerTest, ChoosesTheNextIdleSourceInRotation) {
  // The last row leaves both 12 and 13 idle: a search that began one past the index would return
  // 13 instead of 12.
  const RotationCase cases[] = {
      {"all 32 busy", 0, {}, -1},
      {"all 32 busy from index 9", 9, {}, -1},
      {"31 busy, idle one ahead", 0, {17}, 17},
      {"31 busy, idle one behind the index", 20, {5}, 5},
      {"idle at the index itself", 12, {12, 13}, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs a new pool with its index at 0. The Step completes the destruction; if the
    // old manager were still found, the new one would count as a duplicate and destroy itself.
    engine::Destroy(&manager->object());
    Step();
    AudioManager::Init();
    manager = MakeManager();
    // Walk the index to primeTo: sources before it play, so the search passes them.
    for (int i = 0; i < c.primeTo; ++i) Occupy(i);
    if (c.primeTo > 0) {
      // For primeTo 20, sources 0 to 19 play, so this request walks the index from 0 to 20 and
      // leaves it there.
      ASSERT_EQ(IndexOf(manager->GetAudioSource()), c.primeTo);
    }
    for (int i = 0; i < 32; ++i) {
      const bool idle = std::find(c.idle.begin(), c.idle.end(), i) != c.idle.end();
      if (idle) {
        // Priming may have started a source that the case wants idle, such as 5 when primeTo is
        // 20.
        Pooled(i).Stop();
      } else if (!Pooled(i).isPlaying()) {
        Occupy(i);
      }
    }
    OwnedAudioSource* chosen = manager->GetAudioSource();
    EXPECT_EQ(IndexOf(chosen), c.expected);
    // Nothing free leaves the index where it was; a choice leaves it on the chosen source.
    EXPECT_EQ(manager->AudioSourceIndex(), c.expected < 0 ? c.primeTo : c.expected);
  }
}

TEST_F(AudioManagerTest, ASourceHandedOutTwiceWithoutPlayingBelongsToTheLatestContextOnly) {
  auto first = std::make_shared<SoundPlaybackContext>(manager);
  // Nothing plays between the two requests, so the index stays at 0 and both return the same
  // source. The second request strips the first context's ownership before the new context is
  // added.
  OwnedAudioSource* a = manager->GetAudioSource();
  first->AddSource(a);
  auto second = std::make_shared<SoundPlaybackContext>(manager);
  OwnedAudioSource* b = manager->GetAudioSource();
  second->AddSource(b);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(first->Sources().empty());
  EXPECT_THAT(second->Sources(), ::testing::ElementsAre(b));
  EXPECT_EQ(b->OwnerCount(), 1u);
}

TEST_F(AudioManagerTest, PauseSkipsPausedSourcesAndResumesOnlyThose) {
  Occupy(0);
  Occupy(1);
  // This source is not in the pool, so PauseAudio can reach it only through OnAudioPaused.
  auto* single = engine::Object::Create("single")->AddComponent<SingleAudioSource>();
  engine::AudioSource& own = *single->Source().Source();
  own.SetClip(longClip);
  own.Play();

  manager->PauseAudio(true);
  EXPECT_FALSE(Pooled(0).isPlaying());
  EXPECT_TRUE(manager->GetAllAudioSources()[0]->IsPaused);
  EXPECT_FALSE(manager->GetAllAudioSources()[2]->IsPaused);  // was not playing: left alone
  EXPECT_FALSE(own.isPlaying());                            // the own source follows the event
  // Sources 0 and 1 are silent now but flagged as paused, so the search must pass over both.
  EXPECT_EQ(IndexOf(manager->GetAudioSource()), 2);

  // Ten frames go by while paused; a source that kept running would show a later time than
  // timeAtPause in the last check.
  Step(10);
  const float timeAtPause = Pooled(0).time();
  manager->PauseAudio(false);
  EXPECT_TRUE(Pooled(0).isPlaying());
  EXPECT_TRUE(Pooled(1).isPlaying());
  EXPECT_FALSE(Pooled(2).isPlaying());
  EXPECT_TRUE(own.isPlaying());
  EXPECT_FALSE(manager->GetAllAudioSources()[0]->IsPaused);
  EXPECT_FLOAT_EQ(Pooled(0).time(), timeAtPause);
}

TEST_F(AudioManagerTest, AudioSwitchMutesThePoolButNotAnOwnSourceRegisteredBefore) {
  auto* before = engine::Object::Create("before")->AddComponent<SingleAudioSource>();
  before->Source();  // registers now, while audio is on
  manager->SetAudioEnabled(false);
  // Its Source is first asked for after the switch went off, so it registers in the muted state,
  // unlike the one above.
  auto* after = engine::Object::Create("after")->AddComponent<SingleAudioSource>();

  auto clip = test::ClipSound(Tone("tone", 1.0f));
  clip->Play(manager, {});
  // Six frames are 0.1 s at the 60 frames a second that the fade table below relies on, which
  // matches the window measured next.
  Step(6);
  EXPECT_LT(Level(0.0, 0.1), 1e-4f);  // the pool is muted

  clip->Play(before, {});
  Step(6);
  // The second play starts at about 0.1 s, so the window opens slightly later to leave out the
  // onset.
  EXPECT_NEAR(Level(0.11, 0.2), 0.5f, 0.02f);  // registered while audio was on: it still sounds
  EXPECT_TRUE(after->Source().Source()->mute());  // took the state when it registered

  manager->SetAudioEnabled(true);
  for (const auto& owned : manager->GetAllAudioSources()) EXPECT_FALSE(owned->Source()->mute());
}

TEST_F(AudioManagerTest, AnOwnSourceMadeBeforeTheManagerRegistersOnceOneExists) {
  engine::Destroy(&manager->object());
  // Completes the destruction, so that the new single source finds no manager to register with.
  Step();
  auto* single = engine::Object::Create("early")->AddComponent<SingleAudioSource>();
  engine::AudioSource& own = *single->Source().Source();
  own.SetClip(longClip);
  own.Play();
  Step();
  manager = MakeManager();
  Step();  // the own source's wait sees the manager
  // Pausing is the probe for registration: the own source stops only if it now listens to the new
  // manager's event.
  manager->PauseAudio(true);
  EXPECT_FALSE(own.isPlaying());
  manager->PauseAudio(false);
  EXPECT_TRUE(own.isPlaying());
}

TEST_F(AudioManagerTest, HandSetValuesOfAnOwnSourceOutliveLaterSounds) {
  auto* single = engine::Object::Create("single")->AddComponent<SingleAudioSource>(/*keepRolloff=*/true);
  single->SetVolume(0.3f);
  single->SetPitch(1.5f);
  engine::AudioSource& own = *single->Source().Source();
  // Set on the engine source directly, not through the component as volume and pitch were;
  // keepRolloff is what protects it from the cue's 2.
  own.SetMinDistance(7.0f);

  auto cue = test::Cue({test::ClipSound(Tone("tone", 1.0f))});
  cue->m_soundProperties.m_volume = {0.8f, 0.8f};
  cue->m_soundProperties.m_pitch = {0.5f, 0.5f};
  cue->m_soundProperties.m_minDistance = 2.0f;
  cue->m_soundProperties.m_priority = 3;
  cue->Play(single, {});
  EXPECT_FLOAT_EQ(own.volume(), 0.3f);
  EXPECT_FLOAT_EQ(own.pitch(), 1.5f);
  EXPECT_FLOAT_EQ(own.minDistance(), 7.0f);
  EXPECT_EQ(own.priority(), 3);  // settings without a keep flag still apply
}

TEST_F(AudioManagerTest, ManyPlaysOnAnOwnSourceLeaveOneOwner) {
  auto* single = engine::Object::Create("single")->AddComponent<SingleAudioSource>();
  auto clip = test::ClipSound(Tone("tone", 0.1f));
  std::vector<ContextPtr> contexts;
  // The vector keeps all 100 contexts alive, so the single owner counted below comes from
  // ownership being taken over, not from old contexts being destroyed.
  for (int i = 0; i < 100; ++i) contexts.push_back(clip->Play(single, {}));
  EXPECT_EQ(single->Source().OwnerCount(), 1u);
  EXPECT_EQ(contexts.back()->Sources().size(), 1u);
  EXPECT_TRUE(contexts.front()->Sources().empty());
}

struct FadeCase {
  bool fadeIn;
  float fadeTime;
  int frames;
  float volume;  // of the 0.8 the source had
  int playing;   // 1, 0, or -1 when either is right (the ramp's last step may land on either frame)
};

TEST_F(AudioManagerTest, VolumeRampsOnABareSource) {
  // A 1 s fade is half done after 30 frames, so 0.8 becomes 0.4 in either direction. The rows with
  // a fade time of 0 expect the end state before any frame has passed.
  const FadeCase cases[] = {
      {true, 1.0f, 0, 0.0f, 1},   {true, 1.0f, 30, 0.4f, 1},   {true, 1.0f, 60, 0.8f, 1},
      {true, 0.0f, 0, 0.8f, 1},   {false, 1.0f, 0, 0.8f, 1},  {false, 1.0f, 30, 0.4f, 1},
      {false, 1.0f, 60, 0.0f, -1}, {false, 1.0f, 61, 0.0f, 0}, {false, 0.0f, 0, 0.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fadeIn ? "in " : "out ") + std::to_string(c.fadeTime) + " s, frame " +
                 std::to_string(c.frames));
    engine::AudioSource& source = Pooled(3);
    source.SetClip(longClip);
    // All cases share one source and a fade-out leaves it at 0, so the volume has to be restored
    // before the next ramp reads it as its starting or target level.
    source.SetVolume(0.8f);
    // FadeOut ends at once on a silent source, whereas FadeIn calls Play itself.
    if (!c.fadeIn) source.Play();
    if (c.fadeIn) {
      manager->FadeInSound(&source, c.fadeTime);
    } else {
      manager->FadeOutSound(&source, c.fadeTime);
    }
    Step(c.frames);
    EXPECT_NEAR(source.volume(), c.volume, 0.01f);
    if (c.playing >= 0) {
      EXPECT_EQ(source.isPlaying(), c.playing == 1);
    }
    source.Stop();
    Step(2);  // the ramp sees the stop and ends
  }
}

TEST_F(AudioManagerTest, StoppingANullRoutineWarns) {
  engine::LogCapture log;
  manager->StopCoroutine(nullptr);
  // A wrapper that holds no coroutine must warn just as a null handle does, hence the count of 2.
  manager->StopCoroutine(std::make_shared<common::CoroutineWrapperEngine>());
  EXPECT_EQ(log.Count("Trying to stop a null coroutine"), 2);
}

TEST_F(AudioManagerTest, FirstManagerWinsAndNoneOutlivesItsScene) {
  auto* second = MakeManager(4);
  // Held weakly because the object is gone after the next Step, when a plain pointer would dangle.
  engine::Weak<engine::Object> secondObject = &second->object();
  EXPECT_EQ(AudioManager::Instance(), manager);
  Step();
  EXPECT_FALSE(secondObject);  // the duplicate destroyed its own object

  // The next scene creates nothing, so once the load has destroyed the first manager the search
  // finds none.
  engine::SceneManager::SetBuildList({{"next", 0, [] {}}});
  engine::SceneManager::LoadScene("next");
  Step();
  EXPECT_EQ(AudioManager::Instance(), nullptr);
}

}  // namespace
}  // namespace audio
