// What the server acknowledged survives SIGKILL: writers create accounts,
// link custom ids and ask for friendships while the program is killed at a
// random moment; after each restart every acknowledged write is there.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <random>
#include <thread>

#include "platform/backend/server/test_fixture.h"
#include "platform/engine/child_process.h"
#include "platform/hosted/token.h"
#include "platform/net/child_server.h"

namespace backend::server {
namespace {

using nlohmann::json;

// The tests of this class run once for each engine listed below.
class DurabilityTest : public testing::EngineTest {};
INSTANTIATE_TEST_SUITE_P(Engines, DurabilityTest,
                         ::testing::Values(testing::Engine::Sqlite, testing::Engine::Postgres), testing::EngineName);

// A services folder with a running server and the key to sign identity tokens for it. Members are
// destroyed in reverse order, so the server goes before the database it uses, and the folder goes
// last.
struct Child {
  engine::testing::TempDir dir;
  std::unique_ptr<db::testing::ScratchPostgres> postgres;
  std::unique_ptr<net::ChildServer> server;
  json settings;
  engine::crypto::Ed25519PrivateKey identityKey;

  explicit Child(testing::Engine engine) {
    engine::ChildOptions init;
    init.program = TURFSTORM_BACKEND_BINARY;
    init.args = {"init", "--services", dir.path()};
    EXPECT_EQ(engine::ChildProcess::Run(init).value(), 0);
    std::string path = dir.path() + "/backend/settings.json";
    settings = json::parse(std::ifstream(path));
    // The file is changed between init and start, because the server learns its database from it.
    // SQLite keeps what init wrote.
    if (engine == testing::Engine::Postgres) {
      postgres = std::make_unique<db::testing::ScratchPostgres>();
      settings["database"] = postgres->url();
      std::ofstream(path) << settings.dump(2);
    }
    // The test plays the identity issuer: it signs with the private half, and the server checks
    // with the public one.
    std::ifstream in(dir.path() + "/hosted/identity_private_key.pem");
    identityKey = engine::crypto::PrivateKeyFromPem(std::string(std::istreambuf_iterator<char>(in), {})).value();
    auto started = net::ChildServer::Start({.program = TURFSTORM_BACKEND_BINARY,
                                            .settings = "backend/settings.json",
                                            .services = dir.path(),
                                            .serveArgs = {"--port", "0"}});
    // A constructor cannot use ASSERT, so on failure server stays null and the test itself stops
    // on that.
    EXPECT_TRUE(started.ok()) << started.error().message;
    if (started.ok()) server = std::move(started.value());
  }

  std::string IdToken(const std::string& subject) const {
    hosted::IdClaims claims;
    // The audience has to be the project id from the same settings the server runs with.
    claims.audience = settings["hosted_project_id"];
    claims.subject = subject;
    claims.issuedAt = std::time(nullptr);
    claims.expiresAt = claims.issuedAt + 3600;
    return hosted::MintIdToken(claims, identityKey);
  }
};

// One HTTP call; status 0 when there was no answer.
testing::Reply Call(net::HttpClient& http, const std::string& url, const json& body, const std::string& key,
                    const std::string& token = "") {
  net::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.body = body.dump();
  request.timeout = 5;
  request.headers = {{"X-Turfstorm-Server-Key", key}};
  if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
  auto response = http.SendNow(request);
  testing::Reply reply;
  if (!response.ok()) return reply;
  reply.status = response->status;
  // Parsing without exceptions turns a broken body into a discarded value instead of ending a
  // writer thread with a throw.
  reply.body = json::parse(response->body, nullptr, false);
  return reply;
}

TEST_P(DurabilityTest, AcknowledgedWritesSurviveSigkill) {
  Child child(GetParam());
  ASSERT_TRUE(child.server);
  net::ChildServer& server = *child.server;
  std::string key = child.settings["server_key"];
  std::mt19937 random(std::random_device{}());
  constexpr int kRuns = 20, kWriters = 6;
  // What each writer had acknowledged: a device account, its linked custom
  // id and its request to the previous account.
  struct Acked {
    std::string device, custom, userId, previousUser;
    bool linked = false, asked = false;
  };
  std::vector<Acked> all;
  for (int run = 0; run < kRuns; ++run) {
    // Each writer touches only its own list, and the outer vector is sized before the threads
    // start and read after they are joined, so no lock is needed.
    std::vector<std::vector<Acked>> acked(kWriters);
    std::atomic<bool> killed{false};
    std::vector<std::thread> writers;
    // Asked again in every run, since the server was started with port 0 and its address need not
    // be the same after a restart.
    std::string base = server.Url("");
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        net::HttpClient http;
        std::string previous;
        for (int n = 0; !killed; ++n) {
          Acked a;
          // Run, writer and count make the id unique, for example "turfstorm-r3w2n0", so each
          // log-in creates a new account.
          a.device = "turfstorm-r" + std::to_string(run) + "w" + std::to_string(w) + "n" + std::to_string(n);
          auto login = Call(http, base + "/v1/account/authenticate/device", {{"id", a.device}, {"secret", "s"}}, key);
          if (login.status != 200) return;
          std::string token = login.body["token"];
          a.userId = testing::DecodeClaims(token)["user_id"];
          // Recorded as soon as the 200 is in. The later steps overwrite this entry when they are
          // acknowledged, so a kill in between leaves the account to be checked but not the link.
          acked[w].push_back(a);
          a.custom = "uid-" + a.device;
          if (Call(http, base + "/v1/account/link/custom", {{"id", a.custom}, {"identity_token", child.IdToken(a.custom)}},
                   key, token)
                  .status != 200)
            return;
          a.linked = true;
          acked[w].back() = a;
          // A writer's first account in a run has no earlier one to ask.
          if (!previous.empty()) {
            if (Call(http, base + "/v1/friends/add", {{"ids", {previous}}}, key, token).status != 200) return;
            a.previousUser = previous;
            a.asked = true;
            acked[w].back() = a;
          }
          previous = a.userId;
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(30, 250)(random)));
    // Death by signal 9 is reported as 128 + 9 = 137; another value would mean the server had
    // ended by itself.
    EXPECT_EQ(server.process().Kill(), 128 + SIGKILL);
    // Set after the kill, so the writers are still sending when it strikes. A call cut off by it
    // gets no answer, and its writer returns without recording it.
    killed = true;
    for (auto& writer : writers) writer.join();
    auto restarted = server.Restart();
    ASSERT_TRUE(restarted.ok()) << restarted.error().message;
    // The checks wait until all runs are over: writes of the first run have then been through 20
    // kills, those of the last through one.
    for (auto& list : acked) all.insert(all.end(), list.begin(), list.end());
  }

  net::HttpClient http;
  std::string base = server.Url("");
  int checked = 0;
  for (const Acked& a : all) {
    // With "create" false a lost account gives 404. Otherwise the log-in would make a new one and
    // hide the loss behind a 200.
    auto device = Call(http, base + "/v1/account/authenticate/device",
                       {{"id", a.device}, {"secret", "s"}, {"create", false}}, key);
    ASSERT_EQ(device.status, 200) << a.device << ": " << device.body.dump();
    EXPECT_EQ(testing::DecodeClaims(device.body["token"])["user_id"], a.userId) << a.device;
    if (a.linked) {
      auto custom = Call(http, base + "/v1/account/authenticate/custom",
                         {{"id", a.custom}, {"create", false}, {"vars", {{"firebase_token", child.IdToken(a.custom)}}}},
                         key);
      ASSERT_EQ(custom.status, 200) << a.custom;
      // The link must lead to the same user as the device, not merely to some account.
      EXPECT_EQ(testing::DecodeClaims(custom.body["token"])["user_id"], a.userId) << a.custom;
    }
    if (a.asked) {
      auto friends = Call(http, base + "/v1/friends/list", {{"state", 1}}, key, device.body["token"]);
      ASSERT_EQ(friends.status, 200);
      bool found = false;
      for (const json& entry : friends.body["friends"]) found = found || entry["user"]["id"] == a.previousUser;
      EXPECT_TRUE(found) << a.device << " asked " << a.previousUser;
    }
    ++checked;
  }
  // Without this the test would pass if no writer ever had an answer.
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace backend::server
