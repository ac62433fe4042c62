/*
 * Drives triggers through a stepped engine and judges them mostly by what the capture sink heard:
 * onset times, levels over a span, or silence. The fixture supplies a manager and a short tone,
 * and each test builds its trigger on an inactive object so that the fields are in place before it
 * wakes. Time moves only through Step and StepSeconds, so anything that needs a frame, such as
 * Start or a destruction, shows only after one of them. The last tests cover the music triggers
 * and the path that moves a sound's object along its waypoints.
 */
#include "audio/sound_trigger.h"

#include <gmock/gmock.h>

#include "audio/music_player_controller.h"
#include "audio/music_triggers.h"
#include "audio/sound_cue_trigger.h"
#include "audio/sound_cue_trigger_bank.h"
#include "audio/sound_emitter_path.h"
#include "audio/test_support.h"
#include "platform/engine/audio_listener.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/log.h"

namespace audio {
namespace {

using test::AudioTest;
using test::ClipSound;
using test::Cue;
using test::Tone;
using Event = SoundTrigger::Event;

// Adds to the audio fixture a pooled manager, which the sound triggers play through, and a 0.05 s
// cue short enough that successive plays show up as separate onsets.
class TriggerTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    manager = MakeManager();
    blip = Cue({ClipSound(Tone("blip", 0.05f))});
  }

  // A trigger on an object that wakes only once `author` has set its fields.
  template <class T, class F>
  T* MakeTrigger(F author, const char* name = "trigger") {
    engine::Object* object = engine::Object::Create(name);
    // Inactive before the component is added, so that Awake and OnEnable wait for SetActive(true)
    // and see the authored fields. With an Enable play event and no delay, the sound has already
    // been asked for when this returns.
    object->SetActive(false);
    T* trigger = object->AddComponent<T>();
    author(*trigger);
    object->SetActive(true);
    return trigger;
  }

  AudioManager* manager = nullptr;
  std::shared_ptr<SoundCue> blip;
};

TEST_F(TriggerTest, IgnoreFirstSkipsOnlyTheFirstEnable) {
  auto* trigger = MakeTrigger<SoundCueTrigger>([&](SoundCueTrigger& t) {
    t.m_sound = blip;
    t.m_playEvent = Event::Enable;
    t.m_ignoreFirst = true;
  });
  // The skipped play is counted, although PlayInternal never ran and so left no playback context.
  EXPECT_EQ(trigger->PlayCount(), 1);
  EXPECT_EQ(trigger->PlaybackContext(), nullptr);
  trigger->object().SetActive(false);
  trigger->object().SetActive(true);
  EXPECT_EQ(trigger->PlayCount(), 2);
  // Two enables but one onset: only the second was heard.
  StepSeconds(0.2);
  EXPECT_EQ(Onsets().size(), 1u);
}

// Two clicks 0.2 s apart with a 0.5 s delay: the second falls while the first still waits, and
// must neither replace nor postpone it. Both onsets are expected, each 0.5 s after its own click,
// within two frames.
TEST_F(TriggerTest, EachClickPlaysAfterTheStartDelay) {
  auto* trigger = MakeTrigger<SoundCueTrigger>([&](SoundCueTrigger& t) {
    // The button has to be on the object before Start runs, because the trigger looks for it only
    // there.
    t.object().AddComponent<engine::Button>();
    t.m_sound = blip;
    t.m_playEvent = Event::ButtonClick;
    t.m_startDelay = 0.5f;
  });
  auto* button = trigger->GetComponent<engine::Button>();
  Step();  // Start wires the button
  StepSeconds(0.2);
  const double firstClick = CapturedSeconds();
  button->Click();
  StepSeconds(0.2);
  const double secondClick = CapturedSeconds();
  button->Click();  // within the first click's delay
  StepSeconds(1.0);
  EXPECT_THAT(Onsets(), ::testing::ElementsAre(::testing::DoubleNear(firstClick + 0.5, 2 * test::kDt),
                                              ::testing::DoubleNear(secondClick + 0.5, 2 * test::kDt)));
}

TEST_F(TriggerTest, UpdatePlaysAtRandomIntervals) {
  MakeTrigger<SoundCueTrigger>([&](SoundCueTrigger& t) {
    t.m_sound = blip;
    t.m_playEvent = Event::Update;
    t.m_updatePlayInterval = {2.0f, 4.0f};
  });
  StepSeconds(60.0);
  const auto onsets = Onsets();
  // Gaps of at most 4 s fit about 15 times into 60 s; one fewer is asked for, because each gap may
  // run over by a frame or so.
  ASSERT_GE(onsets.size(), 14u);
  // The first onset is measured from the start of the capture, so this also shows that the trigger
  // does not play at once on waking.
  EXPECT_GE(onsets[0], 2.0 - 2 * test::kDt);
  EXPECT_LE(onsets[0], 4.0 + 2 * test::kDt);
  std::set<long> gaps;
  for (size_t i = 1; i < onsets.size(); ++i) {
    const double gap = onsets[i] - onsets[i - 1];
    EXPECT_GE(gap, 2.0 - 2 * test::kDt);
    EXPECT_LE(gap, 4.0 + 2 * test::kDt);
    // Rounded to tenths of a second, so 2.31 and 2.34 both count as 23 and frame jitter alone
    // cannot make gaps look different.
    gaps.insert(std::lround(gap * 10));
  }
  EXPECT_GT(gaps.size(), 3u);  // drawn afresh each time
}

// Runs the same scene twice, with the blend at 1 (fully positional) and at 0 (flat), while the
// position source moves away from a listener at the origin.
TEST_F(TriggerTest, APositionedSoundFollowsItsSourceAndAFlatOneStays) {
  engine::Object::Create("ears")->AddComponent<engine::AudioListener>();
  for (float blend : {1.0f, 0.0f}) {
    SCOPED_TRACE(blend);
    // The 4 s tone outlasts the 2 s of movement, so a lower level at the end can only come from
    // distance.
    auto cue = Cue({ClipSound(Tone("hum", 4.0f, 1000.0f, 0.5f))});
    cue->m_soundProperties.m_spatialBlend = blend;
    cue->m_soundProperties.m_volumeRolloff = engine::AudioRolloffMode::Linear;
    cue->m_soundProperties.m_maxDistance = 20.0f;
    engine::Object* mover = engine::Object::Create("mover");
    mover->SetPosition({1, 0, 0});
    auto* trigger = MakeTrigger<SoundCueTrigger>([&](SoundCueTrigger& t) {
      t.m_sound = cue;
      t.m_soundPositionSource = mover;
    });
    const double start = CapturedSeconds();
    trigger->Play();
    for (int f = 0; f < 120; ++f) {
      // Moves from x = 1 to just under 16 in 120 frames, staying inside the maximum distance of 20
      // so that the sound never fades out entirely.
      mover->SetPosition({1.0f + 15.0f * static_cast<float>(f) / 120.0f, 0, 0});
      Step();
    }
    engine::AudioSource* source = trigger->PlaybackContext()->Sources()[0]->Source();
    const float near = Level(start, start + 0.2), far = Level(start + 1.8, start + 2.0);
    if (blend > 0) {
      EXPECT_NEAR(source->object().position().x, mover->position().x, 0.2f);
      // The linear rolloff falls from full at distance 1 to nothing at 20. Near the end, 15.8
      // gives 4.2 / 19 = 0.22; near the start, 1.6 gives 18.4 / 19 = 0.97. The ratio is therefore
      // about 0.23, with room for the movement inside each window.
      EXPECT_NEAR(far / near, (20.0f - 15.8f) / 19.0f / ((20.0f - 1.6f) / 19.0f), 0.1f);
    } else {
      // The flat sound's source stays where the mover stood when Play was called.
      EXPECT_FLOAT_EQ(source->object().position().x, 1.0f);
      EXPECT_NEAR(far, near, 0.01f);
    }
    // Silences this pass before the next one, whose levels are read from the same mix.
    trigger->Stop();
    Step();
  }
}

TEST_F(TriggerTest, BankPlaysByNameAndAnUnknownNameClearsTheSelection) {
  auto a = Cue({ClipSound(Tone("a", 0.05f))});
  a->name = "whistle";
  auto b = Cue({ClipSound(Tone("b", 0.05f))});
  b->name = "horn";
  auto twin = Cue({ClipSound(Tone("twin", 0.05f))});
  twin->name = "horn";
  // Set up before the bank is made, because the warning about the double name comes while it
  // wakes.
  engine::LogCapture log;
  // The null entry between the sounds shows that an empty slot is passed over, and the twin that a
  // repeated name is reported once.
  auto* bank = MakeTrigger<SoundCueTriggerBank>([&](SoundCueTriggerBank& t) { t.m_sounds = {a, nullptr, b, twin}; },
                                                "stand");
  EXPECT_EQ(log.Count("holds two sounds named \"horn\""), 1);
  EXPECT_TRUE(log.Contains("\"stand\""));

  bank->Play("horn");
  ASSERT_NE(bank->SelectedSound(), nullptr);
  EXPECT_EQ(bank->SelectedSound(), b.get());  // the first of a name keeps it
  ASSERT_NE(bank->PlaybackContext(), nullptr);
  bank->Play("drum");
  EXPECT_EQ(bank->SelectedSound(), nullptr);
  // Held before the next Play, to show that playing with nothing selected leaves the earlier
  // context in place.
  const ContextPtr held = bank->PlaybackContext();
  bank->Play();  // a play event with nothing selected
  EXPECT_EQ(bank->PlaybackContext(), held);
  StepSeconds(0.3);
  // Only "horn" was heard: neither the unknown name nor the empty selection made a sound.
  EXPECT_EQ(Onsets().size(), 1u);
}

// A second Play while the first still loops must not leave a loop that Stop can no longer reach.
// The three sounds repeat in different ways: by the clip's own loop flag, by that flag beneath a
// cue, and by a cue that keeps playing clips which do not loop.
TEST_F(TriggerTest, ALoopReplayedByItsTriggerStillStops) {
  auto loopingClip = ClipSound(Tone("loop", 0.5f), /*loop=*/true);
  auto continuous = Cue({ClipSound(Tone("gust", 0.1f))}, SoundCue::PlaybackType::PlayAll);
  continuous->m_playbackMode = SoundCue::PlaybackMode::Continuous;
  const std::pair<const char*, std::shared_ptr<ISound>> sounds[] = {
      {"looping clip", loopingClip},
      {"cue over a looping clip", Cue({loopingClip})},
      {"continuous cue", continuous},
  };
  for (const auto& entry : sounds) {
    SCOPED_TRACE(entry.first);
    auto* trigger = MakeTrigger<SoundCueTrigger>([&](SoundCueTrigger& t) { t.m_sound = entry.second; });
    const double start = CapturedSeconds();
    trigger->Play();
    StepSeconds(0.3);
    trigger->Play();
    StepSeconds(0.3);
    trigger->Stop();
    const double stoppedAt = CapturedSeconds();
    StepSeconds(1.0);
    EXPECT_GT(Level(start, stoppedAt), 0.2f);
    // One frame is left out after Stop; beyond it the span must be silent, where a forgotten loop
    // would still sound near its 0.5 peak.
    EXPECT_LT(Level(stoppedAt + test::kDt, CapturedSeconds()), 1e-4f);
  }
}

TEST_F(TriggerTest, LifecycleEventsAndDestroyOnPlay) {
  // At 5 s the tone cannot end by itself within the test, so IsPlaying turns false only if
  // something stopped it.
  auto hum = Cue({ClipSound(Tone("hum", 5.0f))});
  auto* stopsOnDestroy = MakeTrigger<SoundCueTrigger>([&](SoundCueTrigger& t) {
    t.m_sound = hum;
    t.m_playEvent = Event::Start;
    t.m_stopEvent = Event::Destroy;
  });
  EXPECT_EQ(stopsOnDestroy->PlaybackContext(), nullptr);  // Start comes with the first frame
  Step();
  // The shared pointer keeps the context readable after the trigger that made it is destroyed.
  ContextPtr held = stopsOnDestroy->PlaybackContext();
  ASSERT_NE(held, nullptr);
  engine::Destroy(&stopsOnDestroy->object());
  Step();
  EXPECT_FALSE(held->IsPlaying());

  engine::LogCapture log;
  auto* oneShot = MakeTrigger<SoundCueTrigger>([&](SoundCueTrigger& t) {
    t.m_sound = hum;
    t.m_playEvent = Event::Enable;
    t.m_stopEvent = Event::Update;  // not a stop event: warned about and ignored
    t.m_destroyObjectOnPlay = true;
  });
  EXPECT_TRUE(log.Contains("Update as its stop event"));
  // Read before the next Step: the destruction has been requested, but the object goes only with
  // the frame.
  held = oneShot->PlaybackContext();
  engine::Weak<engine::Object> object = &oneShot->object();
  Step();
  EXPECT_FALSE(object);
  EXPECT_TRUE(held->IsPlaying());  // the sound outlives its trigger
}

// The plays are due 1.0 s and 1.3 s after the first call, and the trigger goes at 0.3 s. Stopping
// only the latest routine would leave the first one waiting on the runner.
TEST_F(TriggerTest, DestroyingATriggerEndsItsPendingPlays) {
  auto* trigger = MakeTrigger<SoundCueTrigger>([&](SoundCueTrigger& t) {
    t.m_sound = blip;
    t.m_startDelay = 1.0f;
  });
  trigger->Play();
  StepSeconds(0.3);
  trigger->Play();
  engine::Destroy(&trigger->object());
  // Long enough to pass both due times, so silence means that the plays were ended and not merely
  // late.
  StepSeconds(2.0);
  EXPECT_TRUE(Onsets().empty());
}

TEST_F(TriggerTest, MusicTriggersAndTheControllerDriveThePlayer) {
  auto* player = engine::Object::Create("Music")->AddComponent<MusicPlayer>();
  auto track = std::make_shared<MusicCue>();
  track->m_audioClip = Tone("track", 30.0f, 700.0f);
  auto playlist = std::make_shared<MusicPlaylist>();
  playlist->m_tracks = {track};
  playlist->m_fadeOutTime = 0.5f;
  playlist->ResetState();

  auto* listTrigger = MakeTrigger<MusicPlaylistTrigger>([&](MusicPlaylistTrigger& t) {
    t.m_playlist = playlist;
    t.m_playEvent = Event::Enable;
    t.m_fadeOutTime = 5.0f;  // not used by Stop: the playlist's own time is
    t.m_crossfade = true;
  });
  EXPECT_TRUE(player->IsPlaying());
  StepSeconds(0.5);
  listTrigger->Stop();
  // Just past the playlist's 0.5 s fade and far short of the trigger's 5 s, so a stopped player
  // shows which of the two times was used.
  StepSeconds(0.6);
  EXPECT_FALSE(player->IsPlaying());

  auto* cueTrigger = MakeTrigger<MusicCueTrigger>([&](MusicCueTrigger& t) {
    t.m_music = track;
    t.m_playEvent = Event::Start;
  });
  // The Start event comes with the first frame, not with the object's activation.
  Step();
  EXPECT_TRUE(player->IsCurrentlyPlayingClip(track->m_audioClip.get()));
  (void)cueTrigger;

  engine::Object* controllerObject = engine::Object::Create("controller");
  // Kept inactive so that the change to make on destruction is set before the controller wakes.
  controllerObject->SetActive(false);
  auto* controller = controllerObject->AddComponent<MusicPlayerController>();
  controller->m_changeOnDestroy = MusicPlayerController::MusicPlayerChange::StopPlayback;
  controllerObject->SetActive(true);
  Step();
  engine::Destroy(controllerObject);
  Step();
  EXPECT_FALSE(player->IsPlaying());
}

// On the segment from 0 to 10 along x, a listener at x = 4 projects to 4, one at -5 is held to the
// near end and one at 15 to the far end. Segments with no usable length give their first point.
TEST(EmitterPath, ClosestPointOnASegment) {
  struct Case {
    engine::Vector3 a, b, listener, expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {4, 3, 0}, {4, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, {-5, 0, 0}, {0, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, {15, 2, 0}, {10, 0, 0}},
      {{2, 2, 2}, {2, 2, 2}, {9, 9, 9}, {2, 2, 2}},      // degenerate: the point itself
      {{0, 0, 0}, {0, 0, 4e-6f}, {0, 0, 9}, {0, 0, 0}},  // shorter than 1e-5
  };
  for (const auto& c : cases) {
    const engine::Vector3 p = ClosestPointOnSegment(c.a, c.b, c.listener);
    EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
  }
}

// The listener at (4, 3, 0) is 5 from the origin, about 6.7 from (10, 0, 0) and about 16.3 from
// (20, 0, 0). The segment between the first two is therefore used, and its closest point is (4, 0,
// 0).
TEST_F(TriggerTest, EmitterPathKeepsItsTriggerNearTheListener) {
  engine::Object* ears = engine::Object::Create("ears");
  ears->AddComponent<engine::AudioListener>();
  ears->SetPosition({4, 3, 0});
  struct Case {
    std::vector<engine::Vector3> waypoints;
    engine::Vector3 expected;
  };
  const Case cases[] = {
      {{{20, 0, 0}, {0, 0, 0}, {10, 0, 0}}, {4, 0, 0}},  // the two nearest waypoints
      {{{7, 7, 7}}, {7, 7, 7}},                         // a single waypoint
      {{}, {1, 1, 1}},                                  // none: the trigger stays
  };
  for (const auto& c : cases) {
    engine::Object* path = engine::Object::Create("river");
    // Inactive until the waypoints and the child trigger are in place, so that the path wakes with
    // both.
    path->SetActive(false);
    auto* emitter = path->AddComponent<SoundEmitterPath>();
    emitter->Waypoints = c.waypoints;
    engine::Object* child = engine::Object::Create("water", path);
    child->AddComponent<SoundCueTrigger>();
    // A start position that is no waypoint: the case without waypoints can tell "left alone" from
    // "moved to the origin".
    child->SetPosition({1, 1, 1});
    path->SetActive(true);
    Step();
    EXPECT_EQ(child->position(), c.expected);
  }
}

}  // namespace
}  // namespace audio
