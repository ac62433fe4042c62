// Shared by the tests of players, bots and team requests: the match bench on
// the authored content (pitch, prototypes, game mode, badges and the bots'
// set-up from content/bots), the fixed system list with the bench's script
// system right before GameSystem, so that a test's code runs in a tick after
// the players' records and connections and before the match rules.
//
// The bench's log holds the delivered events the player tests follow, as
// short texts ("OnPlayerReady(e12, 0)"), with their ticks.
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

class PlayerMatch : public BenchSession {
 public:
  explicit PlayerMatch(const PlayerMatchOptions& options = {}) {
    Start({.content =
               [&](sim::AssetDB& assets, MatchSetup& match) {
                 mode_ = SetUpContentMatch(assets, match,
                                           {.privateMatch = options.privateMatch,
                                            .seed = options.seed,
                                            .tune = options.tune,
                                            .bots = options.bots,
                                            .idleBots = true});  // the tests drive the characters
               },
           .scriptAt = 4,  // right before GameSystem
           .rules = options.rules,
           .syncTestTicks = options.syncTestTicks,
           .describe = DescribePlayerEvent});
  }
  ~PlayerMatch() { Stop(); }

  // Ticks until the match is in `state`; fails after `limit` ticks.
  void TickUntilState(EGameState state, int32_t limit = 20000) {
    if (State() != state) TickUntil([&](const sim::Frame&) { return State() == state; }, limit);
    ASSERT_EQ(State(), state);
  }
  // Moves the match to `state` in the next tick, as its own rules would.
  void SwitchTo(EGameState state) {
    Tick([state](sim::Frame& f) { GameSystem::SwitchGameState(f, state); });
  }

  // From the next tick on.
  void Connect(int32_t slot, bool connected = true) { Session().SetConnected(slot, connected); }
  void Record(int32_t slot, int32_t preferredTeam) {
    RuntimePlayer p;
    p.username = "player" + std::to_string(slot);
    p.preferredTeam = preferredTeam;
    const auto bytes = RuntimePlayer::ToByteArray(p, 256);
    ASSERT_TRUE(bytes.ok()) << bytes.error;
    ASSERT_TRUE(Session().SetPlayerRecord(slot, bytes.value));
  }
  // Connects the slot and sends its record, applied at the next tick.
  void Join(int32_t slot, int32_t preferredTeam) {
    Connect(slot);
    Record(slot, preferredTeam);
  }
  template <class C>
  void Send(int32_t slot, const C& command) {
    ASSERT_TRUE(Session().SendCommand(slot, command).ok());
  }
  void SetInput(int32_t slot, const Input& in) {
    std::array<uint8_t, Input::kWireBytes> wire{};
    EncodeInputWire(in, wire);
    Session().SetInput(slot, wire);
  }

  EGameState State() const { return F().GetSingleton<Game>().state; }
  const FootballGameMode& Mode() const { return *mode_; }

  sim::EntityRef CharacterOf(PlayerRef player) const {
    sim::EntityRef e;
    GameSystem::TryGetPlayerEntity(Frame(), player, e);
    return e;
  }
  // The slot entities of a team.
  std::array<sim::EntityRef, 3> Team(int32_t team) const {
    const TeamData& t = F().GetSingleton<TeamManager>().teams[team];
    return {t.entities[0], t.entities[1], t.entities[2]};
  }
 private:
  const FootballGameMode* mode_ = nullptr;
};

}  // namespace ts::test
