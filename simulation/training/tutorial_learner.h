// TutorialLearner: a scripted learner for the tutorial, playing one player
// slot as a device would. Each tick it reads the frame and decides the next
// tick's input and commands for the current step's goal: it runs to the
// active waypoint, taps Dash to tackle, dodges, holds and releases Kick with
// an aim, ends dialogues and shows an emote. It keeps a little state of its
// own between ticks (button timings) and is deterministic: the same frames
// give the same decisions.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"
#include "simulation/wire/commands.h"
#include "simulation/state/input.h"

namespace ts {

struct LearnerMove {
  Input input;
  bool exhaustedDialogue = false;           // send CommandExhaustedDialogue
  std::optional<CommandShowEmote> emote;    // send this CommandShowEmote
};

class TutorialLearner {
 public:
  explicit TutorialLearner(int32_t slot) : slot_(slot) {}

  int32_t Slot() const { return slot_; }
  // The learner's player record: it asks for the red team.
  std::vector<uint8_t> Record() const;
  // What the learner sends for the tick after `f`.
  LearnerMove Next(const sim::Frame& f);

 private:
  // A button pressed for one tick, then left up for a while.
  struct Tap {
    int32_t cooldown = 0;
    bool Fire(bool wanted, int32_t rest);
  };

  int32_t slot_;
  int32_t stepSeen_ = -2;
  int32_t subStepSeen_ = -1;
  bool dialogueSent_ = false;
  bool emoteSent_ = false;
  int32_t kickHeld_ = 0;  // ticks Kick has been down with the ball
  Tap dash_;
  Tap kickTap_;
};

}  // namespace ts
