// An input script: what some player slots send, tick by tick, read from a
// text file. One stretch of ticks per line; '#' starts a comment:
//
//   # ticks   slot  what the stick and buttons do
//   3-120     0     move 1 0
//   121-150   0     move 1 0.5 dash
//   151-170   0     kick 1 0
//   171+      0     move -1 0
//
// Ticks are N, N-M or N+ (to the end). The words: `move X Y` (the move stick,
// length at most 1), `kick X Y` (the kick stick held, aiming that way; the
// kick goes when a later tick lets it go), `dash` (the sprint and tackle
// button held), `idle` (nothing). Numbers are decimals from -1 to 1 ("0.5").
// Where lines overlap, the later line holds. A slot the script names plays
// as a human, with nothing pressed on ticks no line covers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/state/input.h"

namespace runner {

// Slots a script may drive: the six places of the two teams.
inline constexpr int32_t kScriptSlots = 6;

class InputScript {
 public:
  struct Line {
    int32_t first = 0;
    int32_t last = 0;  // INT32_MAX for "to the end"
    int32_t slot = 0;
    ts::Input input;
  };

  // The script in `text`, or nothing with `error` naming the line and the
  // problem ("line 3: unknown word 'jump'").
  static std::optional<InputScript> Parse(std::string_view text, std::string& error);
  // The same from a file; the error names the file.
  static std::optional<InputScript> Load(const std::string& path, std::string& error);

  // Bit per slot the script names.
  uint8_t Slots() const { return slots_; }
  // The lines as read, in order.
  const std::vector<Line>& Lines() const { return lines_; }
  // What the slot sends at the tick: the last line covering it, else nothing.
  // Looked up in the slot's index of stretches, in constant time when the
  // ticks come in order (as a match asks), in log time otherwise.
  ts::Input InputAt(int32_t slot, int32_t tick) const;

 private:
  // A stretch of ticks over which one line holds for a slot.
  struct Stretch {
    int32_t first = 0;
    int32_t last = 0;
    ts::Input input;
  };
  void BuildIndex();

  std::vector<Line> lines_;
  // By slot: the stretches some line covers, in tick order, disjoint.
  std::vector<Stretch> stretches_[kScriptSlots];
  // By slot: where the last lookup ended, where the next one starts looking.
  mutable size_t cursor_[kScriptSlots] = {};
  uint8_t slots_ = 0;
};

}  // namespace runner
