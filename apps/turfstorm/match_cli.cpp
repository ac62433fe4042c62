/*
 * Binds the command-line options of a match to the fields of a MatchOptions. Nothing is read when
 * the options are added: the parser keeps references to `m` and `quiet` and writes to them later,
 * during the parse, so both must still exist then. An option that is not given leaves its field as
 * it was, which makes the values already in `m` the defaults.
 */
#include "apps/turfstorm/match_cli.h"

#include <CLI/CLI.hpp>

namespace runner {

void AddMatchOptions(CLI::App& command, MatchOptions& m, bool& quiet) {
  // capture_default_str copies the field's present value into the help text, so a default has to
  // be in `m` before this call; set afterwards, it would work but the help would show the old one.
  command.add_option("--seed", m.seed, "Seed of the match and of the scripted humans")->capture_default_str();
  command.add_option("--humans", m.humans, "Scripted humans in slots 0 to N-1 (0 to 6)")->capture_default_str();
  command.add_flag("--private", m.privateMatch, "A private match: teams by request, started by the host");
  command.add_option("--mode", m.mode, "The game-mode asset")->capture_default_str();
  command.add_option("--content", m.content, "The content folder (default: the source tree's)");
  command.add_option("--script", m.script, "An input script file for some slots");
  command.add_option("--extras", m.extras,
                     "A developer match with extra gameplay, as the named ExtrasOptions asset sets it up "
                     "(e.g. extras/options; Kick and Dash also fire the two ability slots)");
  command.add_option("--remote-config", m.remoteConfig,
                     "Hosted tuning values (JSON) whose match timings the match plays with (default: $TURFSTORM_REMOTE_CONFIG)");
  command.add_option("--sync-test", m.syncTest, "Roll back K ticks every tick and compare the checksums");
  command.add_flag("--predict", m.predict,
                   "Also play it on predicting devices over a network of random latency and compare");
  command.add_flag("--through-relay", m.throughRelay,
                   "With --predict: the devices play in stream mode through the relay's session host");
  command.add_option("--trace", m.trace, "Write one line per tick: tick, checksum");
  command.add_flag("--events", m.events, "Print the event log as it is delivered");
  command.add_flag("--json", m.json, "Print a machine-readable summary");
  command.add_option("--max-ticks", m.maxTicks, "Stop after this many ticks (default: 30 minutes of play)");
  command.add_flag("--tutorial", m.tutorial,
                   "Play the tutorial with the scripted learner and print its events (--seed, --content, --sync-test, "
                   "--max-ticks, --trace apply; others are refused)");
  command.add_flag("--quiet", quiet, "No progress line");
  // Stored in `progression`, not `progress`: the progress line is governed by `quiet` above, which
  // the caller turns into m.progress itself.
  command.add_flag("--progress", m.progression,
                   "The first scripted human is this device's player: grant its experience, rating and badges to the "
                   "saved profile ($TURFSTORM_DATA_DIR)");
}

}  // namespace runner
