// Sign-in against the real program, reading its outbox; and the checks a
// server makes of its settings and keys before it serves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/child_process.h"
#include "platform/engine/test_support.h"
#include "platform/hosted/test_client.h"
#include "platform/net/child_server.h"

namespace hosted {
namespace {

using nlohmann::json;
using testing::Client;

std::unique_ptr<net::ChildServer> StartHosted() {
  auto started = net::ChildServer::Start({.program = TURFSTORM_HOSTED_BINARY, .settings = "hosted/settings.json"});
  EXPECT_TRUE(started.ok()) << started.error().message;
  return started.ok() ? std::move(started.value()) : nullptr;
}

// The newest mail to the address, through `turfstorm-hosted outbox`; null when none.
json LastMail(net::ChildServer& server, const std::string& to) {
  engine::ChildOptions options;
  options.program = TURFSTORM_HOSTED_BINARY;
  options.args = {"outbox", "--state", server.services() + "/hosted", "--to", to};
  options.keepFolder = true;
  auto child = engine::ChildProcess::Start(options);
  EXPECT_TRUE(child.ok());
  if (!child.ok()) return nullptr;
  while (child.value()->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  json mail = json::parse(child.value()->Stdout(), nullptr, false);
  std::filesystem::remove_all(child.value()->folder());
  return mail.is_discarded() ? json(nullptr) : mail;
}

std::size_t MailCount(net::ChildServer& server) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(server.services() + "/hosted/outbox")) ++count;
  return count;
}

std::string WrongCode(const std::string& code) { return code == "0000" ? "0001" : "0000"; }

TEST(SignInTest, CodesAndLinksFromTheOutbox) {
  auto server = StartHosted();
  ASSERT_TRUE(server);
  Client client(server->Url(""));
  auto send = [&](const std::string& email, bool checkEmail) {
    return client.Call("sendLinkEmailClientNew", {{"email", email}, {"checkEmail", checkEmail}, {"allowSpam", true},
                                                  {"url", "https://evil.example/"}, {"digit4Code", true}})
        .response();
  };
  auto code = [&](const std::string& email, const std::string& typed) {
    return client.Call("getLinkCode", {{"email", email}, {"code", typed}}).response();
  };
  std::vector<std::string> secrets;  // every code, link and token the test saw

  // A log-in send to an unknown address sends nothing.
  EXPECT_EQ(send("new@example.com", true), "ERROR_USER_NOT_FOUND");
  EXPECT_EQ(MailCount(*server), 0u);

  // Sign-up: the right code gives the link, which points at the server itself.
  EXPECT_EQ(send("New@Example.com", false), "ok");
  json mail = LastMail(*server, "new@example.com");
  ASSERT_TRUE(mail.is_object());
  EXPECT_EQ(mail["to"], "new@example.com");
  EXPECT_EQ(mail["code"].get<std::string>().size(), 4u);
  std::string link = code("new@example.com", mail["code"]);
  EXPECT_EQ(link, mail["link"]);
  EXPECT_EQ(link.rfind(server->Url("/auth/action?mode=signIn&oobCode="), 0), 0u) << link;
  EXPECT_EQ(code("new@example.com", mail["code"]), "error");  // a code is used once
  secrets.insert(secrets.end(), {mail["code"], link});

  // Another address, then the first redemption creates the account, then the link is spent.
  auto wrong = client.Auth("link/redeem", {{"email", "other@example.com"}, {"link", link}});
  EXPECT_EQ(wrong.status, 400);
  EXPECT_EQ(wrong.error(), "ERROR_INVALID_EMAIL");
  auto session = client.Auth("link/redeem", {{"email", "new@example.com"}, {"link", link}});
  ASSERT_EQ(session.status, 200) << session.body.dump();
  EXPECT_EQ(session.body["user"]["email"], "new@example.com");
  EXPECT_EQ(session.body["user"]["email_verified"], true);
  EXPECT_EQ(session.body["expires_in"], 3600);
  secrets.insert(secrets.end(), {session.body["id_token"], session.body["refresh_token"]});
  auto again = client.Auth("link/redeem", {{"email", "new@example.com"}, {"link", link}});
  EXPECT_EQ(again.error(), "ERROR_INVALID_ACTION_CODE");

  // A sign-up send for a known address sends nothing; a log-in send does.
  std::size_t mails = MailCount(*server);
  EXPECT_EQ(send("new@example.com", false), "ERROR_EMAIL_ALREADY_IN_USE");
  EXPECT_EQ(MailCount(*server), mails);
  EXPECT_EQ(send("new@example.com", true), "ok");

  // Five wrong codes kill the code and its link.
  mail = LastMail(*server, "new@example.com");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(code("new@example.com", WrongCode(mail["code"])), "error");
  EXPECT_EQ(code("new@example.com", mail["code"]), "error");
  EXPECT_EQ(client.Auth("link/redeem", {{"email", "new@example.com"}, {"link", mail["link"]}}).error(), "ERROR_INVALID_ACTION_CODE");
  secrets.insert(secrets.end(), {mail["code"], mail["link"]});

  // A re-send kills the older code and link.
  EXPECT_EQ(send("new@example.com", true), "ok");
  json older = LastMail(*server, "new@example.com");
  EXPECT_EQ(send("new@example.com", true), "ok");
  json newer = LastMail(*server, "new@example.com");
  if (older["code"] != newer["code"]) {  // one time in 10,000 the two codes are the same
    EXPECT_EQ(code("new@example.com", older["code"]), "error");
  }
  EXPECT_EQ(client.Auth("link/redeem", {{"email", "new@example.com"}, {"link", older["link"]}}).error(), "ERROR_INVALID_ACTION_CODE");
  secrets.insert(secrets.end(), {older["code"], older["link"], newer["code"], newer["link"]});

  // Eleven minutes later the code is dead.
  ASSERT_TRUE(server->Admin({{"cmd", "clock"}, {"offset_seconds", 660}}).ok());
  EXPECT_EQ(code("new@example.com", newer["code"]), "error");
  EXPECT_EQ(client.Auth("link/redeem", {{"email", "new@example.com"}, {"link", newer["link"]}}).error(), "ERROR_INVALID_ACTION_CODE");

  // Five sends an hour per address (this is its fifth), then no more.
  EXPECT_EQ(send("new@example.com", true), "ok");
  mails = MailCount(*server);
  EXPECT_EQ(send("new@example.com", true), "TOO_MANY_ATTEMPTS_TRY_LATER");
  EXPECT_EQ(MailCount(*server), mails);
  EXPECT_EQ(send("fresh@example.com", false), "ok");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(send("fresh@example.com", false), "ok");
  EXPECT_EQ(send("fresh@example.com", false), "TOO_MANY_ATTEMPTS_TRY_LATER");

  // Reset mail goes to known addresses only.
  EXPECT_EQ(client.Call("sendResetPasswordEmailClient2", {{"email", "nobody@example.com"}}).response(),
            "Error: There is no user record corresponding to the provided email.");

  // The server's log holds none of the codes, links or tokens.
  ASSERT_EQ(server->process().Stop(), 0);
  std::string log = server->Log();
  EXPECT_NE(log.find("[hosted] POST /fn/getLinkCode 200"), std::string::npos);
  for (const std::string& secret : secrets) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  std::ifstream keyFile(server->services() + "/hosted/identity_private_key.pem");
  std::string key((std::istreambuf_iterator<char>(keyFile)), {});
  std::string keyBody = key.substr(key.find('\n') + 1, 40);
  EXPECT_EQ(log.find(keyBody), std::string::npos);
}

TEST(SignInTest, ALinkCodeCallerIsLimitedPerHour) {
  auto server = StartHosted();
  ASSERT_TRUE(server);
  Client client(server->Url(""));
  ASSERT_EQ(client.Call("sendLinkEmailClientNew", {{"email", "a@example.com"}, {"checkEmail", false}}).response(), "ok");
  json mail = LastMail(*server, "a@example.com");
  // Wrong tries on other addresses use up the caller's 30 calls.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(client.Call("getLinkCode", {{"email", "b@example.com"}, {"code", "1234"}}).response(), "error");
  EXPECT_EQ(client.Call("getLinkCode", {{"email", "a@example.com"}, {"code", mail["code"]}}).response(), "error");
}

TEST(SignInTest, KeysAndSettingsAreCheckedBeforeServing) {
  engine::testing::TempDir dir;
  auto run = [&](const std::string& settings) {
    engine::ChildOptions options;
    options.program = TURFSTORM_HOSTED_BINARY;
    options.args = {"serve", "--settings", settings};
    options.readyTimeout = 0;
    auto child = engine::ChildProcess::Start(options);
    EXPECT_TRUE(child.ok());
    while (child.value()->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return std::make_pair(child.value()->Stop(), child.value()->Stderr());
  };
  engine::ChildOptions init;
  init.program = TURFSTORM_HOSTED_BINARY;
  init.args = {"init", "--services", dir.path()};
  ASSERT_EQ(engine::ChildProcess::Run(init).value(), 0);
  std::string settingsPath = dir / "hosted/settings.json";
  std::string keyPath = dir / "hosted/identity_private_key.pem";
  std::ifstream in(settingsPath);
  json settings = json::parse(in);

  auto write = [&](const json& changed) {
    std::ofstream(dir / "variant.json") << changed.dump();
    return dir / "variant.json";
  };
  json open = settings;
  open["address"] = "0.0.0.0";
  auto [code, err] = run(write(open));
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("127.0.0.1 only"), std::string::npos) << err;

  json unknown = settings;
  unknown["colour"] = "red";
  std::tie(code, err) = run(write(unknown));
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("unknown member \"colour\""), std::string::npos) << err;

  std::tie(code, err) = run(dir / "none.json");
  EXPECT_EQ(code, 2);

  chmod(keyPath.c_str(), 0640);
  std::tie(code, err) = run(settingsPath);
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("identity_private_key_file"), std::string::npos) << err;
  EXPECT_EQ(err.find("PRIVATE KEY"), std::string::npos);

  std::filesystem::remove(keyPath);
  std::tie(code, err) = run(settingsPath);
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("identity_private_key_file"), std::string::npos) << err;

  // init writes the missing key pair again.
  ASSERT_EQ(engine::ChildProcess::Run(init).value(), 0);
  struct stat info {};
  ASSERT_EQ(stat(keyPath.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace hosted
