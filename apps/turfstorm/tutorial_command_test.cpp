// `turfstorm match --tutorial`: the tutorial's events in order, the status.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "apps/turfstorm/tutorial_command.h"

namespace runner {
namespace {

// The status starts at -1, which the command does not return, so a run that never happened can't
// pass for a result.
struct Ran {
  int status = -1;
  std::vector<std::string> lines;
  std::string err;
};

// Rewinds first because the command leaves the position at the end of its output. It also closes
// the file, so each handle can be read only once.
std::string Read(std::FILE* f) {
  std::string text;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  std::fclose(f);
  return text;
}

Ran Tutorial(const MatchOptions& options) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Ran ran;
  ran.status = RunTutorialCommand(options, out, err);
  std::istringstream text(Read(out));
  for (std::string line; std::getline(text, line);) ran.lines.push_back(line);
  ran.err = Read(err);
  return ran;
}

TEST(TutorialCommand, PrintsTheTutorialsEventsInOrderToItsEnd) {
  MatchOptions options;
  options.tutorial = true;
  options.syncTest = 2;
  const Ran ran = Tutorial(options);
  ASSERT_EQ(ran.status, 0) << ran.err;
  ASSERT_GE(ran.lines.size(), 4u);
  EXPECT_NE(ran.lines[0].find(" StepStarted DialogueOnly 0/1 \"Welcome"), std::string::npos) << ran.lines[0];
  EXPECT_NE(ran.lines[1].find(" TrainingStarted"), std::string::npos) << ran.lines[1];
  const size_t n = ran.lines.size();
  EXPECT_NE(ran.lines[n - 3].find(" HideUI show KickJoystick"), std::string::npos);
  EXPECT_NE(ran.lines[n - 2].find(" TrainingCompleted"), std::string::npos);
  // rfind with position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(ran.lines[n - 1].rfind("tutorial completed after ", 0), 0u) << ran.lines[n - 1];
}

TEST(TutorialCommand, AnUnfinishedTutorialOrMissingContentFails) {
  MatchOptions options;
  options.tutorial = true;
  options.maxTicks = 100;
  const Ran cut = Tutorial(options);
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.lines.back().rfind("tutorial NOT completed after 100 ticks", 0), 0u) << cut.lines.back();

  // The same options are used again, but the folder is checked before anything is played, so the
  // limit of 100 ticks plays no part here.
  options.content = "/nonexistent/content";
  const Ran missing = Tutorial(options);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no content folder"), std::string::npos);
}

}  // namespace
}  // namespace runner
