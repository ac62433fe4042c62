#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/hosted/test_client.h"
#include "platform/hosted/test_server.h"

namespace hosted {
namespace {

using nlohmann::json;
using testing::Client;
using testing::TestServer;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

TEST(DeviceServicesTest, ConfigServesTextsAndKeepsTheLastGoodFile) {
  engine::testing::TempDir files;
  std::string path = files.path() + "/remote_config.json";
  WriteFile(path, R"({"required_app_version": "1.2", "flag": true, "orielp_index": {"posts": [1, 2]}})");
  TestServer f(60, [&](HostedSettings& s) { s.remoteConfigFile = path; });
  Client device(f.base);
  EXPECT_EQ(device.GetJson("/config?app_version=1.0").status, 401);
  device.RegisterDevice("config-device");

  auto first = device.GetJson("/config?app_version=1.0");
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.body["values"], json({{"required_app_version", "1.2"}, {"flag", "true"},
                                        {"orielp_index", R"({"posts":[1,2]})"}}));
  WriteFile(path, "{ not json at all");
  EXPECT_EQ(device.GetJson("/config").body, first.body);
  WriteFile(path, R"({"required_app_version": "2.0"})");
  auto changed = device.GetJson("/config").body;
  EXPECT_EQ(changed["values"], json({{"required_app_version", "2.0"}}));
  EXPECT_NE(changed["version"], first.body["version"]);
}

TEST(DeviceServicesTest, CountryComesFromTheCallersAddress) {
  TestServer f(60, [](HostedSettings& s) { s.geoipPerAddressPerMinute = 3; });
  Client client(f.base);
  auto country = [&](const std::string& from) {
    auto response = client.Get("/GeoIPLookup?secret=anything", from);
    return response.status == 200 ? json::parse(response.body)["country"] : json(response.status);
  };
  EXPECT_EQ(country("127.0.0.1"), json({{"iso_code", "GB"}}));
  EXPECT_EQ(f.server->Admin({{"cmd", "geoip"}, {"cidr", "127.0.0.2/32"}, {"iso_code", "FR"}}), json({{"ok", true}}));
  EXPECT_EQ(country("127.0.0.2"), json({{"iso_code", "FR"}}));
  f.server->Admin({{"cmd", "geoip"}, {"cidr", "127.0.0.0/8"}, {"iso_code", ""}});
  EXPECT_EQ(country("127.0.0.1"), json::object());
  EXPECT_EQ(country("127.0.0.1"), json::object());
  EXPECT_EQ(country("127.0.0.1"), json(429));  // the fourth call from that address
  EXPECT_EQ(country("127.0.0.2"), json({{"iso_code", "FR"}}));
}

TEST(DeviceServicesTest, TimeIsUtcMillisecondsAndTheSwitchesApply) {
  TestServer f;
  Client client(f.base);
  auto response = client.Get("/time");
  ASSERT_EQ(response.status, 200);
  EXPECT_NEAR(static_cast<double>(std::stoll(response.body)), static_cast<double>(NowMs()), 1000);

  f.server->Admin({{"cmd", "switch"}, {"route", "/time"}, {"fail", 1}});
  EXPECT_EQ(client.Get("/time").status, 503);
  f.server->Admin({{"cmd", "switch"}, {"route", "/time"}, {"status", 200}, {"body", "abc"}});
  EXPECT_EQ(client.Get("/time").body, "abc");
  f.server->Admin({{"cmd", "switch"}, {"route", "/time"}, {"delay_ms", 300}});
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Get("/time").status, 200);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

json Event(int seq, const std::string& name) {
  return {{"seq", seq}, {"type", "event"}, {"name", name}, {"params", {{"n", seq}, {"x", 0.5}, {"t", "text"}}}};
}

TEST(DeviceServicesTest, AnalyticsStoresEachNumberOnceAndCrashesOnce) {
  TestServer f;
  Client device(f.base);
  device.RegisterDevice("sink-device");
  auto batch = [](std::vector<json> records) { return json{{"records", records}}.dump(); };

  auto first = device.Post("/analytics", batch({Event(1, "a"), {{"seq", 2}, {"type", "property"}, {"name", "p"}, {"value", "v"}},
                                                {{"seq", 3}, {"type", "user_id"}, {"value", nullptr}}}));
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body, json({{"kept", 3}}));
  // A batch sent again (its reply lost) with one new record.
  EXPECT_EQ(device.Post("/analytics", batch({Event(2, "a"), Event(3, "a"), Event(4, "b")})).body, json({{"kept", 4}}));
  auto stored = f.Column("SELECT record FROM analytics ORDER BY seq");
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(json::parse(stored[1])["type"], "property");
  EXPECT_EQ(json::parse(stored[3])["name"], "b");
  EXPECT_EQ(json::parse(stored[0])["params"], Event(1, "a")["params"]);

  json report = {{"report_id", "r1"}, {"fatal", true}, {"message", "boom"}, {"custom_keys", {{"level", "3"}}}};
  EXPECT_EQ(device.Post("/crash", report.dump()).body, json({{"stored", true}}));
  EXPECT_EQ(device.Post("/crash", report.dump()).body, json({{"stored", false}}));
  EXPECT_EQ(f.Column("SELECT report FROM crashes").size(), 1u);
  Client nobody(f.base);
  EXPECT_EQ(nobody.Post("/crash", report.dump()).status, 401);
  EXPECT_EQ(nobody.Post("/analytics", batch({Event(5, "a")})).status, 401);
}

// Every refusal leaves the sinks and the delivery state as they were.
TEST(DeviceServicesTest, HostileInputIsRefusedAndStoresNothing) {
  TestServer f;
  Client device(f.base);
  device.RegisterDevice("hostile-device");
  device.Post("/messaging/token", "{}");
  auto records = [](int n) {
    json list = json::array();
    for (int i = 1; i <= n; ++i) list.push_back(Event(i, "e"));
    return json{{"records", list}}.dump();
  };
  // A body of exactly `size` bytes.
  auto padded = [](const std::string& head, std::size_t size) {
    return head + std::string(size - head.size() - 2, 'x') + "\"}";
  };
  json keys = json::object();
  for (int i = 0; i < 65; ++i) keys["k" + std::to_string(i)] = "v";
  struct Case {
    std::string method, path, body;
    int status;
  };
  std::vector<Case> cases = {
      {"POST", "/analytics", "not json", 400},
      {"POST", "/analytics", R"({"records": {}})", 400},
      {"POST", "/analytics", R"({"records": [{"seq": "1", "type": "event", "name": "e"}]})", 400},
      {"POST", "/analytics", R"({"records": [{"seq": 1, "type": "event", "name": "e", "params": {"p": [1]}}]})", 400},
      {"POST", "/analytics", R"({"records": [{"seq": 1, "type": "event", "name": "e"}, {"seq": 2, "type": "other"}]})", 400},
      {"POST", "/analytics", records(101), 413},
      {"POST", "/analytics", padded(R"({"records": [], "pad": ")", 256 * 1024 + 1), 413},
      {"POST", "/crash", "[]", 400},
      {"POST", "/crash", R"({"message": "no id"})", 400},
      {"POST", "/crash", json{{"report_id", "r"}, {"custom_keys", keys}}.dump(), 400},
      {"POST", "/crash", padded(R"({"report_id": "r", "message": ")", 1024 * 1024 + 1), 413},
      {"GET", "/messaging/poll?after=abc", "", 400},
      {"GET", "/messaging/poll?after=-1", "", 400},
      {"GET", "/messaging/poll?after=7", "", 400},  // never issued
      {"GET", "/messaging/poll?after=0&wait=soon", "", 400},
  };
  for (const auto& c : cases) {
    int status = c.method == "GET" ? device.Get(c.path).status : device.Post(c.path, c.body).status;
    EXPECT_EQ(status, c.status) << c.path << " " << c.body.substr(0, 80);
  }
  // Bodies just within their caps are taken.
  EXPECT_EQ(device.Post("/analytics", padded(R"({"records": [], "pad": ")", 256 * 1024)).status, 200);
  EXPECT_EQ(device.Post("/crash", padded(R"({"report_id": "r", "message": ")", 1024 * 1024)).status, 200);
  EXPECT_TRUE(f.Column("SELECT seq FROM analytics").empty());
  EXPECT_EQ(f.Column("SELECT report_id FROM crashes"), std::vector<std::string>{"r"});
  EXPECT_EQ(f.Column("SELECT last_message FROM messaging_devices"), std::vector<std::string>{"0"});
  // A wait over 25 s is cut, not refused.
  EXPECT_EQ(device.Get("/messaging/poll?after=0&wait=0").status, 200);
}

struct PushFixture : TestServer {
  PushFixture() : alice(base), bob(base) {
    aliceUid = SignIn(alice, "alice@example.com")["user"]["uid"];
    bobUid = SignIn(bob, "bob@example.com")["user"]["uid"];
    alice.RegisterDevice("device-a");
    bob.RegisterDevice("device-b");
    aliceToken = alice.Post("/messaging/token", "{}").body["token"];
    bobToken = bob.Post("/messaging/token", "{}").body["token"];
  }
  json Upload(Client& client, const std::string& token, const std::string& language) {
    return client.Call("updateFcmToken", {{"prefix", "turfstorm"}, {"fcm_token", token}, {"language", language}})
        .body["result"];
  }
  json Push(Client& from, const std::string& uid, const json& templates, const json& data = json::object()) {
    return from.Call("sendPushNotification", {{"uuid", uid}, {"pwd", "ignored"}, {"src_uuid", "someone-else"},
                                              {"data", data}, {"templates", templates}})
        .body["result"];
  }
  Client alice, bob;
  std::string aliceUid, bobUid, aliceToken, bobToken;
};

json Template(const std::string& title) { return {{"title", title}, {"body", title + " body"}, {"data", {{"kind", title}}}}; }

TEST(DeviceServicesTest, PushReachesTheTargetsDeviceThroughTheLongPoll) {
  PushFixture f;
  EXPECT_EQ(f.alice.Post("/messaging/token", "{}").body["token"], f.aliceToken);  // stable
  EXPECT_EQ(f.Push(f.alice, f.bobUid, {{"en", Template("hi")}}), json({{"response", "error"}, {"code", 404}, {"message", "no token"}}));
  EXPECT_EQ(f.Upload(f.bob, f.aliceToken, "fr")["code"], 403);  // another device's token
  EXPECT_EQ(f.Upload(f.bob, f.bobToken, "fr"), json({{"response", "ok"}, {"code", 200}}));

  // Bob waits; Alice's push wakes him.
  testing::Reply polled;
  std::thread poll([&] { polled = f.bob.GetJson("/messaging/poll?after=0&wait=20", 30); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::string payload = "{\"x\": \"caf\xc3\xa9\\u0001 \\\"q\\\"\"}";
  auto sent = f.Push(f.alice, f.bobUid, {{"en", Template("hello")}, {"fr", Template("salut")}}, {{"payload", payload}, {"kind", "mine"}});
  EXPECT_EQ(sent, json({{"response", "ok"}, {"code", 200}, {"message", "sent 1"}}));
  poll.join();
  ASSERT_EQ(polled.status, 200) << polled.body.dump();
  ASSERT_EQ(polled.body["messages"].size(), 1u);
  json message = polled.body["messages"][0];
  EXPECT_EQ(message["from"], f.aliceUid);
  EXPECT_EQ(message["data"]["payload"].get<std::string>(), payload);
  EXPECT_EQ(message["data"]["kind"], "mine");  // the request's data wins over the template's
  EXPECT_EQ(message["notification"], json({{"title", "salut"}, {"body", "salut body"}}));

  // Acknowledged messages are gone; an empty poll without a wait answers at once.
  std::string after = std::to_string(message["id"].get<std::int64_t>());
  EXPECT_EQ(f.bob.GetJson("/messaging/poll?after=" + after).body, json({{"messages", json::array()}}));

  // Languages: de falls back to en; without en the first template.
  f.Upload(f.bob, f.bobToken, "de");
  f.Push(f.alice, f.bobUid, {{"fr", Template("salut")}, {"en", Template("hello")}});
  // Written by hand: the test's JSON would sort the languages.
  json ciao = Template("ciao"), salut = Template("salut");
  f.alice.Post("/fn/sendPushNotification", "{\"data\": {\"uuid\": \"" + f.bobUid + "\", \"templates\": {\"it\": " +
                                               ciao.dump() + ", \"fr\": " + salut.dump() + "}}}");
  auto both = f.bob.GetJson("/messaging/poll?after=" + after).body["messages"];
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0]["notification"]["title"], "hello");
  EXPECT_EQ(both[1]["notification"]["title"], "ciao");
  EXPECT_EQ(both[1]["data"], json({{"kind", "ciao"}}));

  // Four pushes to Bob this minute (the one that found no token counts); the sixth is refused.
  EXPECT_EQ(f.Push(f.alice, f.bobUid, {{"en", Template("5")}})["code"], 200);
  EXPECT_EQ(f.Push(f.alice, f.bobUid, {{"en", Template("6")}})["code"], 429);
  EXPECT_EQ(f.Push(f.alice, f.aliceUid, {{"en", Template("to another")}})["code"], 404);
  // Without an identity token nobody pushes.
  Client anonymous(f.base);
  anonymous.device = f.alice.device;
  EXPECT_EQ(anonymous.Call("sendPushNotification", {{"uuid", f.bobUid}, {"src_uuid", f.aliceUid}}).status, 401);
  EXPECT_EQ(f.Push(f.bob, f.aliceUid, {{"en", {{"title", std::string(129, 't')}}}}), json());  // over the title cap: 400

  // A rotated token ends delivery to the uploaded one.
  f.bob.Post("/messaging/token/rotate", "{}");
  EXPECT_EQ(f.Push(f.bob, f.bobUid, {{"en", Template("x")}})["code"], 404);
}

}  // namespace
}  // namespace hosted
