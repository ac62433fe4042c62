// turfstorm: the command-line front of the game's headless parts.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "apps/audio-demo/demo.h"
#include "apps/demo-stage/screenshot.h"
#include "apps/splash-clip/splash_clip.h"
#include "apps/turfstorm/game_services.h"
#include "apps/turfstorm/match_cli.h"
#include "apps/turfstorm/match_command.h"
#include "profile/profile_command.h"

// Registers the subcommands with the option structs they fill, parses once, then runs the one that
// was named. The structs are locals of main because the parser and the callbacks write to them by
// reference, so they have to outlive the parse.
int main(int argc, char** argv) {
  CLI::App app{"Turfstorm: an online 3-vs-3 arcade football game"};
  app.set_version_flag("--version", std::string("turfstorm ") + TURFSTORM_VERSION);
  // At most one subcommand; with none, control reaches the version line at the end.
  app.require_subcommand(0, 1);

  auto* version = app.add_subcommand("version", "Print the version");

  runner::MatchOptions m;
  auto* match = app.add_subcommand("match", "Play a whole match headless and print what happened");
  bool quiet = false;
  runner::AddMatchOptions(*match, m, quiet);

  ts::ProfileCommand profileCommand;
  auto* profile = app.add_subcommand("profile", "Show or change the saved profile of the data folder ($TURFSTORM_DATA_DIR)");
  // Exactly one of show, rename and reset must follow. Their callbacks run inside app.parse, so
  // `action` is set before RunProfileCommand reads it.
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

  demo::ScreenshotOptions screenshotOptions;
  auto* screenshot = demo::AddScreenshotCommand(app, screenshotOptions);

  splash::MakeClipOptions makeClipOptions;
  auto* makeClip = splash::AddMakeClipCommand(app, makeClipOptions);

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

  // An App converts to true when it was named on the command line, hence the dereference: the bare
  // pointer would be true every time.
  if (*screenshot) return demo::RunScreenshot(screenshotOptions, stdout, stderr);
  if (*makeClip) return splash::RunMakeClip(makeClipOptions, stdout, stderr);
  if (*audioDemo) return audio_demo::RunAudioDemo(demo);
  if (*profile) return ts::RunProfileCommand(profileCommand, stdout, stderr);
  if (*match) {
    // The flag is negative and the option positive, so it is turned round here, after parsing.
    // `--progress` is a different thing and sets m.progression.
    m.progress = !quiet;
    return runner::RunMatchCommand(m, stdout, stderr, runner::GameMatchServices());
  }
  (void)version;
  std::printf("turfstorm %s\n", TURFSTORM_VERSION);
  return 0;
}
