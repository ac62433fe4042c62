// The humans of a headless match: which slots play, the record each sends,
// the lobby commands of a private match, and every tick's input. All of it
// follows from the seed and the tick alone, so every run of one match (the
// local one, the sync test, each predicting device) sends exactly the same.
//
// A slot without a script line plays by the generated script: half-second
// moves towards the other team's goal or back, sprints, taps of Dash that
// tackle, and kicks aimed at the goal, drawn from the seed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "apps/turfstorm/input_script.h"
#include "simulation/commands.h"
#include "simulation/input.h"

namespace runner {

using LobbyCommand = std::variant<ts::CommandRequestATeam, ts::CommandRestartMatch>;

class Humans {
 public:
  // The humans' devices start sending at this tick: a predicting device
  // stamps its inputs up to two ticks ahead, and its first ticks carry none.
  static constexpr int32_t kJoinTick = 3;

  // Slots 0 to count - 1, and those the script names, are humans.
  Humans(int32_t seed, int32_t count, std::optional<InputScript> script, bool privateMatch);

  uint8_t Slots() const { return slots_; }
  bool IsHuman(int32_t slot) const { return slot >= 0 && slot < 8 && (slots_ >> slot & 1) != 0; }
  // The lowest human slot: the host of a private match; -1 with no humans.
  int32_t Host() const;
  // Even slots play for red (0), odd ones for blue (1).
  static int32_t Team(int32_t slot) { return slot % 2; }
  // "Player 1" for slot 0.
  static std::string Name(int32_t slot);

  // What the slot sends at the tick (nothing before kJoinTick).
  ts::Input InputAt(int32_t slot, int32_t tick) const;
  // The wire form of InputAt.
  std::vector<uint8_t> WireAt(int32_t slot, int32_t tick) const;
  // The slot's player record at kJoinTick; empty at any other tick.
  std::vector<uint8_t> RecordAt(int32_t slot, int32_t tick) const;
  // A private match's lobby: each human asks for its team the tick after
  // joining, and the host starts the match the tick after that.
  std::optional<LobbyCommand> CommandAt(int32_t slot, int32_t tick) const;

 private:
  int32_t seed_;
  bool privateMatch_;
  std::optional<InputScript> script_;
  uint8_t slots_ = 0;
};

// One tick of the generated script for a slot of the team.
ts::Input GeneratedInput(int32_t seed, int32_t slot, int32_t team, int32_t tick);

}  // namespace runner
