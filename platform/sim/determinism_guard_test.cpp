// The determinism guard: fails, naming file and line, where code of the
// simulation folders uses what would make devices disagree: floating point,
// hash containers, the C library's random numbers and clocks, std::hash, the
// <random> and <chrono> headers and their distributions, containers ordered
// by pointer keys, and the algorithms that leave the order of equal elements
// to the standard library (std::sort, partial_sort, nth_element, partition,
// qsort: use sim::StableSort or std::stable_sort).
//
// Comments and string literals are skipped, so prose and log texts may use
// any word. Tests that compare our integer tables with the C library's
// trigonometry (files named *_accuracy_test.cpp) are exempt; the table
// generator lives in scripts/ and the content loader in platform/content/,
// outside the scanned folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Paths are relative to the root passed to ScanTree, and violations are reported in this order of
// folders.
const char* const kScannedFolders[] = {"simulation", "platform/sim", "platform/bots"};
// These match as whole words wherever they stand in code. This source lies in a scanned folder
// itself, so the forbidden words below must stay inside string literals, which CodeOnly blanks.
const char* const kForbiddenIdentifiers[] = {"float", "double", "unordered_map", "unordered_set",
                                             "unordered_multimap", "unordered_multiset"};
// These count only when a parenthesis follows and the name is not reached through "." or "->", so
// a variable named time or a call to frame.time() passes.
const char* const kForbiddenCalls[] = {"rand", "srand", "time"};
const char* const kForbiddenHeaders[] = {"random", "chrono"};
const char* const kUnstableCalls[] = {"sort", "partial_sort", "partial_sort_copy", "nth_element", "partition", "qsort"};
const char* const kOrderedContainers[] = {"map", "set", "multimap", "multiset"};

// The cast is needed because isalnum is undefined for negative values, which a plain char can hold
// for bytes outside ASCII.
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifier-like token that ends just before position i, e.g. "u8" before u8'x'.
std::string TokenBefore(const std::string& s, size_t i) {
  size_t start = i;
  while (start > 0 && IsIdentifierChar(s[start - 1])) --start;
  return s.substr(start, i - start);
}

// Blanks out comments and string and character literals, keeping line breaks
// so that line numbers stay right.
std::string CodeOnly(const std::string& s) {
  // Scanning reads the untouched input and blanks only this copy. Both keep the same length, so an
  // offset found in one is valid in the other.
  std::string out = s;
  auto blank = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < out.size(); ++k) {
      if (out[k] != '\n') out[k] = ' ';
    }
  };
  size_t i = 0;
  while (i < s.size()) {
    // Whichever opener comes first wins, because each branch jumps past the whole comment or
    // literal. A "//" inside a string therefore starts no comment, and a quote inside a comment
    // starts no string.
    if (s.compare(i, 2, "//") == 0) {
      size_t end = s.find('\n', i);
      if (end == std::string::npos) end = s.size();
      blank(i, end);
      i = end;
    } else if (s.compare(i, 2, "/*") == 0) {
      size_t end = s.find("*/", i + 2);
      end = end == std::string::npos ? s.size() : end + 2;
      blank(i, end);
      i = end;
    } else if (s[i] == '"' || s[i] == '\'') {
      std::string prefix = TokenBefore(s, i);
      // The first character of the prefix decides, not the last: in 1'000 the prefix is "1", a
      // number, while in u8'x' it is "u8", which ends in a digit but introduces a character
      // literal.
      if (s[i] == '\'' && !prefix.empty() && std::isdigit(static_cast<unsigned char>(prefix[0]))) {
        ++i;  // a digit separator: 1'000
        continue;
      }
      // Raw strings need their own branch because quotes and backslashes inside them are ordinary
      // text. Read as a plain string, R"x(float " double)x" would end at the inner quote and
      // expose the word double.
      if (s[i] == '"' && !prefix.empty() && prefix.back() == 'R') {
        // Raw string: R"delim( ... )delim"
        size_t open = s.find('(', i);
        std::string delim = open == std::string::npos ? "" : s.substr(i + 1, open - i - 1);
        size_t end = open == std::string::npos ? std::string::npos : s.find(")" + delim + "\"", open);
        // The closing mark is a parenthesis, the delimiter and a quote, hence the length of the
        // delimiter plus 2: for delimiter "x" it is 3 characters. Without a closing mark, the rest
        // of the text is blanked.
        end = end == std::string::npos ? s.size() : end + delim.size() + 2;
        blank(i, end);
        i = end;
        continue;
      }
      char quote = s[i];
      // A backslash skips the character after it, so an escaped quote does not end the literal. An
      // unclosed literal stops at the line break. The index may pass the end of the text here;
      // blank checks its bounds and the outer loop then ends.
      size_t k = i + 1;
      while (k < s.size() && s[k] != quote && s[k] != '\n') k += s[k] == '\\' ? 2 : 1;
      blank(i, k + 1);
      i = k + 1;
    } else {
      ++i;
    }
  }
  return out;
}

// Whether the first template argument that opens at `open` (a '<') ends in
// '*': a container ordered by addresses, which differ from run to run.
bool FirstArgumentIsPointer(const std::string& line, size_t open) {
  // Depth counts brackets opened inside the argument, so only a comma or '>' at depth 0 ends it.
  // In map<Key<A*>, int> the star lies at depth 1 and the argument ends in '>', so the result is
  // false; in set<Node *> it ends in '*', so the result is true.
  int depth = 0;
  for (size_t k = open + 1; k < line.size(); ++k) {
    const char c = line[k];
    if (c == '<' || c == '(') {
      ++depth;
    } else if ((c == '>' || c == ')') && depth > 0) {
      --depth;
    } else if (depth == 0 && (c == ',' || c == '>')) {
      const size_t last = line.find_last_not_of(" \t", k - 1);
      return last != std::string::npos && last > open && line[last] == '*';
    }
  }
  // An argument that does not end on this line counts as no pointer.
  return false;
}

struct Violation {
  std::string file;
  int line;
  std::string what;
};

// Walks the line word by word and tests each whole word against every rule, so operand does not
// match rand. The line must already have passed through CodeOnly. Violations are appended from
// left to right, which the expected reports in the tests rely on.
void ScanLine(const std::string& file, int lineNumber, const std::string& line, std::vector<Violation>& out) {
  for (size_t i = 0; i < line.size();) {
    if (!IsIdentifierChar(line[i]) || (i > 0 && IsIdentifierChar(line[i - 1]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && IsIdentifierChar(line[end])) ++end;
    std::string word = line.substr(i, end - i);
    // Blanks between the name and the parenthesis are skipped, so "rand ()" still counts as a
    // call.
    size_t next = line.find_first_not_of(" \t", end);
    bool call = next != std::string::npos && line[next] == '(';
    std::string before = line.substr(0, i);
    // When only blanks precede the word, the search returns npos, and npos + 1 wraps to 0, which
    // erases everything.
    before.erase(before.find_last_not_of(" \t") + 1);
    // Only member access excuses a call. A namespace qualifier does not, so std::ranges::sort(v)
    // is reported while list.sort() is not.
    bool member = before.ends_with(".") || before.ends_with("->");
    bool qualifiedStd = before.ends_with("std::") || before.ends_with("std ::");

    for (const char* id : kForbiddenIdentifiers) {
      if (word == id) out.push_back({file, lineNumber, word});
    }
    for (const char* fn : kForbiddenCalls) {
      if (word == fn && call && !member) out.push_back({file, lineNumber, word + "("});
    }
    // No parenthesis is required, since std::hash<int>{} names the type first. The qualifier is
    // required, so my::hash(1) passes.
    if (word == "hash" && qualifiedStd) out.push_back({file, lineNumber, "std::hash"});
    if (word.ends_with("_distribution")) out.push_back({file, lineNumber, word});
    for (const char* fn : kUnstableCalls) {
      if (word == fn && call && !member) out.push_back({file, lineNumber, word + "("});
    }
    for (const char* container : kOrderedContainers) {
      if (word == container && next != std::string::npos && line[next] == '<' && FirstArgumentIsPointer(line, next))
        out.push_back({file, lineNumber, word + " keyed by pointers"});
    }
    if (word == "include") {
      for (const char* header : kForbiddenHeaders) {
        std::string rest = line.substr(end);
        // Removing blanks lets "< chrono >" match "<chrono>". Header names in angle brackets are
        // still present here because CodeOnly blanks only quoted ones.
        rest.erase(std::remove_if(rest.begin(), rest.end(), [](char c) { return c == ' ' || c == '\t'; }),
                   rest.end());
        if (rest.starts_with("<" + std::string(header) + ">")) out.push_back({file, lineNumber, "<" + std::string(header) + ">"});
      }
    }
    i = end;
  }
}

bool IsSource(const fs::path& p) {
  static const char* const kExtensions[] = {".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp"};
  return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return p.extension() == e; });
}

bool IsExempt(const fs::path& p) { return p.filename().string().ends_with("_accuracy_test.cpp"); }

// Collects the violations of all scanned folders below root, with file names relative to it, so
// the same code serves the real sources and the scratch trees of the tests.
std::vector<Violation> ScanTree(const fs::path& root) {
  std::vector<Violation> found;
  for (const char* folder : kScannedFolders) {
    fs::path dir = root / folder;
    // A missing folder is skipped without an error, which lets a scratch tree hold only the
    // folders its test needs. A wrong root would then give an empty result, so the test of the
    // real tree first checks for a known file.
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (entry.is_regular_file() && IsSource(entry.path()) && !IsExempt(entry.path())) files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the report the same on each run.
    std::stable_sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      // The whole text is blanked before it is split, because block comments and raw strings can
      // span lines. The line breaks survive, so n is the line number in the source.
      std::istringstream lines(CodeOnly(text.str()));
      std::string line;
      std::string name = fs::relative(file, root).generic_string();
      for (int n = 1; std::getline(lines, line); ++n) ScanLine(name, n, line, found);
    }
  }
  return found;
}

std::string Describe(const std::vector<Violation>& found) {
  std::string s;
  for (const Violation& v : found) s += v.file + ":" + std::to_string(v.line) + ": " + v.what + "\n";
  return s;
}

TEST(DeterminismGuard, SimulationSourcesAreClean) {
  // An assertion rather than an expectation: with a wrong root the scan below would find nothing
  // and pass.
  ASSERT_TRUE(fs::is_regular_file(fs::path(TURFSTORM_SOURCE_DIR) / "platform/sim/fp.h")) << "scanning the wrong tree";
  std::vector<Violation> found = ScanTree(TURFSTORM_SOURCE_DIR);
  EXPECT_TRUE(found.empty()) << "non-deterministic constructs in simulation code:\n" << Describe(found);
}

// A scratch tree stands in for the repository, so the real tree is never touched.
class DeterminismGuardFixture : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's trees.
    // The removal below clears what an earlier run with the same name may have left.
    root_ = fs::temp_directory_path() / ("turfstorm-guard-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& relative, const std::string& text) {
    fs::path p = root_ / relative;
    // Opening an output stream does not create folders, so they must exist first. The temporary
    // stream closes at the end of its statement, so the text is on disk before a scan reads it.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  fs::path root_;
};

TEST_F(DeterminismGuardFixture, FailsOnAPlantedDoubleNamingFileAndLine) {
  Write("simulation/scratch.cpp", "#include \"x.h\"\n\nint Speed() {\n  double d = 2;\n  return 1;\n}\n");
  std::vector<Violation> found = ScanTree(root_);
  // Exactly one violation also shows that the quoted include and the rest of the function raise
  // nothing.
  ASSERT_EQ(found.size(), 1u) << Describe(found);
  EXPECT_EQ(Describe(found), "simulation/scratch.cpp:4: double\n");
}

// Two standard libraries may leave equal elements in different orders after
// std::sort: the frame would differ between a phone and a server.
TEST_F(DeterminismGuardFixture, FailsOnAPlantedSortWithTies) {
  Write("simulation/match/scratch.cpp",
        "#include <algorithm>\n"
        "struct Kick { int strength; int slot; };\n"
        "void Order(std::vector<Kick>& kicks) {\n"
        "  // equal strengths tie: which slot goes first is the library's choice\n"
        "  std::sort(kicks.begin(), kicks.end(), [](const Kick& a, const Kick& b) { return a.strength < b.strength; });\n"
        "}\n");
  EXPECT_EQ(Describe(ScanTree(root_)), "simulation/match/scratch.cpp:5: sort(\n");
}

TEST_F(DeterminismGuardFixture, FindsEveryForbiddenConstruct) {
  Write("platform/sim/a.h",
        "#include <random>\n"
        "#include  < chrono >\n"
        "float f;\n"
        "std::unordered_map<int, int> m;\n"
        "std::unordered_set<int> s;\n"
        "int r = rand ();\n"
        "void Seed() { srand(1); }\n"
        "long t = std::time(nullptr);\n"
        "size_t h = std::hash<int>{}(1);\n"
        "std::uniform_int_distribution<int> pick(0, 5);\n"
        "void Order(V& v) { std::ranges::sort(v); std::nth_element(b, m, e); }\n"
        "void Top(V& v) { std::partial_sort(b, m, e); std::partition(b, e, p); qsort(p, n, s, c); }\n"
        "std::map<const Entity*, int> byAddress; std::set<Node *> nodes;\n");
  // A nested folder checks that the scan recurses. Its violation comes last because platform/bots
  // follows platform/sim in the folder list.
  Write("platform/bots/deep/b.cpp", "auto x = 1.0 * (double)2;\n");
  EXPECT_EQ(Describe(ScanTree(root_)),
            "platform/sim/a.h:1: <random>\n"
            "platform/sim/a.h:2: <chrono>\n"
            "platform/sim/a.h:3: float\n"
            "platform/sim/a.h:4: unordered_map\n"
            "platform/sim/a.h:5: unordered_set\n"
            "platform/sim/a.h:6: rand(\n"
            "platform/sim/a.h:7: srand(\n"
            "platform/sim/a.h:8: time(\n"
            "platform/sim/a.h:9: std::hash\n"
            "platform/sim/a.h:10: uniform_int_distribution\n"
            "platform/sim/a.h:11: sort(\n"
            "platform/sim/a.h:11: nth_element(\n"
            "platform/sim/a.h:12: partial_sort(\n"
            "platform/sim/a.h:12: partition(\n"
            "platform/sim/a.h:12: qsort(\n"
            "platform/sim/a.h:13: map keyed by pointers\n"
            "platform/sim/a.h:13: set keyed by pointers\n"
            "platform/bots/deep/b.cpp:1: double\n");
}

TEST_F(DeterminismGuardFixture, IgnoresCommentsStringsLookalikesAndExemptFiles) {
  // Each line holds a near miss for one or more rules: a quote inside a character literal, a digit
  // separator, longer words that contain a forbidden one, member calls, and pointers that are
  // mapped values or nested arguments instead of keys.
  Write("simulation/ok.cpp",
        "// a double kick, a float pass\n"
        "/* rand( time( <chrono>\n   double */\n"
        "const char* log = \"double tap; rand(\";\n"
        "const char* raw = R\"x(float \" double)x\";\n"
        "char q = '\"'; int big = 1'000; char d = 'd';\n"
        "int operand(int); int doubled = operand(2); int Float = 0;\n"
        "int t = frame.time(); int u = frame->time();\n"
        "MyHash hash; int n = my::hash(1);\n"
        "std::stable_sort(b, e); sim::StableSort(b, e, less); list.sort(); tree->sort(); int sorted = 0;\n"
        "std::map<int, Entity*> byId; std::set<std::pair<int, int>> pairs; std::map<Key<A*>, int> m;\n");
  // The next three files contain a forbidden word in plain code and pass for different reasons: an
  // exempt file name, a folder that is not scanned, and an extension that is not a source.
  Write("platform/sim/table_accuracy_test.cpp", "double x = std::sin(1.0);\n");
  Write("platform/content/loader.cpp", "double x;\n");
  Write("simulation/notes.md", "double\n");
  std::vector<Violation> found = ScanTree(root_);
  EXPECT_TRUE(found.empty()) << Describe(found);
}

}  // namespace
