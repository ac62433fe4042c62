// `turfstorm match` as a program: what it prints and the exit status, for
// good runs and for every kind of bad input.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/test_support.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MatchCommand : public ::testing::Test {
 protected:
  MatchCommand() : dir_(fs::temp_directory_path() / ("turfstorm_match_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~MatchCommand() override { fs::remove_all(dir_); }

  Ran Match(const std::string& args) { return Run(std::string(TURFSTORM_BINARY) + " match", args); }
  // The bare runner turfstorm-match, as the libc++ and ARM64 builds make it.
  Ran Bare(const std::string& args) { return Run(TURFSTORM_MATCH_BINARY, args); }
  Ran Run(const std::string& program, const std::string& args) {
    const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
    const std::string command = program + " " + args + " >" + out.string() + " 2>" + err.string();
    Ran r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
  }
  fs::path File(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p;
  }
  // A copy of the authored content with one file's text replaced.
  fs::path BrokenContent(const std::string& file, const std::string& text) {
    const fs::path content = dir_ / "content";
    const fs::path source = fs::path(TURFSTORM_SOURCE_DIR) / "content";
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
      const fs::path relative = entry.path().lexically_relative(source);
      if (*relative.begin() == "client") continue;
      if (entry.is_directory()) fs::create_directories(content / relative);
      else fs::copy_file(entry.path(), content / relative);
    }
    std::ofstream(content / file) << text;
    return content;
  }

  fs::path dir_;
};

TEST_F(MatchCommand, SameSeedSameTraceAndASummaryThatAgreesWithIt) {
  const fs::path a = dir_ / "a.txt", b = dir_ / "b.txt";
  const Ran first = Match("--seed 7 --humans 6 --max-ticks 400 --json --trace " + a.string());
  const Ran second = Match("--seed 7 --humans 6 --max-ticks 400 --json --trace " + b.string());
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(first.err, "") << "no progress line off a terminal";
  const std::string trace = Slurp(a);
  EXPECT_EQ(trace, Slurp(b));

  const nlohmann::json j = nlohmann::json::parse(first.out);
  EXPECT_EQ(j["seed"], 7);
  EXPECT_EQ(j["ticks"], 400);
  EXPECT_EQ(j["humans"].size(), 6u);
  const std::string last = trace.substr(trace.rfind('\n', trace.size() - 2) + 1);
  EXPECT_EQ(last, "400 " + j["checksum"].get<std::string>() + "\n");
  EXPECT_EQ(j["digest"].get<std::string>().size(), 16u);

  const Ran other = Match("--seed 8 --humans 6 --max-ticks 400 --json");
  ASSERT_EQ(other.status, 0) << other.err;
  EXPECT_NE(nlohmann::json::parse(other.out)["checksum"], j["checksum"]);
}

TEST_F(MatchCommand, TextSummaryWithSyncTestPredictionAndEvents) {
  const Ran r = Match("--seed 3 --humans 2 --max-ticks 300 --sync-test 4 --predict --events");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Turfstorm match, seed 3: public match, 2 humans, modes/football"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Sync test: every tick re-simulated 4 ticks back, checksums equal."), std::string::npos);
  EXPECT_NE(r.out.find("Their verified frames equal the local run's at every tick (1 to 300)."), std::string::npos);
  EXPECT_NE(r.out.find("final checksum "), std::string::npos);
  EXPECT_NE(r.out.find(" ticks per second, "), std::string::npos);
}

// Without --humans the bots play on their own; the summary counts their play,
// in the text as in the JSON, and the counts agree with the event log.
TEST_F(MatchCommand, BotsOnlyMatchCountsThePlay) {
  const Ran text = Match("--seed 1 --mode modes/test");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Turfstorm match, seed 1: public match, 0 humans, modes/test"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Full time: Red "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\nPlay: "), std::string::npos) << text.out;

  const Ran json = Match("--seed 1 --mode modes/test --json --events");
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["humans"].size(), 0u);
  const auto count = [&](const std::string& prefix) {
    int n = 0;
    for (const auto& line : j["events"]) n += line.get<std::string>().find(prefix) != std::string::npos ? 1 : 0;
    return n;
  };
  const nlohmann::json& c = j["counts"];
  EXPECT_EQ(c["goals"], count(" EventOnGoal("));
  EXPECT_EQ(c["goals"], j["score"][0].get<int>() + j["score"][1].get<int>());
  EXPECT_EQ(c["tackles"], count(" EventCharacterDidTackle("));
  EXPECT_EQ(c["emotes"], count(" EventShowEmote("));
  EXPECT_EQ(c["dodges"], count("newState=Dodging)"));
  EXPECT_GE(c["passes"].get<int>(), 1);
  EXPECT_LE(c["passesReceived"].get<int>(), c["passes"].get<int>());
  EXPECT_EQ(c["shots"].get<int>() + c["passes"].get<int>(), count(" EventCharacterDidKick("));
  int charged = 0;
  for (const auto& n : c["shotCharge"]) charged += n.get<int>();
  EXPECT_EQ(charged, c["shots"].get<int>());
  EXPECT_EQ(c["perfectKicks"], count("perfectKick=true"));
  EXPECT_NE(text.out.find("Play: " + std::to_string(c["goals"].get<int>()) + " goal"), std::string::npos);

  // Each bot names its personality, and the players' counts add up to the match's.
  nlohmann::json sums = nlohmann::json::object();
  for (const auto& p : j["players"]) {
    EXPECT_TRUE(p["personality"].is_string()) << p.dump();
    for (const auto& [key, value] : p["play"].items())
      if (value.is_number()) sums[key] = sums.value(key, 0) + value.get<int>();
  }
  for (const char* key : {"shots", "passes", "passesReceived", "tackles", "steals", "dodges", "emotes"})
    EXPECT_EQ(sums[key], c[key]) << key;
}

TEST_F(MatchCommand, RemoteTimingsChangeTheMatchTheDigestCovers) {
  auto digest = [&](const std::string& args) {
    const Ran r = Match("--max-ticks 60 --json " + args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? nlohmann::json::parse(r.out)["digest"].get<std::string>() : std::string();
  };
  const std::string authored = digest("");
  const fs::path shorter = File("shorter.json", R"({"match_duration": "120", "remote_config_version": "3"})");
  const fs::path outOfRange = File("range.json", R"({"match_duration": "100000"})");
  EXPECT_NE(digest("--remote-config " + shorter.string()), authored);
  // A hosted value outside its range takes the default: the match is the authored one.
  EXPECT_EQ(digest("--remote-config " + outOfRange.string()), authored);

  // A key the file leaves out keeps the match's own content's value, not
  // the source tree's: an empty file changes nothing on other content.
  const fs::path longer = BrokenContent("modes/football.json", R"({"$type": "FootballGameMode", "matchDuration": 200})");
  const fs::path empty = File("empty.json", "{}");
  const std::string own = digest("--content " + longer.string());
  EXPECT_EQ(digest("--content " + longer.string() + " --remote-config " + empty.string()), own);
  EXPECT_NE(digest("--content " + longer.string() + " --remote-config " + shorter.string()), own);
}

// The match-event options place their holder: the first round start
// raises the events' deactivations, then activates both kinds.
TEST_F(MatchCommand, AMatchEventDeveloperMatchRunsItsEvents) {
  const Ran r = Match("--extras extras/options_events --seed 1 --max-ticks 1300 --events --quiet");
  ASSERT_EQ(r.status, 0) << r.err;
  size_t activated = 0;
  for (size_t at = r.out.find("EventOnMatchEventActivated"); at != std::string::npos;
       at = r.out.find("EventOnMatchEventActivated", at + 1))
    ++activated;
  EXPECT_GE(activated, 2u) << r.out.substr(0, 2000);
  EXPECT_NE(r.out.find("EventOnMatchEventDeactivated"), std::string::npos);
}

TEST_F(MatchCommand, ABadInputIsOneLineAndStatusTwo) {
  const fs::path badScript = File("bad.txt", "1 0 move 1 0\n2 0 fly\n");
  // Quoted bytes come escaped: no terminal sequence, no line cut at the NUL.
  const fs::path hostileScript = File("hostile.txt", std::string("1 0 fl\0y\x1b[2J\x9b\n", 14));
  fs::create_directories(dir_ / "folder.txt");
  const fs::path badContent = BrokenContent("modes/football.json", R"({"$type": "FootballGameMode", "winScore": "ten"})");
  struct Case {
    std::string args;
    std::string says;
  };
  for (const Case& c : {
           Case{"--bogus", "--bogus"},
           Case{"--humans 7", "--humans"},
           Case{"--humans two", "--humans"},
           Case{"--seed -1", "--seed must be 0 to 2147383646"},
           Case{"--sync-test 33", "--sync-test must be 0 to 32"},
           Case{"--max-ticks -5", "--max-ticks"},
           Case{"--script " + (dir_ / "missing.txt").string(), "can not read the input script"},
           Case{"--script " + badScript.string(), "line 2: unknown word 'fly'"},
           Case{"--content " + (dir_ / "nowhere").string(), "no content folder"},
           Case{"--content " + badContent.string(), "invalid content: modes/football.json: winScore"},
           Case{"--mode modes/none", "game mode 'modes/none'"},
           Case{"--extras extras/none", "the content has no ExtrasOptions at extras/none"},
           Case{"--private --humans 0", "a private match waits for its host"},
           Case{"--trace " + (dir_ / "no/such/dir/t.txt").string(), "can not write the trace file"},
           Case{"--remote-config " + (dir_ / "missing.json").string(), "remote config: "},
           Case{"--remote-config " + File("torn.json", "{\"match_duration\": ").string(), "remote config: "},
           Case{"--remote-config " + File("deep.json", std::string(100000, '[') + std::string(100000, ']')).string(),
                "remote config: " + (dir_ / "deep.json").string() + ": JSON nested deeper than 64 levels"},
           Case{"--script " + hostileScript.string(), "line 1: unknown word 'fl\\x00y\\x1b[2J\\x9b'"},
           Case{"--script " + (dir_ / "folder.txt").string(), "folder.txt is a folder, not a file"},
           Case{"--tutorial --seed -1", "--seed must be 0 to"},
           Case{"--tutorial --humans 99", "--humans must be 0 to 6"},
           Case{"--tutorial --mode modes/none", "--mode does not go with --tutorial"},
           Case{"--tutorial --extras extras/none", "--extras does not go with --tutorial"},
           Case{"--tutorial --trace " + (dir_ / "no/such/dir/t.txt").string(), "can not write the trace file"},
       }) {
    SCOPED_TRACE(c.args);
    const Ran r = Match(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
  }
}

// The bare runner plays the very match the program does, and refuses what
// needs the engine's libraries rather than playing without it.
TEST_F(MatchCommand, TheBareRunnerPlaysTheSameMatchAndRefusesTuningAndProgress) {
  const std::string args = "--seed 7 --humans 6 --max-ticks 600 --quiet --json";
  const Ran full = Match(args), bare = Bare(args);
  ASSERT_EQ(full.status, 0) << full.err;
  ASSERT_EQ(bare.status, 0) << bare.err;
  const auto a = nlohmann::json::parse(full.out), b = nlohmann::json::parse(bare.out);
  EXPECT_EQ(a["checksum"], b["checksum"]);
  EXPECT_EQ(a["digest"], b["digest"]);
  const fs::path tuning = File("tuning.json", R"({"match_duration": "120"})");
  for (const std::string& refused : {std::string("--progress --humans 1"), "--remote-config " + tuning.string()}) {
    SCOPED_TRACE(refused);
    const Ran r = Bare(refused);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("needs the full turfstorm program"), std::string::npos) << r.err;
  }
  // The variable names the hosted tuning of a device; the bare runner has none to apply.
  const Ran env = Run("TURFSTORM_REMOTE_CONFIG=" + tuning.string() + " " + TURFSTORM_MATCH_BINARY, args);
  EXPECT_EQ(nlohmann::json::parse(env.out)["digest"], a["digest"]);
}

// The tutorial writes its trace as a match does: one line per tick.
TEST_F(MatchCommand, TheTutorialHonoursTrace) {
  const fs::path trace = dir_ / "tutorial.txt";
  const Ran r = Match("--tutorial --max-ticks 200 --trace " + trace.string());
  EXPECT_EQ(r.status, 1) << "not completed in 200 ticks";
  const std::string text = Slurp(trace);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 200);
  const std::string checksum = r.out.substr(r.out.rfind("checksum ") + 9, 16);
  EXPECT_NE(text.find("\n200 " + checksum + "\n"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// The first scripted human is this device's player; its match goes into the
// saved profile of the data folder, written once, and `profile show` reads it.
TEST_F(MatchCommand, ProgressSavesTheFirstHumansMatchOnce) {
  engine::testing::ScopedDataDir data;  // the runs below inherit it
  const Ran r = Match("--humans 2 --progress --quiet --mode modes/short --max-ticks 3000");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("progression (slot of the first human):\n  experience +"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  profile saved 1 time\n"), std::string::npos) << r.out;
  const std::string show = std::string(TURFSTORM_BINARY) + " profile show >" + (dir_ / "show.txt").string() + " 2>/dev/null";
  ASSERT_EQ(std::system(show.c_str()), 0);
  EXPECT_EQ(Slurp(dir_ / "show.txt").rfind("profile:\n{\"version\":\"0\",", 0), 0u) << Slurp(dir_ / "show.txt");
  EXPECT_EQ(Match("--humans 0 --progress --quiet").status, 2);
}

// Another process holding the profile store for the whole run: the save
// fails, the run says so and exits 1, and nothing counts as saved.
TEST_F(MatchCommand, ProgressWithTheStoreHeldSaysTheSaveFailedAndExitsOne) {
  engine::testing::ScopedDataDir data;
  ASSERT_EQ(Match("--humans 1 --progress --quiet --mode modes/short --max-ticks 600").status, 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((fs::path(std::getenv("TURFSTORM_DATA_DIR")) / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const Ran r = Match("--humans 1 --progress --quiet --mode modes/short --max-ticks 600");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("  profile saved 0 times, 1 save failed: the grant was not written\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("turfstorm match: the profile could not be saved in "), std::string::npos) << r.err;

  // A data folder that can not be made: the same.
  const std::string file = File("plain-file", "x").string();
  setenv("TURFSTORM_DATA_DIR", (file + "/data").c_str(), 1);
  const Ran nowhere = Match("--humans 1 --progress --quiet --mode modes/short --max-ticks 600");
  EXPECT_EQ(nowhere.status, 1) << nowhere.err;
  EXPECT_NE(nowhere.out.find("  profile saved 0 times, 1 save failed"), std::string::npos) << nowhere.out;
}

// The progression reads the hosted tuning of the run: a rating base of 0
// leaves only the smallest change a match makes. In seed 2 the human's side
// wins (a loss from a rating of 0 would stay at 0 whatever the base).
TEST_F(MatchCommand, ProgressGrantsWithTheHostedTuning) {
  engine::testing::ScopedDataDir data;
  const fs::path flat = File("flat.json", R"({"rating_base": "0"})");
  const Ran r = Match("--seed 2 --humans 1 --progress --quiet --remote-config " + flat.string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.find("  rating +1, now 1 ") != std::string::npos ||
              r.out.find("  rating -1, now 0 ") != std::string::npos)
      << r.out;
}

// Content that loads but could never make a match is refused before the
// match starts, naming the file and the field; a match that never ends stops
// at the tick cap and says so.
TEST_F(MatchCommand, ContentThatCannotMakeAMatchIsRefusedAtLoad) {
  const fs::path source = fs::path(TURFSTORM_SOURCE_DIR) / "content";
  int copies = 0;
  // A copy of the authored content with `from` replaced by `to` in one file.
  auto edited = [&](const std::string& file, const std::string& from, const std::string& to) {
    const fs::path content = dir_ / ("content-" + std::to_string(copies++));
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
      const fs::path relative = entry.path().lexically_relative(source);
      if (*relative.begin() == "client") continue;
      if (entry.is_directory()) fs::create_directories(content / relative);
      else fs::copy_file(entry.path(), content / relative);
    }
    std::string text = Slurp(content / file);
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << file << ": " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    std::ofstream(content / file) << text;
    return content;
  };
  std::string crowd;
  for (int i = 0; i < 40; ++i) crowd += R"({"name": "marker", "components": {"Transform2D": {"position": [0, 0]}}}, )";
  struct Case {
    const char* file;
    std::string from, to;
    const char* says;
  };
  const Case cases[] = {
      {"characters/default.json", R"("Radius": 0.5)", R"("Radius": 0)", "characters/default.json: Radius"},
      {"characters/default.json", R"("Radius": 0.5)", R"("Radius": -1)", "characters/default.json: Radius"},
      {"ball/ball.json", R"("Gravity": -20)", R"("Gravity": 0)", "ball/ball.json: Gravity"},
      {"ball/ball.json", R"("Gravity": -20)", R"("Gravity": 4)", "ball/ball.json: Gravity"},
      {"modes/football.json", R"("matchDuration": 300)", R"("matchDuration": -300)", "modes/football.json: matchDuration"},
      {"modes/football.json", R"("winScore": 10)", R"("winScore": -1)", "modes/football.json: winScore"},
      {"modes/football.json", R"("lateJoinDelay": 3)", R"("lateJoinDelay": -5)", "modes/football.json: lateJoinDelay"},
      {"characters/default.json", R"("RushCurve": [[0, 0, 0, 2], [1, 1, 0, 0]])",
       R"("RushCurve": [[0, 0, 0, 2], [0, 1, 0, 0]])", "characters/default.json: RushCurve[1]"},
      {"maps/pitch.json", R"("entities": [)", R"("entities": [)" + crowd, "maps/pitch.json: entities"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to.substr(0, 60));
    const Ran r = Match("--content " + edited(c.file, c.from, c.to).string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }

  // No clock and no winning score: allowed (the tutorial's mode), but a
  // match of it never ends.
  const fs::path endless = edited("modes/test.json", R"("matchDuration": 120,
  "winScore": 10)", R"("matchDuration": 0,
  "winScore": 0)");
  const Ran capped = Match("--quiet --mode modes/test --content " + endless.string());
  EXPECT_EQ(capped.status, 1);
  EXPECT_NE(capped.err.find("reached the tick cap (108000 ticks"), std::string::npos) << capped.err;
  EXPECT_EQ(Match("--quiet --mode modes/test --max-ticks 600 --content " + endless.string()).status, 0);
}

}  // namespace
