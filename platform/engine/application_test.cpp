// What the build and the device say about themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/engine/application.h"

namespace engine {
namespace {

// A file that cannot be opened gives an empty string, which then fails the caller's ASSERT on the
// search.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ApplicationTest, VersionAndDevelopmentBuildFollowTheBuild) {
  // A match holds iterators into the string searched, so lists and cache are named locals that
  // outlive its use.
  std::smatch match;
  const std::string lists = ReadFile(std::string(TURFSTORM_SOURCE_DIR) + "/CMakeLists.txt");
  ASSERT_TRUE(std::regex_search(lists, match, std::regex(R"(project\(turfstorm VERSION ([0-9.]+))")));
  EXPECT_EQ(Application::version(), match[1].str());

  // The check configuration is a development build and release is not.
  const std::string cache = ReadFile(std::string(TURFSTORM_BINARY_DIR) + "/CMakeCache.txt");
  // A line such as CMAKE_BUILD_TYPE:STRING=Check yields "Check"; an empty build type does not
  // match and ends the test.
  ASSERT_TRUE(std::regex_search(cache, match, std::regex(R"(CMAKE_BUILD_TYPE:[A-Z]+=(\w+))")));
  if (match[1] == "Check") {
    EXPECT_TRUE(Application::isDevelopmentBuild());
  }
  if (match[1] == "Release") {
    EXPECT_FALSE(Application::isDevelopmentBuild());
  }
  // This holds for every build type, including those that are neither Check nor Release.
  const bool option_on = cache.find("TURFSTORM_DEV_TOOLS:BOOL=ON") != std::string::npos;
  EXPECT_EQ(Application::isDevelopmentBuild(), option_on);
}

TEST(ApplicationTest, IdentityComesFromTheDeviceSettings) {
  EXPECT_EQ(Application::identifier(), "com.quillfern.turfstorm");
  EXPECT_EQ(Application::productName(), "Turfstorm");
  EXPECT_EQ(Application::platform(), RuntimePlatform::Linux);
  EXPECT_FALSE(Application::isAndroid());
  EXPECT_FALSE(Application::isIOS());
  EXPECT_FALSE(Application::isEditor());
}

TEST(ApplicationTest, SystemLanguageFollowsTheLocale) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // The values are copied because setenv may invalidate what getenv returned, and had tells an
  // unset variable from an empty one when they are put back.
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    if (v) saved[i] = v;
  }
  struct Row {
    const char* lc_all;
    const char* lang;
    const char* language;
  } rows[] = {
      {"", "de_DE.UTF-8", "German"},   {"", "fr_CA", "French"},           {"", "pt_BR.UTF-8", "Portuguese"},
      {"", "zh_TW.UTF-8", "ChineseTraditional"}, {"", "zh_CN", "ChineseSimplified"}, {"", "C.UTF-8", "English"},
      {"", "POSIX", "English"},        {"", "", "English"},               {"es_ES", "de_DE", "Spanish"},
      {"", "xx_YY", "English"},
  };
  for (const Row& row : rows) {
    setenv("LC_ALL", row.lc_all, 1);
    // LC_MESSAGES ranks above LANG, so a value left over from the caller's shell would hide the
    // row's LANG.
    unsetenv("LC_MESSAGES");
    setenv("LANG", row.lang, 1);
    // EXPECT rather than ASSERT lets the loop finish after a mismatch, so the environment is still
    // restored below.
    EXPECT_EQ(Application::systemLanguage(), row.language) << row.lc_all << " / " << row.lang;
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) {
      setenv(names[i], saved[i].c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

}  // namespace
}  // namespace engine
