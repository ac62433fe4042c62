// turfstorm-match: the bare match runner, `turfstorm match` without the
// engine's libraries (no hosted tuning, no profile), so that the simulation
// can be built and compared under another standard library or on another CPU.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "apps/turfstorm/match_cli.h"
#include "apps/turfstorm/match_command.h"

int main(int argc, char** argv) {
  CLI::App app{"Turfstorm's bare match runner: plays one match headless, as turfstorm match does"};
  runner::MatchOptions m;
  bool quiet = false;
  runner::AddMatchOptions(app, m, quiet);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "turfstorm-match: %s\n", e.what());
    return 2;
  }
  m.progress = !quiet;
  return runner::RunMatchCommand(m, stdout, stderr);
}
