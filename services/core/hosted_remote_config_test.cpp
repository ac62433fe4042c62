/*
 * Checks the typed reads, JSON loading, the fetch event and the choice of configuration file, with
 * LocalHostedRemoteConfig as the concrete store. The first test fills the value map directly,
 * which keeps number conversion apart from JSON parsing; the second goes through text and files.
 * The last needs no engine and works on the process environment instead.
 */
#include "services/core/local_hosted_remote_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "services/core/quillfern_plus_system.h"

namespace ts {
namespace {

class HostedConfigTest : public engine::testing::EngineTest {
 protected:
  // The initialiser runs after the EngineTest base is built, so the engine is set up when the
  // object is created.
  LocalHostedRemoteConfig* hosted = engine::Object::Create("Hosted")->AddComponent<LocalHostedRemoteConfig>();
};

TEST_F(HostedConfigTest, TypedReads) {
  // "huge" is about 1e20, past the 64-bit limit of about 9.2e18, and "padded" has a leading space
  // that must not be skipped.
  hosted->values = {{"int", "42"}, {"negative", "-7"}, {"fraction", "4.5"}, {"word", "abc"}, {"empty", ""},
                    {"exp", "3e2"}, {"nan", "nan"}, {"huge", "99999999999999999999"}, {"padded", " 5"}};
  // ok with no value means the read gives none; when ok is false the value is not compared.
  struct LongCase {
    const char* key;
    bool ok;
    std::optional<int64_t> value;
  };
  for (LongCase c : {LongCase{"int", true, 42}, LongCase{"negative", true, -7}, LongCase{"fraction", false, {}},
                     LongCase{"word", false, {}}, LongCase{"empty", true, std::nullopt},
                     LongCase{"absent", true, std::nullopt}, LongCase{"huge", false, {}},
                     LongCase{"padded", false, {}}}) {
    auto read = hosted->GetLong(c.key);
    ASSERT_EQ(read.ok(), c.ok) << c.key;
    if (c.ok) {
      EXPECT_EQ(read.value(), c.value) << c.key;
    } else {
      EXPECT_NE(read.error().message.find(c.key), std::string::npos);
    }
  }
  struct DoubleCase {
    const char* key;
    bool ok;
    std::optional<double> value;
  };
  // "int" reads as 42.0 here, while "fraction", an error as an integer, is valid.
  for (DoubleCase c : {DoubleCase{"fraction", true, 4.5}, DoubleCase{"exp", true, 300.0}, DoubleCase{"int", true, 42.0},
                       DoubleCase{"word", false, {}}, DoubleCase{"nan", false, {}},
                       DoubleCase{"empty", true, std::nullopt}}) {
    auto read = hosted->GetDouble(c.key);
    ASSERT_EQ(read.ok(), c.ok) << c.key;
    if (c.ok) {
      EXPECT_EQ(read.value(), c.value) << c.key;
    }
  }
  EXPECT_EQ(hosted->GetString("word"), "abc");
  EXPECT_EQ(hosted->GetString("empty"), std::nullopt);
  EXPECT_EQ(hosted->GetString("absent"), std::nullopt);
}

TEST_F(HostedConfigTest, LoadsAJsonFileAndKeepsItsValuesOnABadOne) {
  // One value of each kind: a string loses its quotes, a number and an object become their JSON
  // text, and null reads as absent.
  ASSERT_TRUE(hosted->LoadJson(R"({"version":"7","match_duration":120,"weight":0.5,"off":null,)"
                               R"("schedule":{"mon":{"enabled":true}}})")
                  .ok());
  EXPECT_EQ(hosted->GetString("version"), "7");
  EXPECT_EQ(hosted->GetString("match_duration"), "120");
  EXPECT_EQ(hosted->GetDouble("weight").value(), 0.5);
  EXPECT_EQ(hosted->GetValue("off"), std::nullopt);
  EXPECT_EQ(hosted->GetString("schedule"), R"({"mon":{"enabled":true}})");

  // An array, a cut-off object and plain text are refused, and the values loaded before stay.
  for (const char* bad : {"[1,2]", "{\"a\":", "not json"}) {
    EXPECT_FALSE(hosted->LoadJson(bad).ok()) << bad;
    EXPECT_EQ(hosted->GetString("version"), "7");
  }
  auto missing = hosted->LoadFile(data_.dir() / "missing.json");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find("missing.json"), std::string::npos);

  std::string file = data_.dir() / "remote.json";
  std::ofstream(file) << R"({"version":"8"})";
  ASSERT_TRUE(hosted->LoadFile(file).ok());
  EXPECT_EQ(hosted->GetString("version"), "8");
  // A load replaces all the values and merges nothing, so a key from the earlier load is gone.
  EXPECT_EQ(hosted->GetString("match_duration"), std::nullopt);
}

TEST_F(HostedConfigTest, FetchRaisesTheFacadeEvent) {
  int fetches = 0;
  engine::ListenerId id = quillfernPlusSystem::OnRemoteConfigFetch().Add([&] { ++fetches; });
  hosted->Fetch();
  // The listener refers to a local variable, so it must be removed before the test returns.
  quillfernPlusSystem::OnRemoteConfigFetch().Remove(id);
  EXPECT_EQ(fetches, 1);
  EXPECT_EQ(HostedRemoteConfig::Instance(), hosted);
}

TEST(RemoteConfigFile, FromTheFlagElseTheEnvironment) {
  // Cleared first, so a value inherited from the shell cannot decide the result.
  unsetenv("TURFSTORM_REMOTE_CONFIG");
  const char* none[] = {"turfstorm", "match"};
  EXPECT_EQ(RemoteConfigFileFromArgs(2, none), std::nullopt);
  const char* spaced[] = {"turfstorm", "match", "--remote-config", "a.json"};
  EXPECT_EQ(RemoteConfigFileFromArgs(4, spaced), "a.json");
  const char* joined[] = {"turfstorm", "--remote-config=b.json"};
  EXPECT_EQ(RemoteConfigFileFromArgs(2, joined), "b.json");
  // A flag with nothing after it counts as not given, and the environment decides.
  const char* dangling[] = {"turfstorm", "--remote-config"};
  setenv("TURFSTORM_REMOTE_CONFIG", "env.json", 1);
  EXPECT_EQ(RemoteConfigFileFromArgs(2, dangling), "env.json");
  // With both set, the flag wins.
  EXPECT_EQ(RemoteConfigFileFromArgs(4, spaced), "a.json");
  unsetenv("TURFSTORM_REMOTE_CONFIG");
}

}  // namespace
}  // namespace ts
