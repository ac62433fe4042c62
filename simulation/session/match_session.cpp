/*
 * Checks a match's settings and turns them into a session set-up, throwing before anything is
 * built if they cannot start a match. The two callbacks capture nothing and work on their
 * arguments alone, so they hold no reference to the match.
 */
#include "simulation/session/match_session.h"

#include <stdexcept>
#include <string>

#include "simulation/wire/commands.h"
#include "simulation/state/input.h"
#include "simulation/wire/runtime_player.h"
#include "simulation/session/system_setup.h"

namespace ts {

int32_t MatchPlayerCount(const RuntimeConfig& config) { return config.IsPrivateMatch ? 8 : 6; }

sim::SessionSetup MakeSessionSetup(const MatchSetup& match) {
  // Must come first, as the settings check dereferences the asset pointer.
  if (match.assets == nullptr) throw std::invalid_argument("match set-up without an asset set");
  if (std::string error = CheckMatchSettings(match.config, *match.assets); !error.empty())
    throw std::invalid_argument(error);

  sim::SessionSetup s;
  s.layout = MatchFrameLayout(match.frameOptions);
  s.systems = SystemSetup::CreateSystems(match);
  s.commands = MakeCommandRegistry();
  s.playerCount = MatchPlayerCount(match.config);
  s.inputBytes = Input::kWireBytes;
  // The cast keeps the low 32 bits: 1234 stays 1234, while -1 would become 4294967295.
  s.seed = static_cast<uint32_t>(match.config.Seed);
  s.map = match.config.Map;
  s.setPlayerInput = [](sim::Frame& f, int32_t slot, std::span<const uint8_t> input) {
    SetPlayerInput(f, slot, DecodeInputWire(input));
  };
  // Decodes the record only to judge it: the decoded player is dropped, and the error is written
  // only on failure.
  s.checkPlayerRecord = [](std::span<const uint8_t> record, std::string& error) {
    WireResult<RuntimePlayer> player = RuntimePlayer::FromByteArray(record);
    if (!player.ok()) error = player.error;
    return player.ok();
  };
  return s;
}

}  // namespace ts
