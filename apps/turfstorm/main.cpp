// turfstorm: the command-line front of the game's headless parts.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "apps/audio-demo/demo.h"
#include "apps/turfstorm/match_command.h"
#include "profile/profile_command.h"

int main(int argc, char** argv) {
  CLI::App app{"Turfstorm: an online 3-vs-3 arcade football game"};
  app.set_version_flag("--version", std::string("turfstorm ") + TURFSTORM_VERSION);
  app.require_subcommand(0, 1);

  auto* version = app.add_subcommand("version", "Print the version");

  runner::MatchOptions m;
  auto* match = app.add_subcommand("match", "Play a whole match headless and print what happened");
  match->add_option("--seed", m.seed, "Seed of the match and of the scripted humans")->capture_default_str();
  match->add_option("--humans", m.humans, "Scripted humans in slots 0 to N-1 (0 to 6)")->capture_default_str();
  match->add_flag("--private", m.privateMatch, "A private match: teams by request, started by the host");
  match->add_option("--mode", m.mode, "The game-mode asset")->capture_default_str();
  match->add_option("--content", m.content, "The content folder (default: the source tree's)");
  match->add_option("--script", m.script, "An input script file for some slots");
  match->add_option("--extras", m.extras,
                    "A developer match with extra gameplay, as the named ExtrasOptions asset sets it up "
                    "(e.g. extras/options; Kick and Dash also fire the two ability slots)");
  match->add_option("--remote-config", m.remoteConfig,
                    "Hosted tuning values (JSON) whose match timings the match plays with (default: $TURFSTORM_REMOTE_CONFIG)");
  match->add_option("--sync-test", m.syncTest, "Roll back K ticks every tick and compare the checksums");
  match->add_flag("--predict", m.predict,
                  "Also play it on predicting devices over a network of random latency and compare");
  match->add_option("--trace", m.trace, "Write one line per tick: tick, checksum");
  match->add_flag("--events", m.events, "Print the event log as it is delivered");
  match->add_flag("--json", m.json, "Print a machine-readable summary");
  match->add_option("--max-ticks", m.maxTicks, "Stop after this many ticks (default: 30 minutes of play)");
  match->add_flag("--tutorial", m.tutorial,
                  "Play the tutorial with the scripted learner and print its events (--seed, --content, --sync-test, "
                  "--max-ticks, --trace apply; others are refused)");
  bool quiet = false;
  match->add_flag("--quiet", quiet, "No progress line");
  match->add_flag("--progress", m.progression,
                  "The first scripted human is this device's player: grant its experience, rating and badges to the "
                  "saved profile ($TURFSTORM_DATA_DIR)");

  ts::ProfileCommand profileCommand;
  auto* profile = app.add_subcommand("profile", "Show or change the saved profile of the data folder ($TURFSTORM_DATA_DIR)");
  profile->require_subcommand(1);
  profile->add_subcommand("show", "Print the loaded profile (as repaired), level, rank, badge totals and unlocks")
      ->callback([&] { profileCommand.action = ts::ProfileCommand::Action::Show; });
  auto* rename = profile->add_subcommand("rename", "Screen the name, store it and save");
  rename->add_option("name", profileCommand.name, "The new user name")->required();
  rename->callback([&] { profileCommand.action = ts::ProfileCommand::Action::Rename; });
  profile->add_subcommand("reset", "Delete the saved profile")
      ->callback([&] { profileCommand.action = ts::ProfileCommand::Action::Reset; });

  audio_demo::DemoOptions demo;
  auto* audioDemo = app.add_subcommand("audio-demo", "Play the demo cues and cross-faded playlist on a real engine loop");
  audioDemo->add_option("--out", demo.out, "Write the mix to this WAV file (through the capture sink) instead of the device");
  audioDemo->add_option("--seconds", demo.seconds, "How long the demo runs")->capture_default_str();
  audioDemo->add_option("--content", demo.content, "The client content folder");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "turfstorm: %s\n", e.what());
    return 2;
  }

  if (*audioDemo) return audio_demo::RunAudioDemo(demo);
  if (*profile) return ts::RunProfileCommand(profileCommand, stdout, stderr);
  if (*match) {
    m.progress = !quiet;
    return runner::RunMatchCommand(m, stdout, stderr);
  }
  (void)version;
  std::printf("turfstorm %s\n", TURFSTORM_VERSION);
  return 0;
}
