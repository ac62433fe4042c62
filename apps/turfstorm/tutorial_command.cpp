/*
 * Loads and freezes a content folder, builds a tutorial match from it and lets a scripted learner
 * play it in a local session, printing the events it listens for as lines. The set-up has a fixed
 * order: assets, tutorial settings, map colliders, session, listeners, and only then the first
 * tick. In the loop the learner reads the verified frame and answers with input and commands, and
 * the completion event ends the loop through a shared flag.
 */
#include "apps/turfstorm/tutorial_command.h"

#include <cinttypes>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/turfstorm/error_line.h"
#include "apps/turfstorm/match_content.h"
#include "platform/content/content_loader.h"
#include "platform/sim/session/local_session.h"
#include "simulation/session/asset_types.h"
#include "simulation/bots/asset_types.h"
#include "simulation/map/enum_names.h"
#include "simulation/events/events.h"
#include "simulation/extras/extras_setup.h"
#include "simulation/map/map.h"
#include "simulation/session/match_session.h"
#include "simulation/training/tutorial_learner.h"
#include "simulation/training/tutorial_settings.h"

namespace runner {
namespace {

// The learner's device joins the match here, as the scripted humans do.
constexpr int32_t kJoinTick = 3;
// Without --max-ticks the tutorial gets ten minutes.
constexpr int32_t kDefaultTutorialTicks = 10 * 60 * 60;

// A value without an entry in the enum's name table comes out as its number, so the event line is
// still printed.
std::string GoalName(ts::ETrainingGoals goal) {
  for (const sim::EnumName& n : ts::EnumNames(goal))
    if (n.value == static_cast<int32_t>(goal)) return std::string(n.name);
  return std::to_string(static_cast<int32_t>(goal));
}

std::string StepText(const ts::TrainingStep& s) {
  return GoalName(s.trainingGoal) + " " + std::to_string(s.currentSubStep) + "/" + std::to_string(s.nbSubsteps) +
         " \"" + std::string(s.trainingGoalText.View()) + "\"";
}

// The array is indexed by the enum's value, so its order must follow EUIToHide. The cast to size_t
// turns a negative value into a huge index, so the one comparison sends it, like 4 and above, to
// the numeric form.
std::string UIName(ts::EUIToHide element) {
  constexpr const char* kNames[] = {"MoveJoystick", "KickJoystick", "TackleButton", "EmoteJoystick"};
  const auto i = static_cast<size_t>(element);
  return i < 4 ? kNames[i] : std::to_string(static_cast<int32_t>(element));
}

}  // namespace

int RunTutorialCommand(const MatchOptions& options, std::FILE* out, std::FILE* err) {
  const std::string folder = options.content.empty() ? DefaultContentFolder() : options.content;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return BadInput(err, "no content folder at " + folder);
  // Stays null without --trace, and a null pointer is never passed to fclose. Once open, the file
  // is closed on every early return below.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, &std::fclose);
  if (!options.trace.empty()) {
    trace.reset(std::fopen(options.trace.c_str(), "w"));
    if (!trace) return BadInput(err, "can not write the trace file " + options.trace);
  }
  sim::AssetDB assets;
  sim::AssetRegistry types;
  ts::RegisterAssetTypes(types);
  ts::bot_nodes::RegisterAssetTypes(types);
  ts::RegisterExtrasAssets(types);
  auto errors = content::LoadContent(folder, types, assets);
  // Freezing is tried only when loading gave no errors; in both cases just the first error is
  // reported.
  if (errors.empty()) errors = assets.Freeze();
  if (!errors.empty()) {
    return BadInput(err, "invalid content: " + errors.front().Text());
  }
  ts::MatchSetup setup;
  setup.assets = &assets;
  setup.config.Seed = options.seed;
  setup.config.onFireScoreMultiplier = sim::fp::One;
  ts::ApplyTutorialSettings(setup.config);
  // Looked up through the config's Map, so this has to come after ApplyTutorialSettings.
  const auto* map = assets.FindAsset<ts::Map>(setup.config.Map);
  if (map == nullptr) {
    return BadInput(err, "the content has no tutorial (no Map at tutorial/pitch)");
  }
  setup.mapColliders = map->StaticColliders();

  sim::SessionSetup s;
  try {
    s = ts::MakeSessionSetup(setup);
  } catch (const std::invalid_argument& e) {
    return BadInput(err, e.what());
  }
  s.syncTestTicks = options.syncTest;
  s.checksumInterval = 1;
  uint64_t checksum = 0;
  // The callback holds references to checksum and trace, so both must be declared before the
  // session that keeps it. The last value stored is the one the closing line prints.
  s.onVerifiedChecksum = [&checksum, &trace](int32_t tick, uint64_t c) {
    checksum = c;
    if (trace) std::fprintf(trace.get(), "%d %016" PRIx64 "\n", tick, c);
  };
  sim::LocalSession session(std::move(s));

  bool completed = false;
  auto line = [&](int32_t tick, const std::string& text) { std::fprintf(out, "%d %s\n", tick, text.c_str()); };
  sim::EventDispatcher& d = session.Events();
  d.Listen<ts::EventTrainingStarted>([&](const ts::EventTrainingStarted& e) { line(e.tick, "TrainingStarted"); });
  d.Listen<ts::EventStepStarted>([&](const ts::EventStepStarted& e) { line(e.tick, "StepStarted " + StepText(e.trainingStep)); });
  d.Listen<ts::EventSubstepCompleted>(
      [&](const ts::EventSubstepCompleted& e) { line(e.tick, "SubstepCompleted " + StepText(e.trainingStep)); });
  d.Listen<ts::EventStepCompleted>(
      [&](const ts::EventStepCompleted& e) { line(e.tick, "StepCompleted " + StepText(e.trainingStep)); });
  d.Listen<ts::EventHideUI>([&](const ts::EventHideUI& e) {
    line(e.tick, std::string(e.hide ? "HideUI hide " : "HideUI show ") + UIName(e.elementToHide));
  });
  d.Listen<ts::EventOnWaypointTriggered>([&](const ts::EventOnWaypointTriggered& e) {
    line(e.tick, "OnWaypointTriggered e" + std::to_string(e.waypointEntity.index));
  });
  d.Listen<ts::EventTrainingCompleted>([&](const ts::EventTrainingCompleted& e) {
    line(e.tick, "TrainingCompleted");
    completed = true;
  });

  ts::TutorialLearner learner(0);
  session.SetConnected(learner.Slot(), true);
  const int32_t maxTicks = options.maxTicks > 0 ? options.maxTicks : kDefaultTutorialTicks;
  for (int32_t tick = 1; tick <= maxTicks && !completed; ++tick) {
    // The learner decides from the state before this tick, and its input, record and commands must
    // be handed over before Tick() runs.
    const ts::LearnerMove move = learner.Next(session.Verified());
    uint8_t wire[ts::Input::kWireBytes] = {};
    ts::EncodeInputWire(move.input, wire);
    session.SetInput(learner.Slot(), wire);
    // Sent once, on the third pass; a limit of 1 or 2 ticks ends the run before the learner's
    // record is set.
    if (tick == kJoinTick) session.SetPlayerRecord(learner.Slot(), learner.Record());
    if (move.exhaustedDialogue) session.SendCommand(learner.Slot(), ts::CommandExhaustedDialogue{});
    if (move.emote) session.SendCommand(learner.Slot(), *move.emote);
    if (!session.Tick()) {
      std::fprintf(err, "turfstorm match: the simulation stopped: %s\n", sim::Describe(session.Error()).c_str());
      return 1;
    }
  }
  // Buffered lines may fail only when the file is closed, so the result of fclose counts too.
  // release() gives up ownership first, which prevents a second close; if ferror already reports a
  // failure, fclose is skipped here and the pointer closes the file on return.
  if (trace && (std::ferror(trace.get()) != 0 || std::fclose(trace.release()) != 0)) {
    std::fprintf(err, "turfstorm match: the trace file %s could not be written in full\n",
                 EscapedLine(options.trace).c_str());
    return 1;
  }
  const int32_t ticks = session.VerifiedTick();
  // Seconds at 60 ticks each, with the hundredths cut off, not rounded: 100 ticks give 100 / 60 =
  // 1 and 40 * 100 / 60 = 66, printed as 1.66 s.
  std::fprintf(out, "tutorial %s after %d ticks (%d.%02d s), checksum %016" PRIx64 "\n",
               completed ? "completed" : "NOT completed", ticks, ticks / 60, ticks % 60 * 100 / 60, checksum);
  return completed ? 0 : 1;
}

}  // namespace runner
