/*
 * Runs a real Animator over clips and a graph written to a temporary directory, and judges it by
 * the events heard, the state reported, the child moved and the lines logged. The fixture builds
 * one object carrying both a Listener and an Animator, and a test that needs the common graph
 * calls Load first. From there a test plays, fades or sets parameters, then moves time on with
 * engine_.Step, so the results follow from the step lengths and not from the wall clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/animation_events.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Hears the clips' events on the animated object.
class Listener : public Component {
 public:
  Lines heard;
  void A() { heard.push_back("A"); }
  void B() { heard.push_back("B"); }
  void C() { heard.push_back("C"); }
  // Throws before anything is recorded, so a Boom event leaves no trace in heard.
  void Boom() { throw std::runtime_error("boom"); }
};

class AnimatorTest : public testing::EngineTest {
 protected:
  // The clips and the graph are written before the resource root points at their directory. No
  // controller is set here, which leaves the bad content test to start without one.
  AnimatorTest() {
    AnimationEvents::Register<Listener>("A", &Listener::A);
    AnimationEvents::Register<Listener>("B", &Listener::B);
    AnimationEvents::Register<Listener>("C", &Listener::C);
    AnimationEvents::Register<Listener>("Boom", &Listener::Boom);
    // The events stand out of time order here, while the tests expect A, B, C: firing goes by time
    // and not by place in the list.
    Write("anim/clips/once.json",
          R"({"name": "once", "length": 1, "events": [{"time": 1, "handler": "C"}, {"time": 0, "handler": "A"},
              {"time": 0.5, "handler": "B"}]})");
    Write("anim/clips/loop.json", R"({"length": 1, "loop": true, "events": [{"time": 0.5, "handler": "B"}]})");
    // Both keys have tangents of 1 and the value rises by 2 over 2 s, so the curve is a straight
    // line and the arm's x equals the seconds played.
    Write("anim/clips/long.json",
          R"({"length": 2, "loop": true, "tracks": [{"path": "arm", "property": "localPosition.x",
              "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                                 {"time": 2, "value": 2, "inTangent": 1, "outTangent": 1}]}}]})");
    Write("anim/clips/throws.json",
          R"({"length": 1, "events": [{"time": 0.2, "handler": "Boom"}, {"time": 0.4, "handler": "B"}]})");
    // The default state is the second one listed, so a graph that ignored defaultState would start
    // in "once". No transition gives a duration, so each of these fades has length zero. "fast",
    // "hold" and "throws" have no way out.
    Write("anim/player.json", R"({
      "parameters": [{"name": "Kick", "type": "trigger"}, {"name": "Speed", "type": "float"}],
      "states": [{"name": "once", "clip": "anim/clips/once"}, {"name": "loop", "clip": "anim/clips/loop"},
                 {"name": "long", "clip": "anim/clips/long"}, {"name": "throws", "clip": "anim/clips/throws"},
                 {"name": "fast", "clip": "anim/clips/once", "speed": 2}, {"name": "hold", "clip": "anim/clips/once"}],
      "defaultState": "loop",
      "transitions": [{"from": "loop", "to": "once", "conditions": [{"parameter": "Kick", "mode": "if"}]},
                      {"from": "once", "to": "loop", "exitTime": 1},
                      {"from": "long", "to": "loop", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 3}]}]
    })");
    Resources::SetRoot(dir_.path());
    object_ = Object::Create("model");
    Object::Create("arm", object_);
    listener_ = object_->AddComponent<Listener>();
    animator_ = object_->AddComponent<Animator>();
  }
  // The root is static and would go on naming this test's directory after the fixture is gone.
  ~AnimatorTest() override { Resources::SetRoot(""); }

  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir_ / name).parent_path());
    std::ofstream(dir_ / name) << text;
  }
  // ASSERT_TRUE needs a function that returns void. Its failure leaves Load only, and the calling
  // test carries on.
  void Load() { ASSERT_TRUE(animator_->SetController("anim/player").ok()); }
  // During a cross-fade this answers for the state being left; the target counts only once the
  // fade is over.
  bool Playing(const char* state) { return animator_->GetCurrentAnimatorStateInfo(0).IsName(state); }

  testing::TempDir dir_;
  Object* object_ = nullptr;
  Listener* listener_ = nullptr;
  Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, EachEventFiresOnceAtAnyStepSpeedOrFrameLength) {
  Load();
  struct Row {
    const char* how;
    const char* state;
    float speed;
    float dt;
    int frames;
  };
  // "hold" and "fast" play the clip with no way out: its end pose holds.
  for (Row row : {Row{"dt 0.25", "hold", 1, 0.25f, 8}, Row{"speed 2", "hold", 2, 0.25f, 4},
                  Row{"state speed 2", "fast", 1, 0.25f, 4}, Row{"one 3 s frame", "hold", 1, 3, 1}}) {
    listener_->heard.clear();
    animator_->SetSpeed(row.speed);
    animator_->Play(row.state);
    // The rows cover 2, 2, 2 and 3 s of clip time: 8 x 0.25, then 4 x 0.25 at double speed twice,
    // then one long frame. Each runs past the 1 s end, so a repeated or lost event would show.
    for (int i = 0; i < row.frames; ++i) engine_.Step(row.dt);
    EXPECT_EQ(listener_->heard, (Lines{"A", "B", "C"})) << row.how;
  }
  // A looping clip passes its event once per loop, even within one frame.
  listener_->heard.clear();
  animator_->SetSpeed(1);
  animator_->Play("loop");
  // From 0 to 2.6 s the loop passes 0.5, 1.5 and 2.5, hence three Bs.
  engine_.Step(2.6f);
  EXPECT_EQ(listener_->heard, (Lines{"B", "B", "B"}));
}

TEST_F(AnimatorTest, DuringACrossFadeOnlyTheTargetFires) {
  Load();
  animator_->Play("loop", 0, 0.4f);
  // The fade lasts 0.8 s, as hold's clip is 1 s long, so both steps (0.6 s together) fall inside
  // it. If the loop were heard too, its step from 0.4 to 0.7 would add a second B.
  animator_->CrossFade("hold", 0.8f);
  engine_.Step(0.3f);  // the loop passes its 0.5 event unheard; hold passes 0
  engine_.Step(0.3f);  // hold passes 0.5
  EXPECT_EQ(listener_->heard, (Lines{"A", "B"}));
}

TEST_F(AnimatorTest, NormalisedTimesWrapOrClampAndCrossFadesTakeLengthsOfTheTarget) {
  Load();
  // A looping clip keeps the fraction, so 2.3 becomes 0.3, while a clip that does not loop stops
  // at its end, 1.
  animator_->Play("loop", 0, 2.3f);
  EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);
  animator_->Play("once", 0, 2.3f);
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);

  animator_->Play("throws");
  animator_->CrossFade("long", 0.5f);  // 0.5 of a 2 s clip
  // Nine steps make 0.9 s of a 1 s fade, so it is still running and the source is still the
  // current state.
  for (int i = 0; i < 9; ++i) engine_.Step(0.1f);
  EXPECT_TRUE(animator_->IsInTransition(0));
  EXPECT_TRUE(Playing("throws"));
  engine_.Step(0.1f);
  // The extra step takes the total clearly past 1 s, so the result does not hang on how ten float
  // steps of 0.1 add up.
  engine_.Step(0.05f);
  EXPECT_FALSE(animator_->IsInTransition(0));
  EXPECT_TRUE(Playing("long"));
  // The track drives the child along the curve: 1.05 s into the clip.
  EXPECT_NEAR(object_->Find("arm")->localPosition().x, 1.05f, 1e-4f);
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnceAndExitTimesReturn) {
  Load();
  EXPECT_TRUE(Playing("loop"));
  animator_->SetTrigger("Kick");
  engine_.Step(0.1f);
  EXPECT_TRUE(animator_->IsInTransition(0));
  engine_.Step(0.1f);  // a zero-length fade ends on the next update
  EXPECT_TRUE(Playing("once"));
  // 1.2 s outlasts the 1 s clip, which meets the exit time of 1 with frames to spare for the
  // zero-length fade.
  for (int i = 0; i < 12; ++i) engine_.Step(0.1f);
  EXPECT_TRUE(Playing("loop"));  // back by the exit time
  for (int i = 0; i < 10; ++i) engine_.Step(0.1f);
  EXPECT_TRUE(Playing("loop"));  // the trigger went with the first kick
  animator_->SetFloat("Speed", 4);
  EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 4);
}

TEST_F(AnimatorTest, ScaledAnimatorsHoldAtTimeScaleZeroAndUnscaledOnesGoOn) {
  Load();
  animator_->Play("long");
  Time::SetTimeScale(0);
  // At time scale 0 a scaled animator gains nothing from the step. Once unscaled, the same 0.5 s
  // is a quarter of the 2 s clip. Disabling it and then starting playback must each hold that
  // 0.25.
  engine_.Step(0.5f);
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  animator_->SetUnscaled();
  engine_.Step(0.5f);
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  animator_->SetEnabled(false);
  engine_.Step(0.5f);
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  animator_->SetEnabled(true);
  animator_->StartPlayback();
  engine_.Step(0.5f);
  animator_->StopPlayback();
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndAThrowingHandlerSparesTheRest) {
  Load();
  LogCapture log;
  animator_->StartRecording();
  animator_->Play("dance");
  animator_->Play("dance");
  animator_->SetBool("Jump", true);
  animator_->SetBool("Jump", true);
  animator_->SetInteger("Speed", 2);  // a float parameter
  EXPECT_EQ(log.Count("Unknown state \"dance\""), 1);
  EXPECT_EQ(log.Count("Unknown parameter \"Jump\""), 1);
  EXPECT_EQ(log.Count("of another type"), 1);
  EXPECT_TRUE(Playing("loop"));
  // Recording keeps the calls as made, including repeats and those that were refused, although
  // each warning is logged once.
  EXPECT_EQ(animator_->recorded(), (Lines{"Play dance 0", "Play dance 0", "SetBool Jump true", "SetBool Jump true",
                                          "SetInteger Speed 2"}));

  animator_->Play("throws");
  // One step passes both Boom at 0.2 and B at 0.4, so B must still be heard within the frame in
  // which the other handler threw.
  engine_.Step(1);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(listener_->heard, (Lines{"B"}));
}

TEST_F(AnimatorTest, BadContentFailsNamingTheFileAndMember) {
  struct Row {
    const char* clip;
    const char* expected;
  };
  // The faults are, in order, an unknown key, an unknown property, an event after the clip's end,
  // a length of zero and a path to a child the fixture does not make (it has only "arm").
  const Row rows[] = {
      {R"({"length": 1, "evnts": []})", "evnts"},
      {R"({"length": 1, "tracks": [{"path": "", "property": "colour", "curve": {}}]})", "tracks[0].property"},
      {R"({"length": 1, "events": [{"time": 2, "handler": "A"}]})", "events[0].time"},
      {R"({"length": 0})", "length"},
      {R"({"length": 1, "tracks": [{"path": "leg", "property": "active", "curve": {}}]})", "tracks[0].path"},
  };
  int n = 0;
  for (const Row& row : rows) {
    std::string name = "bad" + std::to_string(n++);
    Write("anim/clips/" + name + ".json", row.clip);
    // For the first row the clip member reads "anim/clips/bad0". The graph itself is sound, so the
    // clip's error has to come out through SetController.
    Write("anim/" + name + ".json", R"({"states": [{"name": "s", "clip": "anim/clips/)" + name + R"("}]})");
    Resources::UnloadAll();
    auto result = animator_->SetController("anim/" + name);
    ASSERT_FALSE(result.ok()) << row.clip;
    EXPECT_NE(result.error().message.find(name + ".json"), std::string::npos) << result.error().message;
    EXPECT_NE(result.error().message.find(row.expected), std::string::npos) << result.error().message;
    EXPECT_EQ(animator_->controller(), nullptr);
  }
  Write("anim/badgraph.json", R"({"states": [{"name": "s", "clip": "anim/clips/once"}],
                                 "transitions": [{"to": "t", "duration": 1, "exitTime": 1}]})");
  auto graph = animator_->SetController("anim/badgraph");
  ASSERT_FALSE(graph.ok());
  EXPECT_NE(graph.error().message.find("transitions[0].to"), std::string::npos) << graph.error().message;
}

}  // namespace
}  // namespace engine
