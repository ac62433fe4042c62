// The golden checksums: the frame checksum of the default bots match (seed 1,
// six bots, the football mode) and of the tutorial at fixed ticks and at the
// end. Every build must reproduce them, so a change that alters every match
// alike (the rules, a system's order, the content, a bot's tuning) fails here
// even when all builds still agree with each other.
//
// When such a change is meant, update the values below in the same commit
// and say why in its message: run
//   build/release/apps/turfstorm/turfstorm match --quiet --trace bots.txt
//   build/release/apps/turfstorm/turfstorm match --tutorial --quiet --trace tutorial.txt
// and copy lines 1000 and 10000 and the last line of each ("tick checksum").
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Golden {
  const char* name;
  const char* args;  // of `turfstorm match`
  int32_t lastTick;
  std::map<int32_t, std::string> checksums;  // by tick, the last tick's among them
};

const Golden kGolden[] = {
    {"bots match", "", 20332,
     {{1000, "d1b4c2715fef1a90"}, {10000, "890732b9b282ed0f"}, {20332, "776f5b9acaf675ac"}}},
    // The tutorial is over before tick 10,000.
    {"tutorial", "--tutorial", 2622, {{1000, "00ba22ede03bacb8"}, {2622, "ecf38cb69b6a1c4c"}}},
};

TEST(GoldenChecksums, TheDefaultBotsMatchAndTheTutorialKeepTheirChecksums) {
  const fs::path trace = fs::temp_directory_path() / ("turfstorm_golden_" + std::to_string(::getpid()) + ".txt");
  for (const Golden& g : kGolden) {
    SCOPED_TRACE(g.name);
    const std::string command = std::string(TURFSTORM_BINARY) + " match " + g.args + " --quiet --trace " +
                                trace.string() + " >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    std::map<int32_t, std::string> found;
    int32_t last = 0;
    std::ifstream in(trace);
    for (std::string checksum; in >> last >> checksum;)
      if (g.checksums.count(last) != 0) found[last] = checksum;
    EXPECT_EQ(last, g.lastTick);
    EXPECT_EQ(found, g.checksums);
  }
  fs::remove(trace);
}

}  // namespace
