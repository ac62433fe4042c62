/*
 * Takes parsed options through checks, content loading, a local run and an optional predictive
 * run, then writes one report to `out`. Bad input returns through BadInput before the simulation
 * starts; from RunLocal on, a failure only sets `status` to 1 and the flow goes on, so the summary
 * still appears. The tutorial branches off right after the option checks. One MatchLog is shared
 * by RunLocal, the progress line and the report, and the callbacks capture locals by reference, so
 * those must outlive the runs.
 */
#include "apps/turfstorm/match_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/turfstorm/error_line.h"
#include "apps/turfstorm/humans.h"
#include "apps/turfstorm/input_script.h"
#include "apps/turfstorm/match_content.h"
#include "apps/turfstorm/match_log.h"
#include "apps/turfstorm/match_runner.h"
#include "apps/turfstorm/match_summary.h"
#include "apps/turfstorm/tutorial_command.h"
#include "platform/sim/session/session.h"
#include "simulation/state/components.h"
#include "simulation/map/enum_names.h"
#include "simulation/match/game_mode.h"

namespace runner {
namespace {

// Returns the first problem as one line, or an empty string when the options can be used.
// RunMatchCommand relies on it to have ruled out --progress and --through-relay without their
// service, and calls grantProfile and throughRelay without testing them again.
std::string CheckOptions(const MatchOptions& o, const MatchServices& services) {
  if (o.seed < 0 || o.seed >= kSeedBound) return "--seed must be 0 to " + std::to_string(kSeedBound - 1);
  if (o.humans < 0 || o.humans > 6) return "--humans must be 0 to 6";
  if (o.syncTest < 0 || o.syncTest > sim::kMaxSyncTestTicks)
    return "--sync-test must be 0 to " + std::to_string(sim::kMaxSyncTestTicks);
  if (o.maxTicks < 0) return "--max-ticks must not be negative";
  if (!services.applyTimings && !o.remoteConfig.empty()) return "--remote-config needs the full turfstorm program";
  if (!services.grantProfile && o.progression) return "--progress needs the full turfstorm program";
  if (o.throughRelay && !o.predict) return "--through-relay goes with --predict";
  if (o.throughRelay && !services.throughRelay) return "--through-relay needs the full turfstorm program";
  if (!o.tutorial) return {};
  // The tutorial plays its own mode, map and learner: what would set up
  // another match is refused rather than ignored.
  const MatchOptions plain;
  // "Given" means different from a default-constructed MatchOptions, so --mode naming the default
  // mode passes. The first hit in table order is the one reported.
  const std::pair<bool, const char*> unused[] = {
      {o.humans != plain.humans, "--humans"},   {o.privateMatch, "--private"},
      {o.mode != plain.mode, "--mode"},         {!o.script.empty(), "--script"},
      {!o.extras.empty(), "--extras"},          {!o.remoteConfig.empty(), "--remote-config"},
      {o.predict, "--predict"},                 {o.json, "--json"},
      {o.progression, "--progress"}};
  for (const auto& [given, name] : unused)
    if (given) return std::string(name) + " does not go with --tutorial (--seed, --content, --sync-test, --max-ticks and --trace do)";
  return {};
}

// The progress line on a terminal: rewritten in place, cleared at the end.
class Progress {
 public:
  Progress(std::FILE* err, bool wanted) : err_(err), on_(wanted && isatty(fileno(err)) != 0) {}
  ~Progress() { Clear(); }
  bool On() const { return on_; }
  // At most ten times a second.
  void Show(const std::string& text) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    // The limit counts only while a line is on screen: the first Show, and the first after a
    // Clear, draws at once. A text that comes 40 ms after the last one is dropped, not queued.
    if (shown_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    // Return to column one and erase to the end of the line, so a shorter text leaves no tail of a
    // longer one.
    std::fprintf(err_, "\r\033[K%s", text.c_str());
    std::fflush(err_);
    shown_ = true;
  }
  void Clear() {
    if (!shown_) return;
    std::fprintf(err_, "\r\033[K");
    std::fflush(err_);
    shown_ = false;
  }

 private:
  std::FILE* err_;
  bool on_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_;
};

// Builds the line from what the frame holds so far: without a Game it is only the tick, without
// Goals the score is left out, and a state with no listed name adds nothing.
std::string MatchProgress(const sim::Frame& f, const MatchLog& log) {
  std::string text = "tick " + std::to_string(f.Tick());
  const sim::EntityRef e = f.SingletonEntity<ts::Game>();
  if (const ts::Game* game = e.IsValid() ? f.TryGet<ts::Game>(e) : nullptr) {
    for (const sim::EnumName& n : ts::EnumNames(game->state))
      if (n.value == static_cast<int32_t>(game->state)) text += "  " + std::string(n.name);
    text += "  " + log.Clock(game->gameTime);
    const sim::EntityRef g = f.SingletonEntity<ts::Goals>();
    if (const ts::Goals* goals = g.IsValid() ? f.TryGet<ts::Goals>(g) : nullptr)
      text += "  " + std::to_string(goals->scores[0]) + "-" + std::to_string(goals->scores[1]);
  }
  return text;
}

}  // namespace

int RunMatchCommand(const MatchOptions& options, std::FILE* out, std::FILE* err, const MatchServices& services) {
  if (std::string problem = CheckOptions(options, services); !problem.empty()) return BadInput(err, problem);
  if (options.tutorial) return RunTutorialCommand(options, out, err);

  std::optional<InputScript> script;
  if (!options.script.empty()) {
    std::string problem;
    script = InputScript::Load(options.script, problem);
    if (!script) return BadInput(err, problem);
  }
  const Humans humans(options.seed, options.humans, std::move(script), options.privateMatch);
  if (options.privateMatch && humans.Host() < 0)
    return BadInput(err, "a private match waits for its host: give it --humans 1 or more, or a script");

  std::string problem;
  const std::string folder = options.content.empty() ? DefaultContentFolder() : options.content;
  // The bare runner has no hosted tuning, so the variable means nothing to it.
  std::string tuningFile = options.remoteConfig;
  if (tuningFile.empty() && services.applyTimings) {
    if (const char* env = std::getenv("TURFSTORM_REMOTE_CONFIG"); env != nullptr) tuningFile = env;
  }
  BeforeFreeze tune;
  if (!tuningFile.empty()) {
    tune = [&](sim::AssetDB& assets, std::string& error) {
      return services.applyTimings(tuningFile, options.mode, assets, error);
    };
  }
  std::unique_ptr<PreparedMatch> match =
      PrepareMatch(folder, options.mode, options.seed, options.privateMatch, problem, tune);
  if (!match) return BadInput(err, problem);
  if (!options.extras.empty() && !ApplyExtras(*match, options.extras, problem)) return BadInput(err, problem);
  // Looked up after PrepareMatch has run `tune`, so the log below gets the match duration with the
  // tuning applied.
  const auto* mode = match->assets.FindAsset<ts::FootballGameMode>(match->setup.config.gameMode);

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, &std::fclose);
  if (!options.trace.empty()) {
    // Mode "w" empties an existing file, so this waits until the script, the content and the
    // extras have been accepted.
    trace.reset(std::fopen(options.trace.c_str(), "w"));
    if (!trace) return BadInput(err, "can not write the trace file " + options.trace);
  }

  MatchLog log(mode->matchDuration);
  std::vector<std::string> eventLines;
  Progress progress(err, options.progress);
  std::function<void(const std::string&)> onLine;
  // With --json the event lines are kept for the report, so that `out` stays one document. In text
  // mode they are printed as they come, after the progress line is wiped, since both may share a
  // terminal.
  if (options.events && options.json) onLine = [&](const std::string& line) { eventLines.push_back(line); };
  if (options.events && !options.json)
    onLine = [&](const std::string& line) {
      progress.Clear();
      std::fprintf(out, "%s\n", line.c_str());
    };

  LocalOptions local;
  local.eventLine = onLine;
  local.syncTest = options.syncTest;
  // 0 means no limit was asked for; the default cap then stops a match that would never end.
  local.maxTicks = options.maxTicks > 0 ? options.maxTicks : kDefaultMaxTicks;
  local.trace = trace.get();
  local.checksums = options.predict;
  if (progress.On()) {
    local.progressTicks = 256;
    local.progress = [&](const sim::Frame& f) { progress.Show(MatchProgress(f, log)); };
  }
  std::optional<ProfileGrant> grant;
  if (options.progression) {
    // Finds the lowest human slot from 0 to 7. The test for 8 comes before the shift and keeps the
    // mask within eight bits: slot 2 gives 1 << 2 = 4.
    int32_t first = 0;
    while (first < 8 && !humans.IsHuman(first)) ++first;
    if (first == 8) return BadInput(err, "--progress follows the first scripted human: give it --humans 1 or more");
    local.localSlots = static_cast<uint8_t>(1u << first);
    // Takes `tuningFile`, not options.remoteConfig, so a file named by the environment variable
    // counts here too.
    grant = services.grantProfile(*match, options, tuningFile, local, problem);
    if (!grant) return BadInput(err, problem);
  }
  LocalRun run = RunLocal(*match, humans, local, log);
  progress.Clear();
  int status = 0;
  // fclose writes out what is still buffered, so its result counts as well. release() gives up
  // ownership first, or the deleter would close the file a second time; if ferror already reports
  // a failure, release() is not reached and the deleter does the closing.
  if (trace && (std::ferror(trace.get()) != 0 || std::fclose(trace.release()) != 0)) {
    std::fprintf(err, "turfstorm match: the trace file %s could not be written in full\n",
                 EscapedLine(options.trace).c_str());
    status = 1;
  }
  if (!run.error.empty()) {
    std::fprintf(err, "turfstorm match: the simulation stopped: %s\n", run.error.c_str());
    status = 1;
  } else if (!run.finished && options.maxTicks == 0) {
    // --max-ticks asks for a stop; without it a match is expected to end.
    std::fprintf(err, "turfstorm match: the match reached the tick cap (%d ticks, 30 minutes of play) unfinished\n",
                 kDefaultMaxTicks);
    status = 1;
  }

  std::optional<PredictRun> predicted;
  // The devices are compared with the local run, so nothing is predicted once `status` is 1, even
  // if only the trace failed.
  if (options.predict && status == 0) {
    PredictOptions p;
    p.seed = options.seed;
    if (progress.On())
      p.progress = [&](int32_t verified) {
        progress.Show("predicting: tick " + std::to_string(verified) + " of " + std::to_string(run.ticks));
      };
    predicted = options.throughRelay ? services.throughRelay(*match, humans, run, p) : RunPredictive(*match, humans, run, p);
    progress.Clear();
    if (!predicted->error.empty()) {
      std::fprintf(err, "turfstorm match: the predictive run failed: %s\n", predicted->error.c_str());
      status = 1;
    } else if (predicted->mismatchTick != 0) {
      std::fprintf(err, "turfstorm match: device %d verified another frame than the local run at tick %d\n",
                   predicted->mismatchDevice, predicted->mismatchTick);
      status = 1;
    }
  }

  // In text mode with --events the list is passed but empty, as its lines have already gone to
  // `out`.
  const RunReport report{options, humans, match->assets.Digest(), run, predicted ? &*predicted : nullptr, log,
                         options.events ? &eventLines : nullptr};
  const std::string summary = options.json ? SummaryJson(report) : SummaryText(report);
  std::fputs(summary.c_str(), out);
  if (grant && !options.json) std::fputs(grant->summary().c_str(), out);
  // A failed save is reported under --json too, and makes the exit status 1 even when the match
  // itself went through.
  if (const std::string saveProblem = grant ? grant->saveProblem() : ""; !saveProblem.empty()) {
    std::fprintf(err, "turfstorm match: %s\n", saveProblem.c_str());
    status = 1;
  }
  return status;
}

}  // namespace runner
