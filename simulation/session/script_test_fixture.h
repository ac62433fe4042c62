// What every match test bench shares: the script system that runs the
// test's code inside the session, a tick with the test's code in it for that
// tick only, runs of ticks that stop at the first fatal failure, and the
// session part of a bench (BenchSession: ticks, the verified frame, the
// followed events by tick, the checksums).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/events.h"
#include "platform/sim/frame.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/session/session.h"
#include "platform/sim/system.h"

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
// (a bench's script system) for that tick; a re-simulation of the tick by
// the sync test does not run it again. False when the session stopped.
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

// The session part of a bench: a bench builds its assets and systems, then
// Start()s the session with its script system; tests drive and probe it here.
class BenchSession {
 public:
  // Simulates the next tick with `script` in the bench's script system.
  void Tick(const std::function<void(sim::Frame&)>& script = {}) {
    ASSERT_TRUE(TickWith(*session_, *script_, script)) << sim::Describe(session_->Error());
  }
  // The same, for a tick that may stop the session: false with its error.
  bool TryTick(const std::function<void(sim::Frame&)>& script, std::string& error) {
    const bool ran = TickWith(*session_, *script_, script);
    if (!ran) error = sim::Describe(session_->Error());
    return ran;
  }
  void Ticks(int32_t n) { RepeatTicks(n, [&] { Tick(); }); }
  // Standing rules, run every tick (re-simulations too), on the side of the
  // tick's script that the bench's script options say.
  void SetRules(std::function<void(sim::Frame&)> rules) { script_->rules = std::move(rules); }

  sim::Frame& F() const { return const_cast<sim::Frame&>(session_->Verified()); }
  template <class T>
  T& Get(sim::EntityRef e) const {
    return F().Get<T>(e);
  }
  int32_t CurrentTick() const { return session_->VerifiedTick(); }

  // The followed events of one tick, or of every tick from `from` on.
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
  // A bench's destructor calls Stop(): the session goes before the assets
  // and the match set-up its systems read.
  ~BenchSession() = default;
  BenchSession(const BenchSession&) = delete;
  BenchSession& operator=(const BenchSession&) = delete;

  // Starts the session of `s` with `script` at position `at` of its systems,
  // keeping every verified checksum and noting the events `describe` names
  // (an empty text: not followed).
  void Start(sim::SessionSetup s, std::unique_ptr<ScriptSystem> script, size_t at,
             std::function<std::string(const sim::EventBase&)> describe) {
    script_ = script.get();
    s.systems.insert(s.systems.begin() + static_cast<std::ptrdiff_t>(at), std::move(script));
    s.checksumInterval = 1;
    s.onVerifiedChecksum = [this](int32_t, uint64_t sum) { checksums.push_back(sum); };
    session_ = std::make_unique<sim::LocalSession>(std::move(s));
    session_->Events().Listen<sim::EventBase>([this, describe = std::move(describe)](const sim::EventBase& e) {
      if (std::string text = describe(e); !text.empty()) log.emplace_back(e.tick, std::move(text));
    });
  }
  void Stop() { session_.reset(); }

 private:
  ScriptSystem* script_ = nullptr;
  std::unique_ptr<sim::LocalSession> session_;
};

}  // namespace ts::test
