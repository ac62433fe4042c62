// The match test bench: the script system that runs the test's code inside
// the session, a tick with the test's code in it for that tick, runs of
// ticks that stop at the first fatal failure, and BenchSession, the one
// bench every simulation test's set-up is an option set of (its content,
// its systems, where the script runs, what it notes).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/asset_db.h"
#include "platform/sim/events.h"
#include "platform/sim/frame.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/session/session.h"
#include "platform/sim/system.h"
#include "simulation/match/match_setup.h"
#include "simulation/session/match_session.h"
#include "simulation/state/component_setup.h"
#include "simulation/state/input.h"

namespace ts::test {

// How a bench's script system runs.
struct ScriptOptions {
  const char* name = "ScriptSystem";
  // The standing rules after the tick's script rather than before it.
  bool rulesAfterScript = false;
  // What the bench's first frame holds besides the fixed systems' entities
  // (a game entity in a given state, for a bench without GameSystem).
  std::function<void(sim::Frame&)> init = {};
};

// The test's code inside the session: `rules` in every simulation of a tick,
// re-simulations included (so it must follow from the frame alone), and
// `script` in the one tick TickWith gives it.
class ScriptSystem final : public sim::System {
 public:
  explicit ScriptSystem(ScriptOptions options = {}) : System(options.name), options_(std::move(options)) {}
  void Init(sim::Frame& f) override {
    if (options_.init) options_.init(f);
  }
  void Update(sim::Frame& f) override {
    if (rules && !options_.rulesAfterScript) rules(f);
    if (script) script(f);
    if (rules && options_.rulesAfterScript) rules(f);
  }
  std::function<void(sim::Frame&)> rules;
  std::function<void(sim::Frame&)> script;

 private:
  ScriptOptions options_;
};

// Simulates the next tick of `session` with `script` in `system.script`
// (a bench's script system), set for that one Tick() call. A sync test
// re-simulates the last ticks inside that same call, after the tick itself,
// with the script still set: the script then runs again, in the
// re-simulation of its own tick and of the ticks before it, and not in later
// calls' re-simulations. Under a sync test, then, a script that changes the
// frame is safe only in the ticks before the re-simulations begin (the
// first `syncTestTicks`); later a bench scripts through its standing rules.
// False when the session stopped.
template <class ScriptSystem>
bool TickWith(sim::LocalSession& session, ScriptSystem& system, const std::function<void(sim::Frame&)>& script) {
  system.script = script;
  const bool ran = session.Tick();
  system.script = nullptr;
  return ran;
}

// Calls `tick` `n` times, stopping at the first fatal failure.
template <class Tick>
void RepeatTicks(int32_t n, Tick&& tick) {
  for (int32_t i = 0; i < n && !::testing::Test::HasFatalFailure(); ++i) tick();
}

// Texts noted by tick (events, heard signals), in the order they came.
using TickLines = std::vector<std::pair<int32_t, std::string>>;

inline std::vector<std::string> LinesAt(const TickLines& lines, int32_t tick) {
  std::vector<std::string> out;
  for (const auto& [t, text] : lines)
    if (t == tick) out.push_back(text);
  return out;
}
inline std::vector<std::string> LinesFrom(const TickLines& lines, int32_t from) {
  std::vector<std::string> out;
  for (const auto& [t, text] : lines)
    if (t >= from) out.push_back(text);
  return out;
}

// What a bench's match is played on: fills the bench's asset set and the
// match settings (SetUpContentMatch, the training and extras fixtures' own
// makers, or assets built in the test). The bench freezes the set after it,
// unless the maker did, and expects no errors.
using BenchContent = std::function<void(sim::AssetDB& assets, MatchSetup& match)>;
using SystemLine = std::vector<std::unique_ptr<sim::System>>;

// Puts `system` into `line` at `at` and returns it.
template <class S>
S* InsertSystem(SystemLine& line, size_t at, std::unique_ptr<S> system) {
  S* kept = system.get();
  line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), std::move(system));
  return kept;
}

// How a bench is made: what it plays on, which systems run, where the test's
// code runs among them, and what it notes.
struct BenchOptions {
  BenchContent content = {};
  // A frozen asset set of the test's own instead of `content`; it must
  // outlive the bench.
  const sim::AssetDB* sharedAssets = nullptr;
  // Changes to the match settings once the assets are frozen.
  std::function<void(MatchSetup&)> settings = {};

  // The bench's own systems instead of the match's fixed list. They run in
  // the match's session set-up (MakeSessionSetup: its commands, input,
  // records and seed) when `matchSession` holds; else in a bare session on
  // the match frame of the settings' frame options, with the settings'
  // player count, where `inputs` lets the players' input wire reach the frame.
  std::function<SystemLine(const MatchSetup&)> systems = {};
  bool matchSession = false;
  bool inputs = false;
  // Changes to the match frame's capacities (room for a bench's own entities).
  std::function<void(sim::FrameConfig&)> frame = {};
  // Stand-ins for systems of the list, given each and its position.
  std::function<std::unique_ptr<sim::System>(size_t at, std::unique_ptr<sim::System> system)> replace = {};

  // The script system and its position in the list, counted from its end
  // when negative (-1: after every other system, -2: before the last one);
  // none when `scripted` is false.
  bool scripted = true;
  ScriptOptions script = {};
  int32_t scriptAt = 0;
  // Standing rules from the start (see BenchSession::SetRules).
  std::function<void(sim::Frame&)> rules = {};
  // Last: the test's own systems (recorders) put into the whole list.
  std::function<void(SystemLine&)> arrange = {};

  int32_t syncTestTicks = 0;
  // The events noted in the bench's log, as texts (empty: not noted).
  std::function<std::string(const sim::EventBase&)> describe = {};
};

// The one match test bench: a session over the bench's content and systems
// with a script system among them, tick helpers, and probes of the verified
// frame, the noted events by tick and every verified checksum. A topic's
// bench derives from it, passes its options to Start() and adds the probes
// of its topic.
class BenchSession {
 public:
  // Simulates the next tick with `script` in the bench's script system.
  void Tick(const std::function<void(sim::Frame&)>& script = {}) {
    std::string error;
    ASSERT_TRUE(TryTick(script, error)) << error;
  }
  // The same, for a tick that may stop the session: false with its error.
  bool TryTick(const std::function<void(sim::Frame&)>& script, std::string& error) {
    bool ran = false;
    if (script_ != nullptr) {
      ran = TickWith(*session_, *script_, script);
    } else {
      EXPECT_FALSE(script) << "a bench without a script system was given a script";
      ran = session_->Tick();
    }
    if (!ran) error = ErrorText();
    return ran;
  }
  void Ticks(int32_t n) { RepeatTicks(n, [&] { Tick(); }); }
  // Ticks until `done` holds for the verified frame (checked after each
  // tick); fails the test after `limit` ticks.
  void TickUntil(const std::function<bool(const sim::Frame&)>& done, int32_t limit = 40000) {
    for (int32_t i = 0; i < limit; ++i) {
      Tick();
      if (::testing::Test::HasFatalFailure() || done(F())) return;
    }
    FAIL() << "not reached within " << limit << " ticks";
  }
  // Ticks until the given tick has been simulated.
  void TickTo(int32_t tick) {
    while (CurrentTick() < tick && !::testing::Test::HasFatalFailure()) Tick();
  }
  // Standing rules, run every tick (re-simulations too), on the side of the
  // tick's script that the bench's script options say.
  void SetRules(std::function<void(sim::Frame&)> rules) { script_->rules = std::move(rules); }

  // The verified frame; F() for a test that edits it between ticks.
  const sim::Frame& Frame() const { return session_->Verified(); }
  sim::Frame& F() const { return const_cast<sim::Frame&>(session_->Verified()); }
  template <class T>
  T& Get(sim::EntityRef e) const {
    return F().Get<T>(e);
  }
  int32_t CurrentTick() const { return session_->VerifiedTick(); }
  sim::LocalSession& Session() const { return *session_; }
  std::string ErrorText() const { return sim::Describe(session_->Error()); }
  const sim::AssetDB& Assets() const { return *match_.assets; }
  const MatchSetup& Match() const { return match_; }

  // The noted events of one tick, or of every tick from `from` on.
  std::vector<std::string> Log(int32_t tick) const { return LinesAt(log, tick); }
  std::vector<std::string> LogFrom(int32_t from) const { return LinesFrom(log, from); }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& entry : log) n += entry.second == text ? 1 : 0;
    return n;
  }

  TickLines log;
  std::vector<uint64_t> checksums;  // of every verified tick

 protected:
  BenchSession() = default;
  // The session goes first (it is the last member), before the assets and
  // match settings its systems read; a bench whose own members are read by
  // its systems calls Stop() in its destructor.
  ~BenchSession() = default;
  BenchSession(const BenchSession&) = delete;
  BenchSession& operator=(const BenchSession&) = delete;

  // Makes the content, the system list and the session of `o`.
  void Start(BenchOptions o) {
    if (o.sharedAssets != nullptr) {
      match_.assets = o.sharedAssets;
    } else {
      if (o.content) o.content(assets_, match_);
      if (!assets_.IsFrozen()) {
        std::string errors;
        for (const sim::AssetError& error : assets_.Freeze()) errors += error.Text() + "\n";
        EXPECT_EQ(errors, "");
      }
      match_.assets = &assets_;
    }
    if (o.settings) o.settings(match_);

    sim::SessionSetup s;
    if (o.systems && !o.matchSession) {
      s.layout = MatchFrameLayout(match_.frameOptions);
      s.playerCount = MatchPlayerCount(match_.config);
      s.systems = o.systems(match_);
      if (o.inputs) {
        s.inputBytes = Input::kWireBytes;
        s.setPlayerInput = [](sim::Frame& f, int32_t slot, std::span<const uint8_t> input) {
          SetPlayerInput(f, slot, DecodeInputWire(input));
        };
      }
    } else {
      s = MakeSessionSetup(match_);
      if (o.systems) s.systems = o.systems(match_);
    }
    if (o.frame) {
      sim::FrameConfig config = MatchFrameConfig(match_.frameOptions);
      o.frame(config);
      s.layout = sim::FrameLayout::Create(MakeComponentRegistry(), config);
    }
    if (o.replace)
      for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i] = o.replace(i, std::move(s.systems[i]));
    if (o.scripted) {
      const auto count = static_cast<int32_t>(s.systems.size());
      const int32_t at = o.scriptAt >= 0 ? o.scriptAt : count + 1 + o.scriptAt;
      script_ = InsertSystem(s.systems, static_cast<size_t>(at), std::make_unique<ScriptSystem>(std::move(o.script)));
      script_->rules = std::move(o.rules);
    }
    if (o.arrange) o.arrange(s.systems);
    s.syncTestTicks = o.syncTestTicks;
    s.checksumInterval = 1;
    s.onVerifiedChecksum = [this](int32_t, uint64_t sum) { checksums.push_back(sum); };
    session_ = std::make_unique<sim::LocalSession>(std::move(s));
    if (o.describe)
      session_->Events().Listen<sim::EventBase>([this, describe = std::move(o.describe)](const sim::EventBase& e) {
        if (std::string text = describe(e); !text.empty()) log.emplace_back(e.tick, std::move(text));
      });
  }
  void Stop() { session_.reset(); }

 private:
  sim::AssetDB assets_;
  MatchSetup match_;
  ScriptSystem* script_ = nullptr;
  std::unique_ptr<sim::LocalSession> session_;
};

}  // namespace ts::test
