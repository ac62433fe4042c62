/*
 * Runs tweens and sequences on a stepped engine and compares the driven values, callback order and
 * handle states with known times. Tests advance time themselves through Step or Frames, so nothing
 * depends on the real clock. Tweens write into locals or objects through captured references,
 * which must stay alive while the engine steps. The Banner struct is a full sequence shared by two
 * tests: one follows its timeline, the other restarts and holds it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"
#include "platform/engine/tweens.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

class TweenTest : public testing::EngineTest {
 protected:
  // The default frame is 1/60 s, so Frames(60) is about one second. Float sums are not exact,
  // which is why tests step somewhat past an end before checking it.
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine_.Step(dt);
  }
};

TEST(EaseTest, KnownValuesAtTheMiddle) {
  struct Row {
    Ease ease;
    float at_half;
  };
  // Worked from the formulas: InCubic is 0.5³ = 0.125, OutCirc is √(1 - 0.25) ≈ 0.866, InSine is 1
  // - cos(45°) ≈ 0.293. The Back eases leave the 0..1 range, and the two mirror each other: 1 -
  // 1.0876975 = -0.0876975.
  const Row rows[] = {{Ease::Linear, 0.5f},     {Ease::InCubic, 0.125f},   {Ease::OutBack, 1.0876975f},
                      {Ease::InBack, -0.0876975f}, {Ease::OutCirc, 0.8660254f}, {Ease::InOutQuad, 0.5f},
                      {Ease::OutCubic, 0.875f},  {Ease::InSine, 0.29289322f}};
  for (const Row& row : rows) EXPECT_NEAR(Evaluate(row.ease, 0.5f), row.at_half, 1e-5f) << static_cast<int>(row.ease);
  // Walks the enum by number from 0, so an ease added after InOutBack would not be covered until
  // this bound moves.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-6f) << e;
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-6f) << e;
  }
}

TEST_F(TweenTest, PunchesSwingAboutTheStartAndEndOnIt) {
  struct Row {
    Vector3 punch;
    float duration;
    int vibrato;
    float elasticity;
    bool crosses;
  };
  // The first row has vibrato 0, which still gives one half wave, all on the punch's side. The
  // second gives round(2 * 10 * 0.25) = 5 half waves, and elasticity 1 lets the backward ones
  // swing fully past the start.
  for (Row row : {Row{{0.1f, 0.1f, 0.1f}, 0.4f, 0, 0, false}, Row{{0.1f, -0.05f, 0.1f}, 0.25f, 10, 1, true}}) {
    Object* o = Object::Create("punched");
    o->SetLocalScale({1, 1, 1});
    Tweens::PunchScale(o, row.punch, row.duration, row.vibrato, row.elasticity);
    bool crossed = false;
    for (int i = 0; i < 40; ++i) {
      engine_.Step(0.01f);
      float along_x = o->localScale().x - 1;  // the punch's own direction in x is +
      EXPECT_GE(along_x, row.crosses ? -1.0f : -1e-6f);
      if (along_x < -1e-4f) crossed = true;
    }
    EXPECT_EQ(crossed, row.crosses);
    // Exact equality is intended: an end that is off by a rounding error would add up over
    // repeated punches.
    EXPECT_EQ(o->localScale(), (Vector3{1, 1, 1}));
  }
}

TEST_F(TweenTest, OneSeedRepeatsAShakeThatEndsAtTheStart) {
  auto run = [&](int seed) {
    // The seed must be set before stepping, because the shake draws its random path when it first
    // starts, in the first Step, not when it is created.
    Random::InitState(seed);
    Object* o = Object::Create("shaken");
    Tweens::ShakePosition(o, 0.5f, {1, 1, 0.5f}, 10, 90);
    std::vector<Vector3> path;
    // 60 steps of 0.01 s outlast the 0.5 s shake, so the last sample is taken after its end.
    for (int i = 0; i < 60; ++i) {
      engine_.Step(0.01f);
      path.push_back(o->localPosition());
    }
    EXPECT_EQ(path.back(), Vector3{});
    return path;
  };
  std::vector<Vector3> first = run(3);
  EXPECT_EQ(run(3), first);
  EXPECT_NE(run(4), first);
  float far = 0;
  for (Vector3 p : first) far = std::max(far, p.magnitude());
  // Guards against a shake that does not move, which would also repeat itself. A unit direction
  // scaled by (1, 1, 0.5) puts the first point at least 0.5 from the start.
  EXPECT_GT(far, 0.3f);
}

TEST_F(TweenTest, SnappingLoopsDelaysAndDestroyedTargets) {
  std::vector<float> seen;
  Tweens::Float(100, 0, 1, [&](float v) { seen.push_back(v); }).SetSnapping().SetEase(Ease::Linear);
  // 70 frames are about 1.17 s, past the 1 s duration, so the last value seen is the final one.
  Frames(70);
  ASSERT_FALSE(seen.empty());
  for (float v : seen) EXPECT_EQ(v, std::round(v));
  EXPECT_EQ(seen.back(), 0);

  float yoyo = -1;
  // The whole takes 0.5 + 2 * 0.5 = 1.5 s. The samples fall at 0.25 (waiting), 0.75 (halfway up),
  // 1.25 (halfway down) and 1.75 (over, back at 0).
  Tweens::Float(0, 1, 0.5f, [&](float v) { yoyo = v; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).SetDelay(0.5f);
  engine_.Step(0.25f);
  // The initial -1 shows that the setter is not called at all during the delay, not even with the
  // start value.
  EXPECT_EQ(yoyo, -1);  // still waiting
  engine_.Step(0.5f);
  EXPECT_NEAR(yoyo, 0.5f, 1e-5f);
  engine_.Step(0.5f);
  EXPECT_NEAR(yoyo, 0.5f, 1e-5f);  // on its way back
  engine_.Step(0.5f);
  EXPECT_EQ(yoyo, 0);

  Object* doomed = Object::Create("doomed");
  int calls = 0, completions = 0;
  // This setter never touches the object, so SetTarget alone ties it to the object's life;
  // LocalMoveX below binds itself.
  Tweens::Float(0, 1, 1, [&](float) { ++calls; }).SetTarget(doomed).OnComplete([&] { ++completions; });
  Tweens::LocalMoveX(doomed, 5, 1).OnComplete([&] { ++completions; });
  Frames(2);
  EXPECT_EQ(calls, 2);
  // From here neither setter nor OnComplete may run, although 120 frames would be enough to finish
  // both tweens.
  Destroy(doomed);
  Frames(120);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillCompleteAndKillByTargetOrId) {
  Object* a = Object::Create("a");
  Object* b = Object::Create("b");
  Lines lines;
  Tween move = Tweens::LocalMoveX(a, 10, 1).OnComplete([&] { lines.push_back("a done"); });
  Tweens::LocalMoveX(b, 10, 1).SetId("b").OnComplete([&] { lines.push_back("b done"); });
  Tween later = Tweens::LocalMoveY(b, 10, 1).OnComplete([&] { lines.push_back("b y done"); });
  Frames(6);
  // The id picks one tween: the other one on the same object, `later`, goes on.
  EXPECT_EQ(Tweens::Kill("b"), 1);
  // The value still jumps to its end; the false only silences the callback, so "a done" must be
  // missing from the lines.
  move.Complete(false);
  EXPECT_EQ(a->localPosition().x, 10);
  later.Complete();
  EXPECT_EQ(b->localPosition().y, 10);
  EXPECT_EQ(lines, (Lines{"b y done"}));
  float bx = b->localPosition().x;
  Frames(60);
  // A killed tween stays where it stopped, neither finishing nor jumping back.
  EXPECT_EQ(b->localPosition().x, bx);

  Tweens::LocalMoveZ(a, 1, 1);
  Tweens::Scale(a, 2, 1);
  // Counts 2 and not 3, as the completed `move` on the same object is no longer live.
  EXPECT_EQ(Tweens::Kill(a), 2);
  Tweens::Float(0, 1, 1, [](float) {});
  EXPECT_EQ(Tweens::KillAll(), 1);
  EXPECT_EQ(Tweens::Count(), 0);
}

// The goal banner: a reset, the goal word fading and growing in, held while it
// fades, shrinking while the scorer line slides in, held, then leaving.
struct Banner {
  float alpha = 0, word_alpha = 0, line_alpha = 0;
  Object* word = nullptr;
  Object* line = nullptr;
  Lines calls;
  Sequence anim;

  // Holds a reference to the field, and the callbacks in Build hold `this`, so a Banner must stay
  // at one address for as long as its sequence can run.
  static Tween Fade(float& value, float to, float duration) {
    return Tweens::To<float>([&value] { return value; }, [&value](float v) { value = v; }, to, duration);
  }

  // With (5, 0.2, 0.3, 0.4) the word fades in at 0.2, grows from 0.3 to 0.65, fades out until
  // 2.15, and shrinks until 2.65 while the line slides in. The line holds until 4.65 and leaves by
  // 5.15.
  void Build(float round_end_delay, float initial_delay, float hold_word, float hold_line) {
    word = Object::Create("word");
    line = Object::Create("line");
    anim = Sequence::Create();
    anim.Pause();
    // Runs first at time 0, so the tweens after it capture their start values from the reset
    // state, whatever the fields held before.
    anim.AppendCallback([this] {
      calls.push_back("reset");
      word->SetLocalScale({0, 0, 0});
      line->SetLocalScale({1, 1, 1});
      alpha = 1;
      word_alpha = line_alpha = 0;
      line->SetLocalPosition({2500, line->localPosition().y, 0});
    });
    anim.AppendInterval(initial_delay);
    anim.Append(Fade(word_alpha, 1, 0.1f));
    anim.Append(Tweens::Scale(word, 1, 0.35f).SetEase(Ease::OutBack));
    anim.Append(Fade(word_alpha, 0, hold_word * round_end_delay).SetEase(Ease::InCubic));
    anim.Append(Tweens::Scale(word, 0, 0.5f));
    // Join starts together with the last appended item, here the shrinking at 2.15, where Append
    // would wait for its end.
    anim.Join(Fade(line_alpha, 1, 0.1f));
    anim.Join(Tweens::LocalMoveX(line, 0, 0.4f).SetEase(Ease::OutBack));
    anim.AppendInterval(hold_line * round_end_delay);
    anim.Append(Tweens::LocalMoveX(line, -2500, 0.5f).SetEase(Ease::InBack));
    anim.Join(Fade(alpha, 0, 0.5f));
    anim.AppendCallback([this] { calls.push_back("end"); });
  }
};

TEST_F(TweenTest, TheGoalBannerKeepsItsTimesAtAnyFrameLength) {
  Banner banner;
  banner.Build(5, 0.2f, 0.3f, 0.4f);
  EXPECT_NEAR(banner.anim.Duration(), 5.15f, 1e-5f);
  Frames(10);
  EXPECT_TRUE(banner.calls.empty());  // paused until restarted

  banner.anim.Restart();
  // Frame times are float sums, so a frame within 2 ms of a mark may fall on either side; the
  // checks skip those frames.
  auto near = [](float t, float mark) { return std::fabs(t - mark) < 2e-3f; };
  while (banner.anim.IsPlaying()) {
    engine_.Step(1.0f / 60);
    float t = banner.anim.Elapsed();
    float scale = banner.word->localScale().x;
    float x = banner.line->localPosition().x;
    bool ended = !banner.calls.empty() && banner.calls.back() == "end";
    if (!near(t, 0.65f) && !near(t, 2.15f)) { EXPECT_EQ(scale == 1, t > 0.65f && t < 2.15f) << t; }
    if (t > 2.15f + 2e-3f) { EXPECT_LT(scale, 1) << t; }
    // The slide in ends at 2.15 + 0.4 = 2.55, so checking from t = 3 leaves out the overshoot of
    // OutBack on the way.
    if (!near(t, 4.65f) && t > 3) { EXPECT_EQ(x == 0, t < 4.65f) << t; }
    if (!near(t, 5.15f)) { EXPECT_EQ(ended, t > 5.15f) << t; }
  }
  EXPECT_EQ(banner.calls, (Lines{"reset", "end"}));

  // One frame over the whole of it: the same calls, the same end state.
  banner.calls.clear();
  banner.anim.Restart();
  // One step covers all 5.15 s. Items run by start time, so the reset comes before the tweens, and
  // for the word's scale the shrinking has the last say over the growing.
  engine_.Step(10);
  EXPECT_EQ(banner.calls, (Lines{"reset", "end"}));
  EXPECT_EQ(banner.word->localScale(), Vector3{});
  EXPECT_EQ(banner.line->localPosition().x, -2500);
  EXPECT_EQ(banner.alpha, 0);
  EXPECT_EQ(banner.line_alpha, 1);
  EXPECT_EQ(banner.word_alpha, 0);
}

TEST_F(TweenTest, ARestartStartsOverAndTimeScaleZeroHoldsOnlyScaledTime) {
  Banner banner;
  banner.Build(5, 0.2f, 0.3f, 0.4f);
  banner.anim.Restart();
  // About 1 s in, inside the stretch from 0.65 to 2.15 where the word stands at full size, so the
  // restart interrupts a running pass.
  Frames(60);
  EXPECT_EQ(banner.word->localScale().x, 1);
  banner.anim.Restart();
  Frames(1);
  // The interrupted pass must not report "end", and its reset must run a second time.
  EXPECT_EQ(banner.calls, (Lines{"reset", "reset"}));
  EXPECT_EQ(banner.word->localScale().x, 0);
  EXPECT_LT(banner.anim.Elapsed(), 0.02f);

  float unscaled = 0;
  Tweens::Float(0, 1, 1, [&](float v) { unscaled = v; }).SetUnscaled();
  Time::SetTimeScale(0);
  float held = banner.anim.Elapsed();
  Frames(30);
  EXPECT_EQ(banner.anim.Elapsed(), held);
  // 30 frames are 0.5 s of unscaled time, where the default OutQuad gives 0.75, well over the
  // limit.
  EXPECT_GT(unscaled, 0.5f);
  Time::SetTimeScale(1);
  // 400 frames are about 6.7 s, enough for the rest of the 5.15 s sequence.
  Frames(400);
  EXPECT_EQ(banner.calls, (Lines{"reset", "reset", "end"}));
  EXPECT_TRUE(banner.anim.IsActive());  // kept for the next restart
}

TEST_F(TweenTest, SequenceCallbacksKillAndComplete) {
  Lines lines;
  // The label is copied into the callback while `lines` is shared by reference, so the string
  // passed in may be a temporary.
  auto note = [&](std::string s) { return [&lines, s] { lines.push_back(s); }; };
  Sequence s = Sequence::Create();
  s.InsertCallback(0.5f, note("b"));
  s.InsertCallback(0.5f, note("c"));
  // Inserted last but due first: callbacks go by time, while b and c, tied at 0.5, keep the order
  // in which they were added.
  s.InsertCallback(0.1f, note("a"));
  s.AppendInterval(0.5f);
  s.AppendCallback(note("d"));
  s.OnComplete(note("complete"));
  engine_.Step(0.2f);
  EXPECT_EQ(lines, (Lines{"a"}));
  // "a" already ran in this pass and is not repeated; the ones left run in order, and OnComplete
  // comes last.
  s.Complete(true);
  EXPECT_EQ(lines, (Lines{"a", "b", "c", "d", "complete"}));

  lines.clear();
  s.Restart();
  // 0.6 s reaches b and c but not d, which the kill then prevents for good.
  engine_.Step(0.6f);
  s.Kill();
  Frames(60);
  EXPECT_EQ(lines, (Lines{"a", "b", "c"}));
  EXPECT_FALSE(s.IsActive());

  // A callback that throws is logged; the others still run.
  lines.clear();
  Sequence t = Sequence::Create();
  t.AppendCallback([] { throw std::runtime_error("oops"); });
  t.AppendCallback(note("after"));
  engine_.Step(0.1f);
  EXPECT_EQ(lines, (Lines{"after"}));
}

}  // namespace
}  // namespace engine
