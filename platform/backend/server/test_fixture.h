// What the backend's tests share: an in-process server on fresh keys and
// storage, the hosted identity key to mint identity tokens with, and calls
// over real HTTP. Header only: it is not part of the library.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/backend/server/backend_settings.h"
#include "platform/backend/server/server.h"
#include "platform/db/postgres_test_support.h"
#include "platform/engine/jwt.h"
#include "platform/engine/test_support.h"
#include "platform/hosted/token.h"
#include "platform/net/http_client.h"

namespace backend::server::testing {

// A status of 0 means that no HTTP response came at all. code() gives an empty string for a reply
// without an error, so a test can compare it without checking the body's shape first.
struct Reply {
  int status = 0;
  nlohmann::json body;
  std::string code() const {
    return body.is_object() && body.contains("error") ? body["error"].value("code", "") : std::string();
  }
};

enum class Engine { Sqlite, Postgres };

// A suite run on both engines: INSTANTIATE_TEST_SUITE_P(Engines, Suite,
// ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName).
class EngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    // Without a Postgres server the Postgres half of a suite is skipped, not failed; the Sqlite
    // half still runs.
    if (GetParam() == Engine::Postgres && db::testing::PostgresServer().empty()) GTEST_SKIP() << db::testing::kNoPostgres;
  }
};

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

// Members are destroyed in reverse order, so the client and the server go before the scratch
// database and the directory they use. Keep dir and postgres declared ahead of server.
struct Fixture {
  engine::testing::TempDir dir;
  std::unique_ptr<db::testing::ScratchPostgres> postgres;
  BackendSettings settings;
  engine::crypto::Ed25519PrivateKey identityKey;
  std::unique_ptr<BackendServer> server;
  std::string base;
  net::HttpClient http;

  // `adjust` changes the settings before the server starts.
  template <class Adjust>
  Fixture(Engine engine, Adjust adjust) {
    auto path = InitBackendServices(dir.path());
    EXPECT_TRUE(path.ok()) << path.error().message;
    auto loaded = LoadBackendSettings(path.value());
    EXPECT_TRUE(loaded.ok()) << loaded.error().message;
    settings = std::move(loaded.value());
    // Port 0 lets the system pick a free port, so fixtures can run side by side; the real port is
    // read back from the server for the base URL below.
    settings.port = 0;
    settings.threads = 4;
    if (engine == Engine::Postgres) {
      postgres = std::make_unique<db::testing::ScratchPostgres>();
      settings.database = postgres->url();
    }
    // Runs after the defaults above, so a test can override any of them, and before Start, which
    // takes the settings as they are then.
    adjust(settings);
    std::ifstream in(dir.path() + "/hosted/identity_private_key.pem");
    std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The private key that InitBackendServices left in the directory is loaded, so that IdToken
    // can sign as the hosted services would.
    identityKey = engine::crypto::PrivateKeyFromPem(pem).value();
    auto started = BackendServer::Start(settings);
    EXPECT_TRUE(started.ok()) << started.error().message;
    server = std::move(started.value());
    base = "http://127.0.0.1:" + std::to_string(server->port());
  }
  explicit Fixture(Engine engine) : Fixture(engine, [](BackendSettings&) {}) {}

  // Sends one request and waits for its response. The server key goes with every call, the bearer
  // token only when one is given, and a null body is sent as empty text, not as the word "null".
  Reply Call(const std::string& method, const std::string& path, const nlohmann::json& body,
             const std::string& token = "") {
    net::HttpRequest request;
    request.method = method;
    request.url = base + path;
    request.body = body.is_null() ? "" : body.dump();
    request.headers = {{"Content-Type", "application/json"}, {"X-Turfstorm-Server-Key", settings.serverKey}};
    if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
    auto response = http.SendNow(request);
    Reply reply;
    if (!response.ok()) {
      // A transport failure marks the test as failed but doesn't stop it; the caller gets a Reply
      // with status 0.
      ADD_FAILURE() << method << " " << path << ": " << response.error().message;
      return reply;
    }
    reply.status = response->status;
    // Parsing doesn't throw: a body that isn't JSON gives a discarded value, which is not an
    // object, so code() stays empty.
    reply.body = nlohmann::json::parse(response->body, nullptr, false);
    return reply;
  }
  Reply Post(const std::string& path, const nlohmann::json& body, const std::string& token = "") {
    return Call("POST", path, body, token);
  }

  // An identity token of the hosted services; the claims can be spoiled.
  std::string IdToken(const std::string& subject, std::int64_t lifetime = 3600, std::string audience = "") {
    hosted::IdClaims claims;
    claims.audience = audience.empty() ? settings.hostedProjectId : audience;
    claims.subject = subject;
    // The server's own clock is used, cut from milliseconds to seconds. At 1000000 ms the token is
    // issued at 1000 and, with the default lifetime, expires at 4600; a lifetime of -10 gives 990,
    // a token already expired.
    claims.issuedAt = server->NowMs() / 1000;
    claims.expiresAt = claims.issuedAt + lifetime;
    return hosted::MintIdToken(claims, identityKey);
  }

  struct Login {
    std::string token;
    std::string refresh;
    std::string userId;
    bool created = false;
  };
  Login FromReply(const Reply& reply) {
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    Login login;
    // The expectation above doesn't end the function, so this return keeps the reads below away
    // from an error body. The Login then has empty texts.
    if (reply.status != 200) return login;
    login.token = reply.body["token"];
    login.refresh = reply.body["refresh_token"];
    login.created = reply.body["created"];
    // The login reply isn't used for the user id; a second call with the new token fetches it,
    // which also shows that the token works.
    login.userId = Call("GET", "/v1/account", nullptr, login.token).body["user"]["id"];
    return login;
  }
  Login Device(const std::string& id, const std::string& secret = "device-secret") {
    return FromReply(Post("/v1/account/authenticate/device", {{"id", id}, {"secret", secret}, {"create", true}}));
  }
  // The same id serves as the custom id and as the subject of the identity token sent along, so
  // the two match.
  Login Custom(const std::string& id) {
    return FromReply(Post("/v1/account/authenticate/custom",
                          {{"id", id}, {"create", true}, {"vars", {{"firebase_token", IdToken(id)}}}}));
  }
  nlohmann::json Notices(bool clear = true) { return server->Admin({{"cmd", "notices"}, {"clear", clear}})["notices"]; }
};

// Claims of a JWT without checking it, as a client decodes them.
inline nlohmann::json DecodeClaims(const std::string& token) {
  // A token that can't be read gives a null JSON value instead of an exception.
  auto jwt = engine::ReadJwt(token);
  return jwt.ok() ? jwt->payload : nlohmann::json();
}

}  // namespace backend::server::testing
