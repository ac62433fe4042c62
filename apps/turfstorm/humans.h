// The humans of a headless match: which slots play, the record each sends,
// the lobby commands of a private match, and every tick's input. All of it
// follows from the seed, the slot, the tick and verified frames, so every
// run of one match (the local one, the sync test, each predicting device)
// sends exactly the same.
//
// A slot without a script line plays by what it saw of the pitch
// kReactionTicks ago (a Scene kept by the device's Sight): it chases a free
// ball, sprints when far, taps Dash to tackle a rival carrier in reach,
// supports or covers when a team mate is nearer, and with the ball runs at
// the rival goal, passes now and then, and lets a charged kick go near the
// goal, with variation drawn from the seed. Before it has seen anything,
// and while the ball is out of play, it plays the blind generated script.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "apps/turfstorm/input_script.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"
#include "simulation/wire/commands.h"
#include "simulation/state/enums.h"
#include "simulation/state/input.h"

namespace runner {

// What a human reads of one verified frame.
struct Scene {
  struct Player {
    int32_t slot = -1;  // the human's slot; -1 for a bot
    int32_t team = 0;
    sim::FPVector2 at, velocity;
    ts::ECharacterState state = ts::ECharacterState::Idle;
    sim::FP stamina;
  };
  int32_t tick = -1;
  sim::FPVector2 ball, ballVelocity;
  int32_t holder = -1;  // index in players of the ball's holder; -1 when free
  bool ballInPlay = false;  // idle, held or kicked
  std::array<sim::FPVector2, 2> attackedGoal{};  // the goal each team scores in
  int32_t count = 0;
  std::array<Player, 8> players{};

  static Scene Of(const sim::Frame& f);
};

// A device's memory of the last verified frames: every run hands it each
// verified frame in order, so a human's input for a tick reads the same
// Scene on every device. It keeps enough ticks for a predicting device
// whose verified frame lags its stamped inputs by up to kReactionTicks - 1.
class Sight {
 public:
  static constexpr int32_t kKeptTicks = 16;
  void See(const sim::Frame& verified);
  // The scene of the tick; null when it is not kept.
  const Scene* At(int32_t tick) const;

 private:
  std::array<Scene, kKeptTicks> scenes_{};
};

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

  // A human reacts to the verified frame this many ticks before the tick it
  // plays: more than a predicting device's input delay plus its prediction
  // window, so that every device has verified that frame when it stamps.
  static constexpr int32_t kReactionTicks = 12;

  // What the slot sends at the tick (nothing before kJoinTick), playing by
  // the sight's scene of tick - kReactionTicks, or blind without it.
  ts::Input InputAt(int32_t slot, int32_t tick, const Sight* sight = nullptr) const;
  // The wire form of InputAt.
  std::vector<uint8_t> WireAt(int32_t slot, int32_t tick, const Sight* sight = nullptr) const;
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

// One tick of the blind generated script for a slot of the team.
ts::Input GeneratedInput(int32_t seed, int32_t slot, int32_t team, int32_t tick);
// One tick of a slot that plays by the scene it saw; none when the scene
// has no character of the slot or the ball is out of play (the warm-up, the
// pause after a goal), where the slot plays blind.
std::optional<ts::Input> PlayedInput(int32_t seed, int32_t slot, int32_t tick, const Scene& seen);

}  // namespace runner
