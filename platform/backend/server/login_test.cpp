// Log-in by device and by custom id, refresh, log-out, links and the move of
// a device account to a signed-in one, over real HTTP to an in-process server.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/backend/server/test_fixture.h"

namespace backend::server {
namespace {

using nlohmann::json;
using testing::Fixture;

// Drives log-in, sessions and account changes over HTTP, on each engine and with a new server per
// test. Logging in through the fixture gives a session token and a refresh token, which later
// calls present, and DecodeClaims looks inside them. Expiry and rate limits are reached by
// shifting the server's clock through Admin, so no test has to sleep. The last test joins the
// pieces into the two ways a device player can reach a signed-in account.
class LoginTest : public testing::EngineTest {};
INSTANTIATE_TEST_SUITE_P(Engines, LoginTest, ::testing::Values(testing::Engine::Sqlite, testing::Engine::Postgres),
                         testing::EngineName);

constexpr const char* kDevice = "/v1/account/authenticate/device";
constexpr const char* kCustom = "/v1/account/authenticate/custom";

TEST_P(LoginTest, DeviceLogInCreatesOnceAndChecksItsSecret) {
  Fixture f(GetParam());
  auto first = f.Device("turfstorm-vendor1");
  EXPECT_TRUE(first.created);
  // The same id and secret must find the first user again; only the first log-in may report a
  // creation.
  auto again = f.Device("turfstorm-vendor1");
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.userId, first.userId);

  // Status and code are compared separately. The NUL case passes its length, 13, because a plain
  // literal would end at the NUL and arrive as a harmless shorter id.
  struct Case {
    const char* name;
    json body;
    int status;
    const char* code;
  } cases[] = {
      {"unknown id without create", {{"id", "turfstorm-other"}, {"secret", "s"}, {"create", false}}, 404, "NOT_FOUND"},
      {"another secret", {{"id", "turfstorm-vendor1"}, {"secret", "not-it"}}, 401, "UNAUTHENTICATED"},
      {"empty id", {{"id", ""}, {"secret", "s"}}, 400, "BAD_REQUEST"},
      {"no vendor id", {{"id", "turfstorm-"}, {"secret", "s"}}, 400, "BAD_REQUEST"},
      {"129 bytes", {{"id", std::string(129, 'a')}, {"secret", "s"}}, 400, "BAD_REQUEST"},
      {"a control character", {{"id", "turfstorm-a\nb"}, {"secret", "s"}}, 400, "BAD_REQUEST"},
      {"a NUL", {{"id", std::string("turfstorm-a\0b", 13)}, {"secret", "s"}}, 400, "BAD_REQUEST"},
      {"no secret", {{"id", "turfstorm-vendor2"}}, 400, "BAD_REQUEST"},
  };
  for (const Case& c : cases) {
    auto reply = f.Post(kDevice, c.body);
    EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body.dump();
    EXPECT_EQ(reply.code(), c.code) << c.name;
  }
  // Quotes and semicolons are ordinary characters of an id.
  auto odd = f.Device("turfstorm-'; DROP TABLE users; --\"");
  EXPECT_TRUE(odd.created);
  // The id must come back byte for byte, neither escaped nor cut.
  EXPECT_EQ(f.Call("GET", "/v1/account", nullptr, odd.token).body["devices"][0]["id"],
            "turfstorm-'; DROP TABLE users; --\"");
}

TEST_P(LoginTest, GuessingADeviceSecretIsRateLimited) {
  // A small limit of its own keeps the test independent of the default setting.
  Fixture f(GetParam(), [](BackendSettings& s) { s.deviceFailuresPerMinute = 3; });
  f.Device("turfstorm-guarded", "right");
  // Uses up the whole allowance; each of the three is still answered as an ordinary wrong secret.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.Post(kDevice, {{"id", "turfstorm-guarded"}, {"secret", "wrong"}}).code(), "UNAUTHENTICATED");
  }
  // Now even the right secret waits: a guess learns nothing.
  EXPECT_EQ(f.Post(kDevice, {{"id", "turfstorm-guarded"}, {"secret", "right"}}).code(), "RATE_LIMITED");
  // 61 seconds take the failures out of the one-minute span, after which the right secret works
  // again.
  f.server->Admin({{"cmd", "clock"}, {"offset_seconds", 61}});
  EXPECT_EQ(f.Post(kDevice, {{"id", "turfstorm-guarded"}, {"secret", "right"}}).status, 200);
}

TEST_P(LoginTest, ServerKeyNamesTheBuild) {
  Fixture f(GetParam());
  // Built by hand so that it carries a key other than the one the fixture's server expects.
  net::HttpRequest request;
  request.method = "POST";
  request.url = f.base + kDevice;
  request.body = json{{"id", "turfstorm-x"}, {"secret", "s"}}.dump();
  request.headers = {{"X-Turfstorm-Server-Key", "another-build"}};
  auto response = f.http.SendNow(request);
  ASSERT_TRUE(response.ok());
  EXPECT_EQ(response->status, 401);
}

TEST_P(LoginTest, ConcurrentCreatesOfOneIdGiveOneUser) {
  Fixture f(GetParam());
  // Sized before the threads start and never resized, so each thread can write its own slot
  // without a lock.
  std::vector<std::string> users(20);
  std::vector<std::thread> threads;
  for (int i = 0; i < 20; ++i) {
    // The index is copied because the loop goes on changing it while the thread runs.
    threads.emplace_back([&, i] {
      net::HttpClient http;
      net::HttpRequest request;
      request.method = "POST";
      request.url = f.base + kDevice;
      request.body = json{{"id", "turfstorm-race"}, {"secret", "s"}}.dump();
      request.headers = {{"X-Turfstorm-Server-Key", f.settings.serverKey}};
      auto response = http.SendNow(request);
      // A failed request leaves its slot empty, and the empty string then shows up below as a
      // second user.
      if (response.ok() && response->status == 200) {
        users[i] = testing::DecodeClaims(json::parse(response->body)["token"])["user_id"];
      }
    });
  }
  // The slots may be read only once every thread has finished writing.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(std::set<std::string>(users.begin(), users.end()).size(), 1u);
  // If all requests had failed, the set would hold just one empty string and pass the size check;
  // this rules that out.
  EXPECT_FALSE(users[0].empty());
}

TEST_P(LoginTest, CustomLogInProvesTheIdentity) {
  Fixture f(GetParam());
  auto first = f.Custom("hosted-uid-1");
  EXPECT_TRUE(first.created);
  EXPECT_FALSE(f.Custom("hosted-uid-1").created);

  Fixture other(GetParam());  // another key pair, another server
  // Always asks for hosted-uid-1, so only the token varies. An empty one is left out of the vars
  // altogether.
  auto attempt = [&](const std::string& token) {
    json vars = json::object();
    if (!token.empty()) vars["firebase_token"] = token;
    return f.Post(kCustom, {{"id", "hosted-uid-1"}, {"vars", vars}});
  };
  std::string altered = f.IdToken("hosted-uid-1");
  // Flips one bit in the part after the first dot, so the signature no longer fits the content.
  altered[altered.find('.') + 3] ^= 1;
  // Each token fails for a single reason: subject, lifetime, audience, content or key. The
  // lifetime of -10 seconds has already run out when the token is made.
  struct Case {
    const char* name;
    std::string token;
  } cases[] = {
      {"missing", ""},
      {"another subject", f.IdToken("hosted-uid-2")},
      {"expired", f.IdToken("hosted-uid-1", -10)},
      {"another audience", f.IdToken("hosted-uid-1", 3600, "another-project")},
      {"altered", altered},
      {"another key pair", other.IdToken("hosted-uid-1")},
  };
  for (const Case& c : cases) EXPECT_EQ(attempt(c.token).code(), "UNAUTHENTICATED") << c.name;
  // Here the proof is good and only the account is missing, so the answer is NOT_FOUND and not
  // UNAUTHENTICATED.
  EXPECT_EQ(f.Post(kCustom, {{"id", "nobody"}, {"create", false}, {"vars", {{"firebase_token", f.IdToken("nobody")}}}})
                .code(),
            "NOT_FOUND");
}

TEST_P(LoginTest, TokensExpireRefreshAndLogOut) {
  Fixture f(GetParam(), [](BackendSettings& s) {
    // Short lives, with the refresh token lasting longer, leave a span in which only the refresh
    // token is still valid.
    s.sessionSeconds = 2;
    s.refreshSeconds = 10;
  });
  auto login = f.FromReply(f.Post(
      kCustom, {{"id", "uid-t"}, {"vars", {{"firebase_token", f.IdToken("uid-t")}, {"game_id", "turfstorm"}}}}));
  // The identity token stays out of both tokens.
  for (const std::string& token : {login.token, login.refresh}) {
    json claims = testing::DecodeClaims(token);
    EXPECT_EQ(claims["user_id"], login.userId);
    // An exact comparison: game_id is carried over and nothing else may be left in the vars.
    EXPECT_EQ(claims["vars"], json({{"game_id", "turfstorm"}}));
    EXPECT_EQ(token.find(f.IdToken("uid-t").substr(0, 20)), std::string::npos);
  }
  // Three seconds end the session token's two, but not the refresh token's ten.
  f.server->Admin({{"cmd", "clock"}, {"offset_seconds", 3}});
  EXPECT_EQ(f.Call("GET", "/v1/account", nullptr, login.token).code(), "UNAUTHENTICATED");
  auto refreshed = f.Post("/v1/account/session/refresh", {{"token", login.refresh}});
  ASSERT_EQ(refreshed.status, 200) << refreshed.body.dump();
  std::string token = refreshed.body["token"];
  // A refresh continues the same session under a new token.
  EXPECT_EQ(testing::DecodeClaims(token)["session_id"], testing::DecodeClaims(login.token)["session_id"]);
  EXPECT_EQ(f.Call("GET", "/v1/account", nullptr, token).status, 200);

  EXPECT_EQ(f.Post("/v1/session/logout", json::object(), token).status, 200);
  EXPECT_EQ(f.Call("GET", "/v1/account", nullptr, token).code(), "UNAUTHENTICATED");
  // Logging out ends the session as a whole, so its refresh token fails too although it has not
  // expired.
  EXPECT_EQ(f.Post("/v1/account/session/refresh", {{"token", refreshed.body["refresh_token"]}}).code(),
            "UNAUTHENTICATED");
  // A refresh token outlives its session token only to its own expiry.
  auto second = f.Custom("uid-t");
  // The 3 seconds already set plus 11, one more than the ten a refresh token lives.
  f.server->Admin({{"cmd", "clock"}, {"offset_seconds", 3 + 11}});
  EXPECT_EQ(f.Post("/v1/account/session/refresh", {{"token", second.refresh}}).code(), "UNAUTHENTICATED");
}

TEST_P(LoginTest, AccountUpdateKeepsAbsentMembersAndDeleteEndsTokens) {
  Fixture f(GetParam());
  auto a = f.Device("turfstorm-acc");
  auto b = f.Device("turfstorm-acc2");
  EXPECT_EQ(f.Call("PUT", "/v1/account", {{"display_name", "Zoë \"Z\"; --"}, {"avatar_url", "avatar_3"}}, a.token).status,
            200);
  // Sends a single member; the name and avatar from the call before must survive it.
  EXPECT_EQ(f.Call("PUT", "/v1/account", {{"lang_tag", "de"}}, a.token).status, 200);
  json user = f.Call("GET", "/v1/account", nullptr, a.token).body["user"];
  EXPECT_EQ(user["display_name"], "Zoë \"Z\"; --");
  EXPECT_EQ(user["avatar_url"], "avatar_3");
  EXPECT_EQ(user["lang_tag"], "de");
  EXPECT_EQ(user["metadata"], "{}");
  EXPECT_EQ(user["online"], false);
  // The name the server gave the other player, and therefore one that is taken.
  std::string bName = f.Call("GET", "/v1/account", nullptr, b.token).body["user"]["username"];
  EXPECT_EQ(f.Call("PUT", "/v1/account", {{"username", bName}}, a.token).code(), "CONFLICT");
  EXPECT_EQ(f.Call("PUT", "/v1/account", {{"display_name", std::string(65, 'x')}}, a.token).code(), "BAD_REQUEST");
  // The length of 3 keeps the NUL in the string; the bare literal would end after "a".
  EXPECT_EQ(f.Call("PUT", "/v1/account", {{"display_name", std::string("a\0b", 3)}}, a.token).code(), "BAD_REQUEST");

  EXPECT_EQ(f.Call("DELETE", "/v1/account", nullptr, a.token).status, 200);
  // The token has not run out; it is refused because its account is gone.
  EXPECT_EQ(f.Call("GET", "/v1/account", nullptr, a.token).code(), "UNAUTHENTICATED");
  // Looking up a deleted user gives an empty list and no error.
  EXPECT_TRUE(f.Post("/v1/users", {{"ids", {a.userId}}}, b.token).body["users"].empty());
  // The device id is free again: a new account.
  auto again = f.Device("turfstorm-acc");
  EXPECT_TRUE(again.created);
  EXPECT_NE(again.userId, a.userId);
}

// The two outcomes of moving a device player to a signed-in account.
TEST_P(LoginTest, MigrationLinksOrLeavesTheDeviceAccount) {
  Fixture f(GetParam());
  // No account has the custom id: the device account takes it and drops the device.
  auto device = f.Device("turfstorm-phone");
  // NOT_FOUND is the answer that opens the first way: the custom id is free to be linked.
  auto query = f.Post("/v1/rpc/RPC_QUERY_NAKAMA_ID",
                      {{"user_id", device.userId}, {"custom_id", "uid-new"}, {"quillfern_plus", true}}, device.token);
  EXPECT_EQ(query.code(), "NOT_FOUND");
  EXPECT_EQ(f.Post("/v1/account/link/custom", {{"id", "uid-new"}, {"identity_token", f.IdToken("uid-new")}},
                   device.token)
                .status,
            200);
  // Works only after the link, since an account may not give up its last identity, as the end of
  // this test shows.
  EXPECT_EQ(f.Post("/v1/account/unlink/device", {{"id", "turfstorm-phone"}}, device.token).status, 200);
  // The refresh token dates from before the link and stays usable. It may bring new vars, from
  // which the identity token is again removed.
  auto refreshed = f.Post("/v1/account/session/refresh",
                          {{"token", device.refresh}, {"vars", {{"anonymous", "0"}, {"firebase_token", "x"}}}});
  ASSERT_EQ(refreshed.status, 200);
  EXPECT_EQ(testing::DecodeClaims(refreshed.body["token"])["user_id"], device.userId);
  EXPECT_FALSE(testing::DecodeClaims(refreshed.body["token"])["vars"].contains("firebase_token"));
  json account = f.Call("GET", "/v1/account", nullptr, refreshed.body["token"]).body;
  EXPECT_EQ(account["custom_id"], "uid-new");
  EXPECT_TRUE(account["devices"].empty());
  // Signing in with the custom id now reaches the account that began on the device, so its user id
  // is kept.
  EXPECT_EQ(f.Custom("uid-new").userId, device.userId);
  // The same device later logs in to a new anonymous account.
  EXPECT_NE(f.Device("turfstorm-phone").userId, device.userId);

  // An account has it: the device account stays as it was, the player moves.
  auto existing = f.Custom("uid-old");
  auto phone = f.Device("turfstorm-tablet");
  // Now the id is taken, and the reply names the account to move to.
  query = f.Post("/v1/rpc/RPC_QUERY_NAKAMA_ID", {{"user_id", phone.userId}, {"custom_id", "uid-old"}}, phone.token);
  EXPECT_EQ(query.body["nakama_id"], existing.userId);
  EXPECT_EQ(f.Post("/v1/session/logout", json::object(), phone.token).status, 200);
  EXPECT_EQ(f.Custom("uid-old").userId, existing.userId);
  // Nothing was linked or merged: the device still opens its own account.
  EXPECT_EQ(f.Device("turfstorm-tablet").userId, phone.userId);

  // A taken custom id and the last identity cannot move.
  auto third = f.Device("turfstorm-third");
  // The identity is proven, yet the id already belongs to another account.
  EXPECT_EQ(f.Post("/v1/account/link/custom", {{"id", "uid-old"}, {"identity_token", f.IdToken("uid-old")}},
                   third.token)
                .code(),
            "CONFLICT");
  // The token is genuine but speaks for another id than the one to be linked.
  EXPECT_EQ(f.Post("/v1/account/link/custom", {{"id", "uid-x"}, {"identity_token", f.IdToken("uid-y")}}, third.token)
                .code(),
            "UNAUTHENTICATED");
  // The device is this account's only identity; without it nobody could log in to the account
  // again.
  EXPECT_EQ(f.Post("/v1/account/unlink/device", {{"id", "turfstorm-third"}}, third.token).code(), "CONFLICT");
  // The device exists, but on another account, and is treated as unknown here.
  EXPECT_EQ(f.Post("/v1/account/unlink/device", {{"id", "turfstorm-tablet"}}, third.token).code(), "NOT_FOUND");
}

}  // namespace
}  // namespace backend::server
