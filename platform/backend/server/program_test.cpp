// The real program: init on a fresh folder, the ready line, a log-in over
// its port, and settings it refuses.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/child_process.h"
#include "platform/engine/test_support.h"
#include "platform/net/child_server.h"
#include "platform/net/http_client.h"

namespace backend::server {
namespace {

using nlohmann::json;

// One running server answers the first half. The second half starts the program anew for each bad
// setting, on the file init wrote with one thing changed, so that the refusal comes from that
// change.
TEST(ProgramTest, ServesAfterInitAndRefusesBadSettings) {
  // Port 0 on the command line asks the system for a free port, so the test does not need the port
  // in the settings file to be free.
  auto started = net::ChildServer::Start({.program = TURFSTORM_BACKEND_BINARY,
                                          .settings = "backend/settings.json",
                                          .serveArgs = {"--port", "0"}});
  ASSERT_TRUE(started.ok()) << started.error().message;
  net::ChildServer& server = *started.value();
  json ready = json::parse(server.process().readyLine());
  EXPECT_EQ(ready["server"], "turfstorm-backend");
  std::ifstream in(server.services() + "/backend/settings.json");
  json settings = json::parse(in);
  EXPECT_EQ(settings["port"], 47820);

  net::HttpClient http;
  net::HttpRequest request;
  request.method = "POST";
  request.url = server.Url("/v1/account/authenticate/device");
  request.body = json{{"id", "turfstorm-program"}, {"secret", "s"}}.dump();
  request.headers = {{"X-Turfstorm-Server-Key", settings["server_key"].get<std::string>()}};
  auto response = http.SendNow(request);
  ASSERT_TRUE(response.ok()) << response.error().message;
  EXPECT_EQ(response->status, 200) << response->body;
  auto stats = server.Admin({{"cmd", "stats"}});
  ASSERT_TRUE(stats.ok());
  // Exactly 1, as the log-in above is the only request of this test to that route.
  EXPECT_EQ(stats.value()["requests"]["/v1/account/authenticate/device"], 1);
  // No secret reaches the log.
  EXPECT_EQ(server.Log().find(json::parse(response->body)["token"].get<std::string>()), std::string::npos);

  // Settings the program refuses: exit 2.
  engine::testing::TempDir dir;
  for (const json& bad : {json{{"database", "mysql://x"}}, json{{"session_seconds", 0}}, json{{"unknown", 1}},
                          json{{"boards", {{"b", {{"operator", "max"}}}}}}}) {
    // Each round starts from the good settings, so the faults do not add up.
    json changed = settings;
    // update replaces whole top-level members: "boards" then holds board "b" alone.
    changed.update(bad);
    std::string path = dir.path() + "/settings.json";
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(path) << changed.dump();
    engine::ChildOptions serve;
    serve.program = TURFSTORM_BACKEND_BINARY;
    serve.args = {"serve", "--settings", path};
    auto code = engine::ChildProcess::Run(serve);
    ASSERT_TRUE(code.ok());
    EXPECT_EQ(code.value(), 2) << bad.dump();
  }
}

}  // namespace
}  // namespace backend::server
