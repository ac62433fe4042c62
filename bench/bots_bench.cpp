// The bots' cost per tick:
//  - BM_Bots_Update6: the toolkit alone, six agents, each one Update of a
//    graph shaped like a match bot's (three levels, eleven states, AND, OR
//    and NOT guards over timer, chance and comparison decisions, parameters
//    read from the configuration set, the blackboard and function nodes);
//  - BM_Bots_DefaultGraph6: ControllerSystem's tick for the six bots of a
//    bots-only match on the authored content, on a frame taken in the middle
//    of play (the frame stays where it is: nothing but the bots runs);
//  - BM_Bots_CheckValidPassTarget, BM_Bots_DoIHaveAFreeTarget: the two pass
//    decisions whose physics queries repeat on every re-simulated frame, for
//    a carrier with a team-mate targeted, the lanes' queries included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/bots/ai_param.h"
#include "platform/bots/components.h"
#include "platform/bots/state_machine.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/tick_context.h"
#include "apps/turfstorm/match_content.h"
#include "simulation/bots/pass_decisions.h"
#include "simulation/state/component_setup.h"
#include "simulation/state/components.h"
#include "simulation/character/controller_system.h"
#include "simulation/session/match_session.h"

namespace {

using namespace sim;
using namespace sim::literals;
using bots::AIKey;
using bots::AIParam;

// Adds nothing of its own: the nodes below need only the blackboard and state time of the base.
struct Context : bots::AgentContext {};

// These names must match the entries of the blackboard initializer in Bench, which gives them
// their starting values and types.
const AIKey kSelf = AIKey::FromName("self");
const AIKey kMove = AIKey::FromName("move");
const AIKey kPoints = AIKey::FromName("points");

// Steps the agent along the unit vector to its target. 1092 raw is 1092/65536, about 1/60 of a
// unit per update. Update is const because one node object serves all six agents; what differs
// between them lives on the blackboard.
class MoveTo : public bots::Action<Context> {
 public:
  AIParam<FPVector2> Target;
  void VisitFields(FieldVisitor& v) override { v.Field("Target", Target); }
  void Update(Frame& f, EntityRef e, Context& c) const override {
    FPVector2 self = c.blackboard.Get<FPVector2>(kSelf);
    FPVector2 dir = Normalized(Target.Resolve(f, e, c) - self);
    c.blackboard.Set(kMove, dir);
    c.blackboard.Set(kSelf, self + dir * FP::FromRaw(1092));
  }
};

// Random walk of an integer. The draw comes from the frame's own generator, so it is part of the
// simulated state and repeats with the seed.
class Points : public bots::Action<Context> {
 public:
  void Update(Frame& f, EntityRef, Context& c) const override {
    c.blackboard.Set(kPoints, c.blackboard.Get<int32_t>(kPoints) + f.Random().Next(-3, 4));
  }
};

// True from the moment the state has lasted the given time, equality included.
class Timer : public bots::Decision<Context> {
 public:
  AIParam<FP> Seconds;
  void VisitFields(FieldVisitor& v) override { v.Field("Seconds", Seconds); }
  bool Decide(Frame& f, EntityRef e, Context& c) const override { return c.StateTime() >= Seconds.Resolve(f, e, c); }
};

// Draws anew at each evaluation, so the chance applies per evaluation and not per visit to a
// state. With Percent at 3, the draws 0, 1 and 2 pass.
class Chance : public bots::Decision<Context> {
 public:
  AIParam<int32_t> Percent;
  void VisitFields(FieldVisitor& v) override { v.Field("Percent", Percent); }
  bool Decide(Frame& f, EntityRef e, Context& c) const override {
    return f.Random().Next(0, 100) < Percent.Resolve(f, e, c);
  }
};

// Strict comparison: equal values give false. Either side may come from a function node, which is
// how the distances below enter a guard.
class Less : public bots::Decision<Context> {
 public:
  AIParam<FP> A, B;
  void VisitFields(FieldVisitor& v) override {
    v.Field("A", A);
    v.Field("B", B);
  }
  bool Decide(Frame& f, EntityRef e, Context& c) const override { return A.Resolve(f, e, c) < B.Resolve(f, e, c); }
};

// Measures from the position that MoveTo writes, so the result changes as the agent walks.
class DistanceTo : public bots::Function<Context, FP> {
 public:
  AIParam<FPVector2> Point;
  void VisitFields(FieldVisitor& v) override { v.Field("Point", Point); }
  FP Execute(Frame& f, EntityRef e, Context& c) const override {
    return Distance(c.blackboard.Get<FPVector2>(kSelf), Point.Resolve(f, e, c));
  }
};

// 32768 raw is one half. For the ball at (5, 1) and home at (-30, 0) the sum is (-25, 1) and the
// result (-12.5, 0.5).
class Midpoint : public bots::Function<Context, FPVector2> {
 public:
  AIParam<FPVector2> A, B;
  void VisitFields(FieldVisitor& v) override {
    v.Field("A", A);
    v.Field("B", B);
  }
  FPVector2 Execute(Frame& f, EntityRef e, Context& c) const override {
    return (A.Resolve(f, e, c) + B.Resolve(f, e, c)) * FP::FromRaw(32768);
  }
};

// A self-contained set of assets with six agents in one frame. The constructor fills the assets,
// freezes the database and only then creates agents; Tick advances them all by one step.
struct Bench {
  AssetDB db;
  std::unique_ptr<Frame> frame;
  std::vector<EntityRef> bots;

  // The database takes ownership, while the returned reference lets the constructor fill in the
  // fields afterwards. Do that before Freeze.
  template <class T>
  T& Add(const std::string& path) {
    auto a = std::make_unique<T>();
    T& ref = *a;
    db.Add(path, "bench", std::move(a));
    return ref;
  }
  // Works from the path alone, so an asset can be referred to before it is added, as "to_cover"
  // does with "cover".
  static AssetRef P(const std::string& path) { return AssetRefFromPath(path); }
  // A guard of a single decision; combined guards are written out with all, any and not_.
  static bots::GuardDef When(const std::string& d) {
    bots::GuardDef g;
    g.decision = P(d);
    return g;
  }
  // Turns action paths into references. Child states and the initial state are left for the caller
  // to set.
  static bots::StateDef S(std::string name, std::vector<std::string> actions,
                          std::vector<bots::TransitionDef> transitions) {
    bots::StateDef s;
    s.name = std::move(name);
    for (auto& a : actions) s.actions.push_back(P(a));
    s.transitions = std::move(transitions);
    return s;
  }

  Bench() {
    Add<MoveTo>("to_ball").Target = AIParam<FPVector2>::FromBlackboard("ball");
    Add<MoveTo>("to_home").Target = AIParam<FPVector2>::FromBlackboard("home");
    Add<MoveTo>("to_goal").Target = AIParam<FPVector2>::FromBlackboard("goal");
    Add<MoveTo>("to_cover").Target = AIParam<FPVector2>::FromFunction(P("cover"));
    auto& cover = Add<Midpoint>("cover");
    cover.A = AIParam<FPVector2>::FromBlackboard("ball");
    cover.B = AIParam<FPVector2>::FromBlackboard("home");
    Add<DistanceTo>("ball_distance").Point = AIParam<FPVector2>::FromBlackboard("ball");
    Add<DistanceTo>("goal_distance").Point = AIParam<FPVector2>::FromBlackboard("goal");
    Add<Points>("points");
    // The values of "personality" stand in for the second argument here: 1.5 instead of 3 seconds.
    // The bot without a configuration set has only these fallbacks.
    Add<Timer>("chase_long").Seconds = AIParam<FP>::FromConfig("ChaseTime", 3_fp);
    Add<Timer>("half_second").Seconds = AIParam<FP>::Constant(0.5_fp);
    Add<Timer>("two_seconds").Seconds = AIParam<FP>::Constant(2_fp);
    Add<Chance>("rarely").Percent = AIParam<int32_t>::Constant(3);
    Add<Chance>("often").Percent = AIParam<int32_t>::FromConfig("Aggression", 40);
    // From the origin the ball at (5, 1) is about 5.1 away, so a bot walking straight at it needs
    // about 126 updates to come within a Reach of 3.
    auto& near = Add<Less>("near_ball");
    near.A = AIParam<FP>::FromFunction(P("ball_distance"));
    near.B = AIParam<FP>::FromConfig("Reach", 2_fp);
    auto& shot = Add<Less>("in_range");
    shot.A = AIParam<FP>::FromFunction(P("goal_distance"));
    shot.B = AIParam<FP>::Constant(12_fp);

    bots::StateDef carry = S("Carry", {"to_goal"}, {{"Shoot", When("in_range")}});
    bots::StateDef shoot = S("Shoot", {"to_goal"}, {{"Carry", When("half_second")}});
    // Leaves when the draw fails: at an Aggression of 30, the draws 30 to 99 end the dribble, or
    // 70 in 100.
    bots::StateDef dribble = S("Dribble", {"points"}, {{"Chase", bots::GuardDef{.not_ = {When("often")}}}});
    // This copies the two states, so they must be complete by now. The same holds wherever states
    // are nested below.
    dribble.states = {carry, shoot};
    // The two guards exclude each other, since one needs the ball out of reach and the other
    // within it. Giving up the chase also takes the full ChaseTime.
    bots::StateDef chase = S("Chase", {"to_ball"},
                             {{"Defend", bots::GuardDef{.all = {When("chase_long"), {.not_ = {When("near_ball")}}}}},
                              {"Dribble", bots::GuardDef{.all = {When("near_ball"), When("often")}}}});
    bots::StateDef defend = S("Defend", {"to_cover"}, {{"Chase", bots::GuardDef{.any = {When("near_ball"), When("often")}}}});
    bots::StateDef support = S("Support", {"to_cover", "points"}, {{"Chase", When("two_seconds")}});
    bots::StateDef play = S("Play", {"points"}, {{"AfterGoal", When("rarely")}});
    // Set while play is still a local; a change after it is copied into root would not reach the
    // asset.
    play.initial = "Chase";
    play.states = {chase, defend, dribble, support};
    bots::StateDef after = S("AfterGoal", {"to_home"}, {{"Play", When("two_seconds")}});
    auto& root = Add<bots::StateMachineRoot>("root");
    root.states = {play, after};

    auto& cfg = Add<bots::ConfigSet>("personality");
    cfg.values = {bots::NamedValue::Of("ChaseTime", 1.5_fp), bots::NamedValue::Of("Aggression", int32_t{30}),
                  bots::NamedValue::Of("Reach", 3_fp)};
    auto& init = Add<bots::BlackboardInitializer>("blackboard");
    // Each type must agree with the Get calls in the nodes: vectors for positions and the move,
    // int32_t for the points.
    init.entries = {bots::NamedValue::Of("self", FPVector2{}), bots::NamedValue::Of("ball", FPVector2{5_fp, 1_fp}),
                    bots::NamedValue::Of("home", FPVector2{-30_fp, 0_fp}),
                    bots::NamedValue::Of("goal", FPVector2{40_fp, 0_fp}), bots::NamedValue::Of("move", FPVector2{}),
                    bots::NamedValue::Of("points", int32_t{50})};
    // A result that is not empty stops the benchmark here, before any agent is built on the
    // content.
    if (!db.Freeze().empty()) throw std::runtime_error("bench content does not freeze");

    // The match's layout: a component type has one index in a program, and
    // the benchmarks below run the match itself.
    frame = std::make_unique<Frame>(ts::MatchFrameLayout());
    // A fixed seed gives every run the same draws and so the same path through the graph.
    frame->Random() = FrameRandom::FromSeed(11);
    for (int i = 0; i < 6; ++i) {
      EntityRef e = frame->Create();
      // The last bot gets an empty configuration reference, so the lookup without a set is
      // measured too.
      bots::Init(db, *frame, e, P("root"), i == 5 ? AssetRef{} : P("personality"));
      bots::InitBlackboard(*frame, e, db.FindAsset<bots::BlackboardInitializer>(P("blackboard")));
      bots.push_back(e);
    }
  }

  // The tick moves first, so all six agents see the same new tick. A fresh Context per agent means
  // that nothing passes from one to the next outside the frame.
  void Tick() {
    frame->Globals().tick += 1;
    for (EntityRef e : bots) {
      Context c;
      bots::Update(db, *frame, e, frame->DeltaTime(), c);
    }
  }
};

// Setup and the warm-up ticks lie outside the timed loop. The agents are not reset between
// iterations, so the cost is averaged over the states they wander through.
void BM_Bots_Update6(benchmark::State& state) {
  Bench b;
  for (int i = 0; i < 600; ++i) b.Tick();  // into mid-match
  for (auto _ : state) {
    b.Tick();
    benchmark::DoNotOptimize(b.frame->Globals().random);
  }
}
BENCHMARK(BM_Bots_Update6);

}  // namespace

// ---- The authored bots in a bots-only match

namespace {

// Seconds of play before the frame is taken, and the latest tick it may be.
constexpr int64_t kMidMatchSeconds = 40;
// Comes to 10,800 ticks. A match not in play by then leaves Reached() false.
constexpr int32_t kMidMatchLimit = 60 * 60 * 3;

// Plays a real match up to the middle of a round, then keeps a copy of that frame with its own
// tick context. The prepared match and the session stay alive as members because the context and
// controller use their assets, systems and setup.
class MidMatch {
 public:
  MidMatch() {
    std::string error;
    match_ = runner::PrepareMatch(runner::DefaultContentFolder(), "modes/test", 1, false, error);
    if (!match_) {
      // Without content there is nothing to measure, so the whole program ends, not just one
      // benchmark.
      std::fprintf(stderr, "bots_bench: %s\n", error.c_str());
      std::exit(2);
    }
    session_ = std::make_unique<sim::LocalSession>(ts::MakeSessionSetup(match_->setup));
    // The ticking happens in the condition. The loop ends at the limit, once play is far enough,
    // or when the session refuses to tick.
    while (session_->VerifiedTick() < kMidMatchLimit && !InPlay(session_->Verified()) && session_->Tick()) {
    }
    // A copy, so the benchmarks change this frame and leave the session's own alone.
    frame_ = std::make_unique<sim::Frame>(session_->Verified());
    context_.systems = &session_->Systems();
    context_.events = &events_;
    context_.commandKinds = &session_->Commands();
    context_.tick = frame_->Tick();
    context_.playerCount = 6;
    context_.verified = true;
    // The frame is given the address of a member, so this object must not move; that is why
    // copying is deleted below.
    sim::BindContext(*frame_, &context_);
    controller_ = std::make_unique<ts::ControllerSystem>(match_->setup);
  }
  // Unbinds while both the frame and the context still exist.
  ~MidMatch() { sim::BindContext(*frame_, nullptr); }
  MidMatch(const MidMatch&) = delete;
  MidMatch& operator=(const MidMatch&) = delete;

  bool Reached() const { return InPlay(*frame_); }
  sim::Frame& F() { return *frame_; }
  const sim::AssetDB& Assets() const { return match_->assets; }

  // The tick number is not advanced. Events are cleared after each update, or the list would carry
  // over from one iteration to the next.
  void BotsTick() {
    controller_->Update(*frame_);
    events_.Clear();
  }

  // Red slot 0 as ControllerSystem hands it to its nodes, carrying the ball
  // with red slot 1 targeted, `passTimer` seconds into its dribble.
  ts::AIContext Carrier(sim::FP passTimer) {
    sim::Frame& f = *frame_;
    const ts::TeamManager& teams = f.GetSingleton<ts::TeamManager>();
    const sim::EntityRef self = teams.teams[0].entities[0];
    const auto at = [&](sim::EntityRef e) { return f.Get<sim::Transform2D>(e).position; };
    ts::AIContext c;
    c.assets = &match_->assets;
    c.agent = f.TryGet<bots::StateMachineAgent>(self);
    // Comes from the agent's own configuration reference, so the pass decisions read the same
    // values as in the match.
    c.config = match_->assets.FindAsset<bots::ConfigSet>(c.agent->config);
    c.blackboard = bots::BlackboardOf(f, self);
    c.BallEntity = f.GetSingleton<ts::BallManager>().ballEntity;
    c.PositionBall = at(c.BallEntity);
    c.Bot = &f.Get<ts::Bot>(self);
    c.Character = &f.Get<ts::Character>(self);
    c.Transform = &f.Get<sim::Transform2D>(self);
    c.Controller = &f.Get<ts::Controller>(self);
    c.Team = 0;
    c.PositionSelf = at(self);
    // Mate A is slot 2 and mate B slot 1, so the target set below is mate B.
    c.PositionMateA = at(teams.teams[0].entities[2]);
    c.PositionMateB = at(teams.teams[0].entities[1]);
    c.EnnemyEntityA = teams.teams[1].entities[0];
    c.EnnemyEntityB = teams.teams[1].entities[1];
    c.EnnemyEntityC = teams.teams[1].entities[2];
    c.AttackDirection = sim::fp::One;
    // This and the pass timer are written through pointers into the shared frame, not just into
    // the returned context, so they outlast the call.
    c.Character->Target = teams.teams[0].entities[1];
    c.Bot->ShouldPassTimer = passTimer;
    self_ = self;
    return c;
  }
  // Set by Carrier, which must be called first.
  sim::EntityRef Self() const { return self_; }

 private:
  // Shifting the raw time right by 16 drops the fraction: 39.9 seconds counts as 39 and is too
  // early, 40.0 is enough. A frame with no Game yet gives false.
  static bool InPlay(const sim::Frame& f) {
    const sim::EntityRef e = f.SingletonEntity<ts::Game>();
    const ts::Game* game = e.IsValid() ? f.TryGet<ts::Game>(e) : nullptr;
    return game != nullptr && game->state == ts::EGameState::RoundRunning &&
           (game->gameTime.raw >> 16) >= kMidMatchSeconds;
  }

  std::unique_ptr<runner::PreparedMatch> match_;
  std::unique_ptr<sim::LocalSession> session_;
  std::unique_ptr<sim::Frame> frame_;
  sim::EventList events_;
  sim::TickContext context_;
  std::unique_ptr<ts::ControllerSystem> controller_;
  sim::EntityRef self_;
};

// Built on first use and shared by the three benchmarks below, so the long lead-in is played once,
// however often the library calls them to settle the iteration count.
MidMatch& TheMidMatch() {
  static MidMatch m;
  return m;
}

void BM_Bots_DefaultGraph6(benchmark::State& state) {
  MidMatch& m = TheMidMatch();
  // After SkipWithError the range loop runs no iterations, so only the error is reported.
  if (!m.Reached()) state.SkipWithError("the match never got to the middle of play");
  for (auto _ : state) {
    m.BotsTick();
    benchmark::DoNotOptimize(m.F().Random());
  }
}
BENCHMARK(BM_Bots_DefaultGraph6);

// The timer handed to Carrier, 49152 raw, is 0.75 seconds.
void BM_Bots_CheckValidPassTarget(benchmark::State& state) {
  MidMatch& m = TheMidMatch();
  // Past the free-lane time and short of the any-target time: the lanes decide.
  ts::AIContext c = m.Carrier(sim::FP::FromRaw(49152));
  const auto* decision =
      m.Assets().FindAsset<ts::bot_nodes::CheckValidPassTarget>(sim::AssetRefFromPath("bots/decisions/time_to_pass"));
  // The skipped loop also means that the null pointer is never used.
  if (decision == nullptr) state.SkipWithError("the content has no bots/decisions/time_to_pass");
  for (auto _ : state) benchmark::DoNotOptimize(decision->Evaluate(m.F(), m.Self(), c));
}
BENCHMARK(BM_Bots_CheckValidPassTarget);

// The node is built here and not taken from the content, so Loaded is called by hand before the
// first Evaluate. The carrier's pass timer starts at zero.
void BM_Bots_DoIHaveAFreeTarget(benchmark::State& state) {
  MidMatch& m = TheMidMatch();
  ts::AIContext c = m.Carrier(sim::FP{});
  ts::bot_nodes::DoIHaveAFreeTarget decision;
  decision.Loaded(m.Assets());
  for (auto _ : state) benchmark::DoNotOptimize(decision.Evaluate(m.F(), m.Self(), c));
}
BENCHMARK(BM_Bots_DoIHaveAFreeTarget);

}  // namespace
