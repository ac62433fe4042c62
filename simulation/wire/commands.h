// The game's player commands, in registration order, which gives their wire
// ids after the engine's two kinds (debug 1, compound 2):
//   3 CommandShowEmote          8 CommandUnlinkMe
//   4 CommandRestartMatch       9 CommandRequestATeam
//   5 CommandViewIsReady       10 CommandSetTeamName
//   6 CommandGiveMeATeam       11 CommandKickPlayer
//   7 CommandToggleReadyToPlay 12 CommandExhaustedDialogue
// Fields go on the wire in the order declared: a player reference as one
// 32-bit integer, an entity reference as its index then its version, a text
// as on the bit stream (cut to its cap on read). A command that names a
// player is the sender's claim; its readers honour it only where that player
// is the slot that sent it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/sim/bit_stream.h"
#include "platform/sim/commands.h"
#include "platform/sim/entity.h"
#include "simulation/state/bool32.h"
#include "simulation/state/records.h"

namespace ts {

struct CommandShowEmote {
  int32_t emoteIndex = 0;
  sim::EntityRef emoter;
  void Write(sim::BitWriter& w) const;
  void Read(sim::BitReader& r);
  friend bool operator==(const CommandShowEmote&, const CommandShowEmote&) = default;
};

// The host starts a private match, or a new match follows the last one.
struct CommandRestartMatch {
  void Write(sim::BitWriter&) const {}
  void Read(sim::BitReader&) {}
  friend bool operator==(const CommandRestartMatch&, const CommandRestartMatch&) = default;
};

struct CommandViewIsReady {
  sim::EntityRef entityView;
  void Write(sim::BitWriter& w) const;
  void Read(sim::BitReader& r);
  friend bool operator==(const CommandViewIsReady&, const CommandViewIsReady&) = default;
};

struct CommandGiveMeATeam {
  PlayerRef player = 0;
  int32_t team = 0;
  void Write(sim::BitWriter& w) const;
  void Read(sim::BitReader& r);
  friend bool operator==(const CommandGiveMeATeam&, const CommandGiveMeATeam&) = default;
};

struct CommandToggleReadyToPlay {
  PlayerRef player = 0;
  void Write(sim::BitWriter& w) const;
  void Read(sim::BitReader& r);
  friend bool operator==(const CommandToggleReadyToPlay&, const CommandToggleReadyToPlay&) = default;
};

struct CommandUnlinkMe {
  PlayerRef player = 0;
  void Write(sim::BitWriter& w) const;
  void Read(sim::BitReader& r);
  friend bool operator==(const CommandUnlinkMe&, const CommandUnlinkMe&) = default;
};

struct CommandRequestATeam {
  PlayerRef player = 0;
  int32_t team = 0;
  void Write(sim::BitWriter& w) const;
  void Read(sim::BitReader& r);
  friend bool operator==(const CommandRequestATeam&, const CommandRequestATeam&) = default;
};

struct CommandSetTeamName {
  int32_t team = 0;
  TeamName teamName;  // cut to 16 bytes of whole characters on read
  uint16_t unused = 0;
  Bool32 hasTeamName;  // false: the text is absent on the wire

  void SetTeamName(std::string_view name) {
    teamName.Set(name);
    hasTeamName = true;
  }
  void Write(sim::BitWriter& w) const;
  void Read(sim::BitReader& r);
  friend bool operator==(const CommandSetTeamName&, const CommandSetTeamName&) = default;
};

struct CommandKickPlayer {
  PlayerRef player = 0;  // the player to remove
  void Write(sim::BitWriter& w) const;
  void Read(sim::BitReader& r);
  friend bool operator==(const CommandKickPlayer&, const CommandKickPlayer&) = default;
};

// The tutorial's dialogue has ended.
struct CommandExhaustedDialogue {
  void Write(sim::BitWriter&) const {}
  void Read(sim::BitReader&) {}
  friend bool operator==(const CommandExhaustedDialogue&, const CommandExhaustedDialogue&) = default;
};

// Registers the ten kinds after the engine's two; the registry must hold
// only those.
void RegisterCommands(sim::CommandRegistry& registry);

// A command kind beyond the fixed ten, registered after them.
struct CommandPrototype {
  std::string_view name;
  void (*registerKind)(sim::CommandRegistry& registry);
};

struct CommandSetup {
  // The game's extra command kinds of a match: none.
  static std::vector<CommandPrototype> CreateCommands() { return {}; }
};

// The engine's kinds, the game's ten, then CommandSetup's extras (after a
// warning through `warn`, when there are any).
std::shared_ptr<sim::CommandRegistry> MakeCommandRegistry(void (*warn)(std::string_view) = nullptr);

}  // namespace ts
