/*
 * Drives a hosted server end to end: clients send requests to the fixture's base address, and the
 * checks look at the replies, at rows read straight from the database and at the captured log.
 * Each test builds its own fixture, but inside a test the calls build on one another, so adding or
 * moving one can upset later expectations about limits, request counts or stored values. Refusals
 * come in two forms, an HTTP status or an error response inside the result, and the checks pin
 * which form a case gives.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/db/connection.h"
#include "platform/engine/log.h"
#include "platform/engine/test_support.h"
#include "platform/hosted/server.h"
#include "platform/hosted/test_client.h"
#include "platform/hosted/test_server.h"
#include "platform/hosted/token.h"

namespace hosted {
namespace {

using nlohmann::json;
using testing::Client;

using Fixture = testing::TestServer;

TEST(HostedServerTest, CallersActOnlyOnThemselves) {
  // Declared before the fixture so that it captures the server's start and, since locals are
  // destroyed in reverse order, outlives the server.
  engine::LogCapture log;
  Fixture f;
  Client alice(f.base), bob(f.base), nobody(f.base);
  json a = f.SignIn(alice, "alice@example.com");
  json b = f.SignIn(bob, "bob@example.com");
  std::string aliceUid = a["user"]["uid"], bobUid = b["user"]["uid"];
  ASSERT_NE(aliceUid, bobUid);

  // Each refusal changes nothing.
  EXPECT_EQ(alice.Call("deleteUser", {{"uid", bobUid}}).status, 403);
  // Bob's refresh token still working shows that the refused delete left his account alone. The
  // same token is used again further down, so refreshing must not use it up.
  EXPECT_EQ(bob.Auth("token", {{"refresh_token", b["refresh_token"]}}).status, 200);
  // One acceptable claim beside an unknown one: the whole call has to fail, and the check on the
  // refreshed token below proves that allow_spam was not stored on the way.
  EXPECT_EQ(alice.Call("setCustomClaims", {{"allow_spam", true}, {"admin", true}}).status, 400);
  EXPECT_EQ(alice.Call("setCustomClaims", {{"allow_spam", "yes"}}).status, 400);
  // Claims are read from a newly issued identity token, because one already handed out cannot show
  // a later change.
  EXPECT_EQ(f.Claims(alice.Auth("token", {{"refresh_token", a["refresh_token"]}}).body["id_token"]).custom.count("allow_spam"), 0u);
  EXPECT_EQ(alice.Call("updateUserPresence", {{"user_id", bobUid}, {"user_state", "turfstorm"}, {"user_status", 1}}).status, 403);
  EXPECT_TRUE(f.Column("SELECT uid FROM presence").empty());
  for (const char* fn : {"setCustomClaims", "saveFeedback", "deleteUser", "updateUserPresence", "getItemProgress",
                         "setItemProgress", "shrinkUrl", "expandUrl"}) {
    // The data lacks members that several of these functions need, such as the url for shrinkUrl,
    // so 401 instead of 400 also shows that the credential is judged before the arguments.
    EXPECT_EQ(nobody.Call(fn, {{"uid", aliceUid}}).status, 401) << fn;
  }
  Client forged(f.base);
  // Just the last four characters change, so the rest still reads as Alice's token and the refusal
  // has to come from verifying it.
  forged.bearer = std::string(alice.bearer).replace(alice.bearer.size() - 4, 4, "AAAA");
  EXPECT_EQ(forged.Call("setCustomClaims", {{"allow_spam", true}}).status, 401);

  // What is allowed, on oneself.
  EXPECT_EQ(alice.Call("setCustomClaims", {{"allow_spam", true}}).response(), "ok");
  auto refreshed = alice.Auth("token", {{"refresh_token", a["refresh_token"]}});
  EXPECT_EQ(f.Claims(refreshed.body["id_token"]).custom["allow_spam"], true);
  EXPECT_EQ(alice.Call("updateUserPresence", {{"user_id", aliceUid}, {"user_state", "turfstorm"}, {"user_status", 1},
                                              {"last_connection", "2026-12-29T01:00:00.0000000Z"}})
                .response(),
            "ok");
  // The address in the data is ignored: the stored row carries the one from the caller's sign-in.
  EXPECT_EQ(alice.Call("saveFeedback", {{"email", "forged@example.com"}, {"feedback", "nice"}, {"sentiment", 1}}).response(), "ok");
  EXPECT_EQ(f.Column("SELECT email FROM feedback"), std::vector<std::string>{"alice@example.com"});

  // Devices: a known vendor id with another secret is refused.
  Client phone(f.base), thief(f.base);
  phone.RegisterDevice("vendor-1");
  auto stolen = thief.Post("/device/register", json{{"vendor_id", "vendor-1"}, {"secret", "another-secret-0123456789"}}.dump());
  EXPECT_EQ(stolen.status, 409);
  // Builds the header value by hand as vendor id, dot, secret, to show that ordinary calls compare
  // the secret too, not just registration.
  thief.device = "vendor-1.another-secret-0123456789";
  EXPECT_EQ(thief.Call("getItemProgress", {{"userId", "vendor-1"}, {"gameId", "g"}, {"item", "x"}}).status, 401);
  Client other(f.base);
  other.RegisterDevice("vendor-2");
  EXPECT_EQ(phone.Call("setItemProgress", {{"userId", "vendor-1"}, {"gameId", "g"}, {"item", "xp"}, {"progress", 5}}).response(), "ok");
  // This device's credential is valid, so the refusal is an "error" response and not a 401. The
  // owner reading 5 and not 9 below proves that nothing was written.
  EXPECT_EQ(other.Call("setItemProgress", {{"userId", "vendor-1"}, {"gameId", "g"}, {"item", "xp"}, {"progress", 9}}).response(), "error");
  EXPECT_EQ(other.Call("getItemProgress", {{"userId", "vendor-1"}, {"gameId", "g"}, {"item", "xp"}}).response(), "error");
  EXPECT_EQ(phone.Call("getItemProgress", {{"userId", "vendor-1"}, {"gameId", "g"}, {"item", "xp"}}).response(), "5");

  // Deleting oneself revokes the refresh tokens; signing out revokes one.
  EXPECT_EQ(alice.Call("deleteUser", {{"uid", aliceUid}}).response(), "ok");
  EXPECT_EQ(alice.Auth("token", {{"refresh_token", a["refresh_token"]}}).status, 401);
  EXPECT_EQ(bob.Auth("signout", {{"refresh_token", b["refresh_token"]}}).status, 200);
  auto revoked = bob.Auth("token", {{"refresh_token", b["refresh_token"]}});
  EXPECT_EQ(revoked.status, 401);
  EXPECT_EQ(revoked.error(), "INVALID_REFRESH_TOKEN");

  // The log has a line per request and none of the credentials.
  f.server->Stop();
  // Read after Stop, which lets replies in flight finish first. Alice's earlier attempt on Bob was
  // answered 403, so this line can only come from her deleting herself.
  EXPECT_TRUE(log.Contains("[hosted] POST /fn/deleteUser 200"));
  // For the device only the part after the first dot is searched for, since the vendor id before
  // it is not secret.
  for (const std::string& secret : {a["id_token"].get<std::string>(), a["refresh_token"].get<std::string>(),
                                    b["refresh_token"].get<std::string>(), phone.device.substr(phone.device.find('.') + 1)}) {
    for (const auto& entry : log.entries()) EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
  }
}

// The limit of 4 is used up exactly: the first link, the reused one and the second key for the
// same address make three, the /4 address is the fourth, and /5 gets 429. A reused key therefore
// counts, while refused addresses do not. Another successful shrink call anywhere in this test
// would move the limit.
TEST(HostedServerTest, ItemProgressAndShortLinks) {
  Fixture f(/*shrinkLimit=*/4);
  Client phone(f.base);
  phone.RegisterDevice("vendor-1");
  // Takes json instead of an integer so that values of the wrong type can be sent as well.
  auto set = [&](json progress) {
    return phone.Call("setItemProgress", {{"userId", "vendor-1"}, {"gameId", "turfstorm"}, {"item", "rating"}, {"progress", progress}}).response();
  };
  auto get = [&](const std::string& item) {
    return phone.Call("getItemProgress", {{"userId", "vendor-1"}, {"gameId", "turfstorm"}, {"item", item}}).response();
  };
  EXPECT_EQ(set(120), "ok");
  EXPECT_EQ(get("rating"), "120");
  EXPECT_EQ(get("never-written"), "0");
  // Progress is a signed 32-bit integer: the first two values lie one step outside its range, the
  // others are a fraction, a string and null. The 120 stored before has to survive them, and the
  // lowest value itself is accepted below.
  for (json bad : {json(2147483648LL), json(-2147483649LL), json(1.5), json("12"), json(nullptr)}) EXPECT_EQ(set(bad), "error") << bad;
  EXPECT_EQ(get("rating"), "120");
  EXPECT_EQ(set(-2147483648LL), "ok");
  EXPECT_EQ(get("rating"), "-2147483648");

  // Returns the whole result, because refusals are told apart by the code inside it.
  auto shrink = [&](const std::string& url, bool reuse) {
    return phone.Call("shrinkUrl", {{"pwd", "ignored"}, {"url", url}, {"reuse", reuse}, {"meta", {{"from", "test"}}}}).body["result"];
  };
  json first = shrink("https://example.com/room?code=ABCD", false);
  ASSERT_EQ(first["response"], "ok") << first.dump();
  std::string key = first["key"];
  EXPECT_EQ(first["url_full"], f.base + "/s/" + key);
  EXPECT_EQ(shrink("https://example.com/room?code=ABCD", true)["key"], key);
  EXPECT_NE(shrink("https://example.com/room?code=ABCD", false)["key"], key);
  json expanded = phone.Call("expandUrl", {{"key", key}}).body["result"];
  EXPECT_EQ(expanded["url"], "https://example.com/room?code=ABCD");
  EXPECT_EQ(expanded["meta"]["from"], "test");
  net::HttpResponse redirect = phone.Get("/s/" + key);
  EXPECT_EQ(redirect.status, 302);
  EXPECT_EQ(redirect.Header("Location"), "https://example.com/room?code=ABCD");
  EXPECT_EQ(phone.Get("/s/unknown").status, 404);
  // The function reports an unknown key as code 404 inside its result, whereas the /s/ route above
  // answers with HTTP status 404.
  json unknown = phone.Call("expandUrl", {{"key", "unknown"}}).body["result"];
  EXPECT_EQ(unknown["response"], "error");
  EXPECT_EQ(unknown["code"], 404);

  // Refused before the limit counts, then the limit (4 a minute here).
  for (const char* bad : {"javascript:alert(1)", "data:text/html,x", "ftp://example.com/", "https://", "/relative",
                          "https://exa mple.com/"}) {
    EXPECT_EQ(shrink(bad, false)["code"], 400) << bad;
  }
  // An over-long address fails as a malformed argument, so the 400 is the HTTP status here and not
  // a code in the result.
  EXPECT_EQ(phone.Call("shrinkUrl", {{"url", std::string(2049, 'a')}}).status, 400);
  EXPECT_EQ(shrink("https://example.com/4", false)["response"], "ok");
  json limited = shrink("https://example.com/5", false);
  EXPECT_EQ(limited["code"], 429);
}

TEST(HostedServerTest, HostileInputIsRefusedOrStoredLiterally) {
  Fixture f;
  Client phone(f.base);
  phone.RegisterDevice("vendor-1");
  // The cases go inward layer by layer: the text, the top-level value, data, then members of the
  // wrong type or length. The last one pads with 1 << 20 = 1048576 characters, so that with its
  // wrapper the body exceeds 1 MiB and gets 413.
  const std::pair<std::string, int> bodies[] = {
      {"not json", 400},
      {"[1,2]", 400},
      {"{\"data\": 3}", 400},
      {"{\"data\": {\"userId\": 7, \"gameId\": \"g\", \"item\": \"i\"}}", 400},
      {"{\"data\": {\"userId\": \"vendor-1\", \"gameId\": \"g\", \"item\": {\"a\": 1}}}", 400},
      {"{\"data\": {\"userId\": \"vendor-1\", \"gameId\": \"g\", \"item\": \"" + std::string(300, 'i') + "\"}}", 400},
      {"{\"data\": {\"pad\": \"" + std::string(1 << 20, 'x') + "\"}}", 413},
  };
  for (const auto& [body, status] : bodies) {
    EXPECT_EQ(phone.Post("/fn/getItemProgress", body).status, status) << body.substr(0, 80);
  }
  EXPECT_EQ(phone.Call("noSuchFunction", json::object()).status, 404);

  // The length is given because a plain literal would end at the NUL: 34 characters come before
  // it, then the NUL and the z make 36.
  std::string item = std::string("x'); DROP TABLE item_progress; --\"\0z", 36);
  EXPECT_EQ(phone.Call("setItemProgress", {{"userId", "vendor-1"}, {"gameId", "g;\""}, {"item", item}, {"progress", 3}}).response(), "ok");
  EXPECT_EQ(phone.Call("getItemProgress", {{"userId", "vendor-1"}, {"gameId", "g;\""}, {"item", item}}).response(), "3");
  // The same name cut off at the NUL is a different item and reads as never written, so names are
  // compared over their full length.
  EXPECT_EQ(phone.Call("getItemProgress", {{"userId", "vendor-1"}, {"gameId", "g;\""}, {"item", "x'); DROP TABLE item_progress; --\""}}).response(), "0");

  Client anonymous(f.base);
  for (const std::string& email : std::vector<std::string>{"a\"b@example.com", "a;b@example.com", std::string("a\0b@example.com", 15), "Name <a@example.com>",
                            "a@example", "@example.com", "a@@example.com", std::string(250, 'a') + "@x.com"}) {
    // A string that is no usable address gets an error response for the user interface to act on;
    // a value that is not a string, as below, is a 400.
    EXPECT_EQ(anonymous.Call("sendLinkEmailClientNew", {{"email", email}, {"checkEmail", false}}).response(), "ERROR_INVALID_EMAIL") << email;
  }
  EXPECT_EQ(anonymous.Call("sendLinkEmailClientNew", {{"email", 12}}).status, 400);

  Client alice(f.base);
  // Surrounding spaces and capitals are normalised at sign-in; the users table below holds the
  // trimmed, lower-case form.
  f.SignIn(alice, "  Alice@Example.COM ");
  std::string feedback = std::string("it's; \"great\"\0!", 15);
  EXPECT_EQ(alice.Call("saveFeedback", {{"feedback", feedback}, {"sentiment", 2}}).response(), "ok");
  EXPECT_EQ(f.Column("SELECT feedback FROM feedback"), std::vector<std::string>{feedback});
  EXPECT_EQ(f.Column("SELECT email FROM users"), std::vector<std::string>{"alice@example.com"});
  EXPECT_EQ(alice.Call("saveFeedback", {{"feedback", std::string(4097, 'f')}}).status, 400);
}

TEST(HostedServerTest, AdminSwitchesFailHoldDelayOrAnswerForARoute) {
  Fixture f;
  Client phone(f.base);
  phone.RegisterDevice("vendor-1");
  const json get = {{"userId", "vendor-1"}, {"gameId", "g"}, {"item", "x"}};
  const std::string route = "/fn/getItemProgress";

  // The switch counts down by itself: two calls fail with 503 and the third reaches the function
  // without a clear.
  f.server->Admin({{"cmd", "switch"}, {"route", route}, {"fail", 2}});
  EXPECT_EQ(phone.Call("getItemProgress", get).status, 503);
  EXPECT_EQ(phone.Call("getItemProgress", get).status, 503);
  EXPECT_EQ(phone.Call("getItemProgress", get).response(), "0");

  f.server->Admin({{"cmd", "switch"}, {"route", route}, {"status", 200}, {"body", {{"result", {{"response", "77"}}}}}});
  EXPECT_EQ(phone.Call("getItemProgress", get).response(), "77");

  // The canned 77 must not outlast this switch: the delayed call gives the real "0" again.
  f.server->Admin({{"cmd", "switch"}, {"route", route}, {"delay_ms", 300}});
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(phone.Call("getItemProgress", get).response(), "0");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

  // Behind never-answer a call fails at its own limit.
  f.server->Admin({{"cmd", "switch"}, {"route", route}, {"never", true}});
  // Posts directly, wrapping the data by hand, to set a limit of 0.5 seconds for this call. Status
  // 0 means that no reply came.
  auto held = phone.Post(route, json{{"data", get}}.dump(), 0.5);
  EXPECT_EQ(held.status, 0);
  EXPECT_NE(phone.lastError.find("no complete reply within"), std::string::npos) << phone.lastError;
  EXPECT_EQ(f.server->Admin({{"cmd", "stats"}})["held"], 1);
  f.server->Admin({{"cmd", "clear"}});
  EXPECT_EQ(phone.Call("getItemProgress", get).response(), "0");

  json stats = f.server->Admin({{"cmd", "stats"}});
  // Seven calls reached the route: three around the fail switch, then the canned, delayed and held
  // ones, and the one after the clear. Switched answers count too, and "clear" leaves the counters
  // alone.
  EXPECT_EQ(stats["requests"][route], 7);
  std::int64_t before = f.server->Now();
  f.server->Admin({{"cmd", "clock"}, {"offset_seconds", 660}});
  // At least, not exactly, 660: real time also passes between the two readings.
  EXPECT_GE(f.server->Now() - before, 660);
  EXPECT_TRUE(f.server->Admin({{"cmd", "nonsense"}}).contains("error"));
}

}  // namespace
}  // namespace hosted
