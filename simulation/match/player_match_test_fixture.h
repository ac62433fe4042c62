// Shared by the tests of players, bots and team requests: a match on the
// authored content (pitch, prototypes, game mode, badges and the bots' set-up
// from content/bots), run in a LocalSession with a script system right
// before GameSystem, so that a test's code runs in a tick after the players'
// records and connections and before the match rules.
//
// Log() holds the delivered events the player tests follow, as short texts
// ("OnPlayerReady(e12, 0)"), with their ticks.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/asset_db.h"
#include "platform/sim/session/local_session.h"
#include "simulation/events/events.h"
#include "simulation/match/bot_config.h"
#include "simulation/match/game_mode.h"
#include "simulation/match/game_system.h"
#include "simulation/match/match_flow_test_fixture.h"
#include "simulation/session/content_test_fixture.h"
#include "simulation/session/match_session.h"
#include "simulation/session/script_test_fixture.h"
#include "simulation/state/input.h"
#include "simulation/wire/runtime_player.h"

namespace ts::test {

struct PlayerMatchOptions {
  bool privateMatch = false;
  int32_t seed = 1234;
  int32_t syncTestTicks = 0;
  // Changes to the authored game mode, before the content is frozen.
  std::function<void(FootballGameMode&)> tune = {};
  // Assets of the test's own and changes to the bot settings, before freezing.
  std::function<void(sim::AssetDB&, AIRuntimeConfigData&)> bots = {};
  // Runs in every tick before GameSystem, re-simulations included: what it
  // does must follow from the frame alone.
  std::function<void(sim::Frame&)> rules = {};
};

// The events the player tests follow, as texts; empty for any other.
inline std::string DescribePlayerEvent(const sim::EventBase& e) {
  const auto s = [](int64_t v) { return std::to_string(v); };
  switch (e.id) {
    case EventOnPlayerDataSet::ID:
      return "OnPlayerDataSet(" + s(static_cast<const EventOnPlayerDataSet&>(e).player) + ")";
    case EventOnPlayerLinkedToCharacter::ID: {
      const auto& x = static_cast<const EventOnPlayerLinkedToCharacter&>(e);
      return "OnPlayerLinkedToCharacter(" + EntityName(x.playerEntity) + ", " + s(x.player) + ")";
    }
    case EventOnPlayerUnlinkedFromCharacter::ID: {
      const auto& x = static_cast<const EventOnPlayerUnlinkedFromCharacter&>(e);
      return "OnPlayerUnlinkedFromCharacter(" + EntityName(x.playerEntity) + ", " + s(x.player) + ")";
    }
    case EventFailedToLinkCharacter::ID:
      return "FailedToLinkCharacter(" + s(static_cast<const EventFailedToLinkCharacter&>(e).player) + ")";
    case EventOnPlayerReady::ID: {
      const auto& x = static_cast<const EventOnPlayerReady&>(e);
      return "OnPlayerReady(" + EntityName(x.playerEntity) + ", " + s(x.player) + ")";
    }
    case EventOnTeamRequestProcessed::ID: {
      const auto& x = static_cast<const EventOnTeamRequestProcessed&>(e);
      return "OnTeamRequestProcessed(" + s(x.player) + ", " + s(x.team) + ", " + (x.joined ? "true" : "false") + ")";
    }
    case EventKickPlayer::ID: {
      const auto& x = static_cast<const EventKickPlayer&>(e);
      return "KickPlayer(" + s(x.player) + ", " + s(x.sender) + ")";
    }
    case EventOnFireChargeAmountChanged::ID: {
      const auto& x = static_cast<const EventOnFireChargeAmountChanged&>(e);
      return "OnFireChargeAmountChanged(" + EntityName(x.entity) + ", " + s(x.chargeAmount.raw) + ")";
    }
    case EventOnScoreChanged::ID: {
      const auto& x = static_cast<const EventOnScoreChanged&>(e);
      return "OnScoreChanged(" + EntityName(x.entity) + ", " + s(x.oldScore) + ", " + s(x.newScore) + ")";
    }
    case EventOnGameStateChanged::ID: {
      const auto& x = static_cast<const EventOnGameStateChanged&>(e);
      return "OnGameStateChanged(" + s(static_cast<int32_t>(x.oldState)) + ", " + s(static_cast<int32_t>(x.newState)) + ")";
    }
    default:
      return {};
  }
}

class PlayerMatch {
 public:
  explicit PlayerMatch(const PlayerMatchOptions& options = {}) {
    mode_ = SetUpContentMatch(assets_, setup_,
                              {.privateMatch = options.privateMatch,
                               .seed = options.seed,
                               .tune = options.tune,
                               .bots = options.bots,
                               .idleBots = true});  // the tests drive the characters
    sim::SessionSetup s = MakeSessionSetup(setup_);
    s.syncTestTicks = options.syncTestTicks;
    s.checksumInterval = 1;
    s.onVerifiedChecksum = [this](int32_t tick, uint64_t checksum) { checksums_.emplace_back(tick, checksum); };
    auto script = std::make_unique<ScriptSystem>();
    script_ = script.get();
    script_->rules = options.rules;
    s.systems.insert(s.systems.begin() + 4, std::move(script));  // right before GameSystem
    session_ = std::make_unique<sim::LocalSession>(std::move(s));
    session_->Events().Listen<sim::EventBase>([this](const sim::EventBase& e) {
      if (std::string text = DescribePlayerEvent(e); !text.empty()) log_.emplace_back(e.tick, std::move(text));
    });
  }

  // Simulates the next tick, with `script` running before GameSystem's update.
  // A re-simulation of that tick by the sync test does not run it again.
  void Tick(const std::function<void(sim::Frame&)>& script = {}) {
    ASSERT_TRUE(test::TickWith(*session_, *script_, script)) << sim::Describe(session_->Error());
  }
  void Ticks(int32_t n) { test::RepeatTicks(n, [&] { Tick(); }); }
  // Ticks until the match is in `state`; fails after `limit` ticks.
  void TickUntilState(EGameState state, int32_t limit = 20000) {
    for (int32_t i = 0; i < limit && State() != state; ++i) {
      Tick();
      if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_EQ(State(), state);
  }
  // Moves the match to `state` in the next tick, as its own rules would.
  void SwitchTo(EGameState state) {
    Tick([state](sim::Frame& f) { GameSystem::SwitchGameState(f, state); });
  }

  // From the next tick on.
  void Connect(int32_t slot, bool connected = true) { session_->SetConnected(slot, connected); }
  void Record(int32_t slot, int32_t preferredTeam) {
    RuntimePlayer p;
    p.username = "player" + std::to_string(slot);
    p.preferredTeam = preferredTeam;
    const auto bytes = RuntimePlayer::ToByteArray(p, 256);
    ASSERT_TRUE(bytes.ok()) << bytes.error;
    ASSERT_TRUE(session_->SetPlayerRecord(slot, bytes.value));
  }
  // Connects the slot and sends its record, applied at the next tick.
  void Join(int32_t slot, int32_t preferredTeam) {
    Connect(slot);
    Record(slot, preferredTeam);
  }
  template <class C>
  void Send(int32_t slot, const C& command) {
    ASSERT_TRUE(session_->SendCommand(slot, command).ok());
  }
  void SetInput(int32_t slot, const Input& in) {
    std::array<uint8_t, Input::kWireBytes> wire{};
    EncodeInputWire(in, wire);
    session_->SetInput(slot, wire);
  }

  const sim::Frame& Frame() const { return session_->Verified(); }
  sim::Frame& MutableFrame() const { return const_cast<sim::Frame&>(session_->Verified()); }
  EGameState State() const { return MutableFrame().GetSingleton<Game>().state; }
  int32_t CurrentTick() const { return session_->VerifiedTick(); }
  const FootballGameMode& Mode() const { return *mode_; }
  const MatchSetup& Setup() const { return setup_; }

  sim::EntityRef CharacterOf(PlayerRef player) const {
    sim::EntityRef e;
    GameSystem::TryGetPlayerEntity(Frame(), player, e);
    return e;
  }
  // The slot entities of a team.
  std::array<sim::EntityRef, 3> Team(int32_t team) const {
    const TeamData& t = MutableFrame().GetSingleton<TeamManager>().teams[team];
    return {t.entities[0], t.entities[1], t.entities[2]};
  }
  template <class T>
  const T& Get(sim::EntityRef e) const {
    return Frame().Get<T>(e);
  }

  // The followed events delivered so far, with their ticks.
  const std::vector<std::pair<int32_t, std::string>>& Log() const { return log_; }
  // Those of one tick.
  std::vector<std::string> Log(int32_t tick) const {
    std::vector<std::string> out;
    for (const auto& [t, text] : log_)
      if (t == tick) out.push_back(text);
    return out;
  }
  const std::vector<std::pair<int32_t, uint64_t>>& Checksums() const { return checksums_; }

 private:
  sim::AssetDB assets_;
  MatchSetup setup_;
  const FootballGameMode* mode_ = nullptr;
  ScriptSystem* script_ = nullptr;
  std::vector<std::pair<int32_t, std::string>> log_;
  std::vector<std::pair<int32_t, uint64_t>> checksums_;
  std::unique_ptr<sim::LocalSession> session_;
};

}  // namespace ts::test
