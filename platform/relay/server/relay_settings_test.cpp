/*
 * Runs the settings code against real files in a temporary directory. One test creates a services
 * tree twice and loads the result; the other feeds small JSON texts to the loader and checks that
 * each refusal names the offending part, then that valid texts give the expected values. Every
 * case that writes settings.json in the second test reuses the same file, so each must be loaded
 * before the next is written.
 */
#include "platform/relay/server/relay_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace relay::server {
namespace {

namespace fs = std::filesystem;

// Owns one fresh directory per test and removes it with its contents on destruction, also when an
// ASSERT leaves the test early.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp replaces the X characters in place, so the name must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/relay-settings-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // path is handed back. An earlier file of the same name is replaced.
    std::ofstream(path / name) << text;
    return (path / name).string();
  }
};

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RelaySettingsTest, InitWritesAKeyOnceAndSettingsThatLoad) {
  TempDir dir;
  auto path = InitRelayServices(dir.path.string());
  ASSERT_TRUE(path.ok()) << path.error().message;
  std::string keyPath = (dir.path / "keys" / "relay_ticket.key").string();
  std::string key = Read(keyPath);
  EXPECT_EQ(key.size(), 32u);
  struct stat info {};
  ASSERT_EQ(stat(keyPath.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A second run must leave the key's bytes as they were, since tickets signed with the old key
  // would otherwise stop matching.
  ASSERT_TRUE(InitRelayServices(dir.path.string()).ok());
  EXPECT_EQ(Read(keyPath), key);

  auto settings = LoadRelaySettings(path.value());
  ASSERT_TRUE(settings.ok()) << settings.error().message;
  EXPECT_FALSE(settings->developmentMode);
  EXPECT_EQ(settings->ticketKey.reveal(), key);
  EXPECT_EQ(settings->nameServerPort, kDefaultNameServerPort);
  EXPECT_EQ(settings->regions.size(), DefaultRegionCodes().size());
}

TEST(RelaySettingsTest, ErrorsNameWhatIsWrong) {
  TempDir dir;
  // The key has an accepted length, so the file mode is the only thing left to refuse.
  std::string loose = dir.Write("loose.key", std::string(32, 'k'));
  chmod(loose.c_str(), 0644);
  // The second member is a piece of text that the error message must contain.
  struct Case {
    const char* json;
    const char* named;
  } cases[] = {
      {R"({"colour": 1})", "\"colour\""},
      {R"({"port": "47810"})", "\"port\""},
      {R"({"address": "0.0.0.0", "auth": {"mode": "development"}})", "\"address\""},
      {R"({"regions": {"EU!": 0}, "auth": {"mode": "development"}})", "EU!"},
      {R"({"regions": {"eu": 70000}, "auth": {"mode": "development"}})", "\"eu\""},
      {R"({"auth": {"mode": "open"}})", "auth.mode"},
      {R"({"auth": {"mode": "development", "extra": "x"}})", "auth.extra"},
      {R"({"auth": {"mode": "ticket"}})", "auth.ticket_key_file"},
      {R"({"auth": {"ticket_key_file": "/nonexistent/relay.key"}})", "/nonexistent/relay.key"},
      {R"({"counter_interval_ms": 50, "auth": {"mode": "development"}})", "\"counter_interval_ms\" must be 100 to"},
      {R"({"room_ttl_max_ms": -1, "auth": {"mode": "development"}})", "\"room_ttl_max_ms\""},
      {R"({"session": {"ticks_per_second": 0}, "auth": {"mode": "development"}})", "session.ticks_per_second"},
      {R"({"session": {"ticks_per_second": 60.5}, "auth": {"mode": "development"}})", "session.ticks_per_second"},
      {R"({"session": {"rate": 60}, "auth": {"mode": "development"}})", "session.rate"},
  };
  // Most cases choose development mode so that no key file is needed: were the bad member let
  // through, the load would succeed and the assertion would catch it.
  for (const Case& c : cases) {
    auto loaded = LoadRelaySettings(dir.Write("settings.json", c.json));
    ASSERT_FALSE(loaded.ok()) << c.json;
    EXPECT_NE(loaded.error().message.find(c.named), std::string::npos) << loaded.error().message;
  }
  auto open = LoadRelaySettings(dir.Write("settings.json", R"({"auth": {"ticket_key_file": ")" + loose + "\"}}"));
  ASSERT_FALSE(open.ok());
  EXPECT_NE(open.error().message.find("0600"), std::string::npos);
  EXPECT_FALSE(LoadRelaySettings((dir.path / "missing.json").string()).ok());

  auto development =
      LoadRelaySettings(dir.Write("settings.json", R"({"port": 0, "regions": {"eu": 0}, "auth": {"mode": "development"}})"));
  ASSERT_TRUE(development.ok());
  EXPECT_TRUE(development->developmentMode);
  EXPECT_EQ(development->regions, (std::vector<std::pair<std::string, int>>{{"eu", 0}}));
  auto rooms = LoadRelaySettings(dir.Write(
      "settings.json", R"({"expected_seat_ms": 1000, "counter_interval_ms": 250, "auth": {"mode": "development"}})"));
  ASSERT_TRUE(rooms.ok());
  EXPECT_EQ(rooms->rooms.expectedSeatMs, 1000);
  EXPECT_EQ(rooms->rooms.counterIntervalMs, 250);
  // The file sets only two of the room limits; this one and the tick rate must keep their
  // defaults.
  EXPECT_EQ(rooms->rooms.maxTtlMs, 300'000);
  EXPECT_EQ(rooms->session.ticksPerSecond, 60);
  auto fast = LoadRelaySettings(
      dir.Write("settings.json", R"({"session": {"ticks_per_second": 240}, "auth": {"mode": "development"}})"));
  ASSERT_TRUE(fast.ok());
  EXPECT_EQ(fast->session.ticksPerSecond, 240);
}

}  // namespace
}  // namespace relay::server
