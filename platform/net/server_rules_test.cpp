/*
 * Tests the rules that servers share: settings, secret files, URL redaction, rate limits, the
 * ready line and the admin socket. File and socket tests work in a temporary directory of their
 * own, and the rate limiter gets made-up times, so nothing sleeps. Error tests look for a fragment
 * of the message, which leaves the rest of the wording free to change.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/engine/test_support.h"
#include "platform/net/admin_socket.h"
#include "platform/net/rate_limiter.h"
#include "platform/net/ready_line.h"
#include "platform/net/redact.h"
#include "platform/net/secret.h"
#include "platform/net/settings.h"

namespace net {
namespace {

// The temporary stream closes at the end of its statement, so the text is on file before the mode
// changes. chmod sets the exact mode whatever the umask, and also on a file that already exists.
void WriteText(const std::string& path, const std::string& text, mode_t mode = 0600) {
  std::ofstream(path) << text;
  chmod(path.c_str(), mode);
}

TEST(ServerRulesTest, SettingsRefuseUnknownMembersWrongTypesAndMissingFiles) {
  engine::testing::TempDir dir;
  auto members = CommonServerSettings();
  // "state" stands for a member that one server adds to the shared ones.
  members.push_back({"state", SettingType::String});
  // Between them the cases reach the unknown name, wrong type, non-object and parse error branches
  // of LoadSettings.
  const std::pair<std::string, std::string> bad[] = {
      {"{\"port\": 1, \"colour\": \"red\"}", "unknown member \"colour\""},
      {"{\"port\": \"80\"}", "\"port\" must be an integer"},
      {"{\"state\": 3}", "\"state\" must be a string"},
      {"[1]", "not a JSON object"},
      {"{\"port\": ", "not valid JSON"},
  };
  for (const auto& [text, message] : bad) {
    WriteText(dir / "s.json", text);
    auto loaded = LoadSettings(dir / "s.json", members);
    ASSERT_FALSE(loaded.ok()) << text;
    EXPECT_NE(loaded.error().message.find(message), std::string::npos) << loaded.error().message;
  }
  auto missing = LoadSettings(dir / "none.json", members);
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find("none.json"), std::string::npos);

  WriteText(dir / "s.json", "{\"port\": 0, \"state\": \"x\", \"threads\": 2}");
  auto good = LoadSettings(dir / "s.json", members);
  ASSERT_TRUE(good.ok()) << good.error().message;
  EXPECT_TRUE(CheckServerSettings(good.value()).ok());
  // Port and threads are absent and take their valid defaults, so only the address can cause this
  // refusal.
  auto open = CheckServerSettings({{"address", "0.0.0.0"}});
  ASSERT_FALSE(open.ok());
  EXPECT_NE(open.error().message.find("127.0.0.1 only"), std::string::npos);
  // Here the address takes its default, and 0 threads falls below the minimum of 1.
  EXPECT_FALSE(CheckServerSettings({{"threads", 0}}).ok());
}

TEST(ServerRulesTest, SecretsComeOnlyFromPrivateFilesAndNeverPrint) {
  engine::testing::TempDir dir;
  WriteText(dir / "key", "hunter2");
  auto secret = Secret::ReadFile("identity_private_key_file", dir / "key");
  ASSERT_TRUE(secret.ok()) << secret.error().message;
  EXPECT_EQ(secret->reveal(), "hunter2");
  // Covers both ways to print a secret, the stream operator and ToString.
  std::ostringstream printed;
  printed << secret.value() << " " << secret->ToString();
  EXPECT_EQ(printed.str(), "*** ***");

  // Group read, other read, then both: one extra bit is enough for a refusal.
  for (mode_t mode : {0640, 0604, 0644}) {
    WriteText(dir / "open", "hunter2", mode);
    auto refused = Secret::ReadFile("identity_private_key_file", dir / "open");
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("identity_private_key_file"), std::string::npos);
    EXPECT_NE(refused.error().message.find("0600"), std::string::npos);
    // The error may name the setting and the mode, but must not quote the secret.
    EXPECT_EQ(refused.error().message.find("hunter2"), std::string::npos);
  }
  auto missing = Secret::ReadFile("refresh_secret_file", dir / "absent");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find("refresh_secret_file"), std::string::npos);

  ASSERT_TRUE(Secret::WriteFile(dir / "new", "value").ok());
  struct stat info {};
  stat((dir / "new").c_str(), &info);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(Secret::WriteFile(dir / "new", "other").ok());  // never over an existing file
}

TEST(ServerRulesTest, RedactUrlHidesEveryQueryValue) {
  // The cases cover no query, several values, a bare name with a fragment, and an empty query,
  // which keeps its '?'.
  const std::pair<const char*, const char*> cases[] = {
      {"/health", "/health"},
      {"/auth/action?mode=signIn&oobCode=abc", "/auth/action?mode=***&oobCode=***"},
      {"https://h/x?flag&t=1#frag", "https://h/x?flag&t=***"},
      {"/x?", "/x?"},
  };
  for (const auto& [url, redacted] : cases) EXPECT_EQ(RedactUrl(url), redacted) << url;
}

TEST(ServerRulesTest, RateLimiterSlidesItsWindowPerKey) {
  RateLimiter limiter(3, std::chrono::seconds(60));
  // An arbitrary fixed start; only the distances from it matter.
  auto t0 = RateLimiter::Clock::time_point(std::chrono::hours(1000));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::seconds(i)));
  // The cutoff is t0 - 50 s, so all three events still count and the limit of 3 is reached.
  EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(10)));
  // Each key has its own queue, so "a" being full does not hold back "b".
  EXPECT_TRUE(limiter.Allow("b", t0 + std::chrono::seconds(10)));
  EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(59)));  // the first is still inside
  // The cutoff is now exactly t0, and an event at the cutoff has expired. That leaves the events
  // at 1 s and 2 s and room for one more. The refusals at 10 s and 59 s were not counted, or this
  // call would fail too.
  EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::seconds(60)));
  // The events at 1 s, 2 s and 60 s fill the window again.
  EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(60)));
}

TEST(ServerRulesTest, ReadyLineAndAdminSocket) {
  std::string text = ReadyLine("turfstorm-hosted", {{"http", 4711}});
  // rfind from position 0 can match only at the start, so this checks the prefix. It pins the
  // member order, which the parsed object below cannot show.
  EXPECT_EQ(text.rfind("{\"server\":\"turfstorm-hosted\",\"pid\":", 0), 0u) << text;
  auto line = nlohmann::json::parse(text);
  EXPECT_EQ(line["server"], "turfstorm-hosted");
  EXPECT_EQ(line["pid"], static_cast<int>(getpid()));
  EXPECT_EQ(line["ports"]["http"], 4711);

  engine::testing::TempDir dir;
  // Echoes the command, or throws on request to show what a failing handler does to the caller.
  auto admin = AdminSocket::Open(dir / "admin.sock", [](const nlohmann::json& command) {
    if (command.value("cmd", "") == "throw") throw std::runtime_error("bad command");
    return nlohmann::json{{"echo", command}};
  });
  ASSERT_TRUE(admin.ok()) << admin.error().message;
  struct stat info {};
  stat((dir / "admin.sock").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  auto answer = AdminSocket::Call(dir / "admin.sock", {{"cmd", "stats"}});
  ASSERT_TRUE(answer.ok()) << answer.error().message;
  EXPECT_EQ(answer.value()["echo"]["cmd"], "stats");
  auto thrown = AdminSocket::Call(dir / "admin.sock", {{"cmd", "throw"}});
  // The call itself succeeds; the handler's exception text arrives as the "error" member of the
  // answer.
  ASSERT_TRUE(thrown.ok());
  EXPECT_EQ(thrown.value()["error"], "bad command");
  // Destroying the admin socket must end its service, so a later call fails.
  admin.value().reset();
  EXPECT_FALSE(AdminSocket::Call(dir / "admin.sock", {{"cmd", "stats"}}).ok());
}

}  // namespace
}  // namespace net
