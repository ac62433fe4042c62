// What `turfstorm match` is asked to do: the match to play and what to show
// of it. The defaults play a public match of the authored content between
// six bots, with no human.
#pragma once

#include <cstdint>
#include <string>

namespace runner {

struct MatchOptions {
  int32_t seed = 1;  // of the frame random generator and of the scripted humans
  int32_t humans = 0;  // slots 0 to humans - 1 play by the generated script, taking over bots
  bool privateMatch = false;
  std::string mode = "modes/football";  // the game-mode asset
  std::string content;  // the content folder; empty for the source tree's
  std::string script;   // an input script file; empty for none
  // A developer match with extra gameplay: the ExtrasOptions asset that
  // names its features; empty for an ordinary match.
  std::string extras;
  std::string remoteConfig;  // hosted tuning values (JSON); empty for $TURFSTORM_REMOTE_CONFIG or none
  int32_t syncTest = 0;  // roll back this many ticks every tick and compare
  bool predict = false;  // also play it through predicting devices
  bool throughRelay = false;  // the predicting devices play a stream confirmed by the relay's session host
  std::string trace;     // write "tick checksum" lines here; empty for none
  bool events = false;   // print the event log as it is delivered
  bool json = false;     // a machine-readable summary instead of the text
  int32_t maxTicks = 0;  // stop after this many ticks; 0 for 30 minutes of play
  bool progress = true;  // a progress line, when stderr is a terminal
  // The first scripted human is this device's player, and the match grants
  // its experience, rating and badges to the saved profile.
  bool progression = false;
  // The shipped tutorial with the scripted learner instead of a match.
  bool tutorial = false;
};

// The seeds the match client draws: 0 up to this bound, exclusive.
inline constexpr int32_t kSeedBound = 2147383647;
// Without --max-ticks a match that never ends stops after 30 minutes.
inline constexpr int32_t kDefaultMaxTicks = 30 * 60 * 60;

}  // namespace runner
