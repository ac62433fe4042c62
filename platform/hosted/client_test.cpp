/*
 * Checks how options are loaded, then runs the client services against a live local server or, in
 * the last test, a scripted transport. A test starts a task and steps engine frames on its own
 * thread until the task completes or a condition holds. A restart of the program is imitated by
 * creating an app again under the same name, so whatever the second one knows must come from disk.
 * Switch commands make a server route fail, lag or stay silent, and queries on the server's
 * database show what was really stored.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/test_support.h"
#include "platform/hosted/app.h"
#include "platform/hosted/fake_services.h"
#include "platform/hosted/test_server.h"
#include "platform/hosted/web_get.h"

namespace hosted {
namespace {

using testing::TestServer;

class HostedClientTest : public engine::testing::EngineTest {
 protected:
  // Runs before the base fixture's destructor, so the apps are gone while the engine they use
  // still exists.
  ~HostedClientTest() override { App::DestroyAll(); }

  static Options OptionsFor(const std::string& base, double limit = 10) {
    Options options;
    options.baseUrl = base;
    options.projectId = "turfstorm-local";
    options.requestLimitSeconds = limit;
    return options;
  }
  // A second call with a name already in use stands for the next run of that app. The tests use no
  // reference from the earlier call after it.
  App& MakeApp(const std::string& name, const std::string& base, double limit = 10) {
    return App::Create(name, OptionsFor(base, limit), HttpTransport());
  }

  // Runs frames (50 ms of frame time each) until `done` or `seconds` of real time.
  bool PumpUntil(const std::function<bool()>& done, double seconds = 20) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is looked at before the clock, so one that already holds succeeds without
    // stepping a frame, even with no time left.
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      // Engine time runs ahead of real time: 20 steps make one engine second but may take little
      // more than 40 ms. The short sleep leaves the network and other threads room to work.
      engine_.Step(0.05f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  template <class T>
  engine::Result<T> Await(const engine::Task<T>& task, double seconds = 20) {
    // Running out of time is reported as an error as well, so a test that expects a failure for a
    // certain reason must look at the error and not only at ok().
    if (!PumpUntil([&] { return task.IsCompleted(); }, seconds)) return engine::Error{"still running"};
    return task.result();
  }

  // Walks the whole path a player takes: ask for a code by mail, read it from the server's last
  // mail, trade it for a link and redeem the link. The code must be read before another mail is
  // sent.
  User SignIn(App& app, TestServer& server, const std::string& email) {
    EXPECT_TRUE(Await(app.Functions().Call("sendLinkEmailClientNew", {{"email", email}, {"checkEmail", false}})).ok());
    std::string code = server.LastMail()["code"];
    auto link = Await(app.Functions().Call("getLinkCode", {{"email", email}, {"code", code}}));
    EXPECT_TRUE(link.ok());
    // If no link came, an empty one is passed on, so the helper records failed expectations and
    // returns an empty User instead of reading a missing value.
    auto user = Await(app.Auth().SignInWithEmailLink(email, link.ok() ? link.value()["response"].get<std::string>() : ""));
    EXPECT_TRUE(user.ok()) << (user.ok() ? "" : user.error().message);
    return user.ok() ? user.value() : User{};
  }
};

TEST_F(HostedClientTest, OptionsComeFromTheContentFileAndTheEnvironment) {
  auto options = LoadOptions();
  ASSERT_TRUE(options.ok()) << options.error().message;
  EXPECT_EQ(options->baseUrl, "http://127.0.0.1:47830");
  EXPECT_EQ(options->apiKey.size(), 39u);
  EXPECT_EQ(options->requestLimitSeconds, 10);
  EXPECT_EQ(options->FunctionUrl("getLinkCode"), "http://127.0.0.1:47830/fn/getLinkCode");
  // Comparing rfind from position 0 with 0 is a prefix test; what follows "secret=" is left open.
  EXPECT_EQ(options->CountryUrl().rfind("http://127.0.0.1:47830/GeoIPLookup?secret=", 0), 0u);
  // The trailing slash is deliberate: TimeUrl below must still hold a single slash before "time".
  setenv("TURFSTORM_HOSTED_URL", "http://127.0.0.1:9999/", 1);
  setenv("TURFSTORM_HOSTED", "off", 1);
  auto moved = LoadOptions();
  Dependencies dependencies = CheckDependencies();
  // Removed before the expectations, so later tests do not inherit the variables. The last
  // expectation also shows that CheckDependencies follows the environment at each call and keeps
  // no earlier answer.
  unsetenv("TURFSTORM_HOSTED_URL");
  unsetenv("TURFSTORM_HOSTED");
  EXPECT_EQ(moved->TimeUrl(), "http://127.0.0.1:9999/time");
  EXPECT_EQ(dependencies, Dependencies::Unavailable);
  EXPECT_EQ(CheckDependencies(), Dependencies::Available);
}

TEST_F(HostedClientTest, RemoteValuesActivateAndStayAcrossRuns) {
  engine::testing::TempDir files;
  std::string path = files.path() + "/remote_config.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // server starts.
  std::ofstream(path) << R"({"required_app_version": "1.2", "orielp_index": {"posts": [1]}, "t1": "true",
    "t2": "TRUE", "t3": "1", "f1": "yes", "f2": "0", "f3": ""})";
  TestServer server(60, [&](HostedSettings& s) { s.remoteConfigFile = path; });
  {
    auto& config = MakeApp("Secondary", server.base).RemoteConfig();
    config.SetDefaults({{"required_app_version", "0.0.0"}, {"only_default", "d"}});
    EXPECT_EQ(config.GetValue("required_app_version").source, ValueSource::Default);
    EXPECT_EQ(config.Info().lastFetchStatus, FetchStatus::NoFetchYet);
    // Fetching and activating are separate steps: the status turns to Success here, yet GetValue
    // goes on answering with the default until Activate.
    ASSERT_TRUE(Await(config.Fetch(0)).ok());
    EXPECT_EQ(config.Info().lastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(config.GetValue("required_app_version").source, ValueSource::Default);  // not active yet
    EXPECT_EQ(Await(config.Activate()).value(), true);
    EXPECT_EQ(Await(config.Activate()).value(), false);  // nothing new
    EXPECT_EQ(config.GetValue("required_app_version").text, "1.2");
    EXPECT_EQ(config.GetValue("required_app_version").source, ValueSource::Remote);
    // A value that is not a string is handed out as compact JSON text, without the space the file
    // has after the colon.
    EXPECT_EQ(config.GetValue("orielp_index").text, R"({"posts":[1]})");
    // The three sources in order: a remote value hides a default, a default is used where the
    // remote set lacks the key, and a key known to neither is Static with empty text.
    EXPECT_EQ(config.GetValue("only_default").source, ValueSource::Default);
    EXPECT_EQ(config.GetValue("unknown").source, ValueSource::Static);
    EXPECT_EQ(config.GetValue("unknown").text, "");
    for (const char* key : {"t1", "t2", "t3"}) EXPECT_TRUE(config.GetBool(key)) << key;
    // "yes" does not count as true, and neither do "0", an empty text or an unknown key. The true
    // spellings above are "true" in either case and "1".
    for (const char* key : {"f1", "f2", "f3", "unknown"}) EXPECT_FALSE(config.GetBool(key)) << key;
  }
  // The next run: the activated values before any fetch; a failing server keeps them.
  auto& config = MakeApp("Secondary", server.base, 1).RemoteConfig();
  EXPECT_EQ(config.GetValue("required_app_version").source, ValueSource::Remote);
  server.server->Admin({{"cmd", "switch"}, {"route", "/config"}, {"fail", 1}});
  // Fetch completes with ok() even when the server fails; the outcome is found in lastFetchStatus.
  // Nothing new was fetched, so Activate then answers false and the old values stay.
  ASSERT_TRUE(Await(config.Fetch(0)).ok());
  EXPECT_EQ(config.Info().lastFetchStatus, FetchStatus::Failure);
  EXPECT_EQ(Await(config.Activate()).value(), false);
  EXPECT_EQ(config.GetValue("required_app_version").text, "1.2");
  // No reply within the limit (1 s here): pending.
  server.server->Admin({{"cmd", "switch"}, {"route", "/config"}, {"never", true}});
  ASSERT_TRUE(Await(config.Fetch(0)).ok());
  EXPECT_EQ(config.Info().lastFetchStatus, FetchStatus::Pending);
  EXPECT_EQ(config.GetValue("required_app_version").text, "1.2");
}

TEST_F(HostedClientTest, ActivationThatCannotBeKeptFails) {
  TestServer server;
  auto& config = MakeApp("Secondary", server.base).RemoteConfig();
  // The fetch must succeed first. With nothing new to activate, Activate would answer false with
  // ok(), and the failure expected below would not come about.
  ASSERT_TRUE(Await(config.Fetch(0)).ok());
  std::filesystem::create_directories(config.FilePath() + ".tmp");  // the temporary file cannot be made
  auto activated = Await(config.Activate());
  EXPECT_FALSE(activated.ok());
}

TEST_F(HostedClientTest, DeviceIdComesAtOnceAndRegistersWhenTheServerComes) {
  engine::LogCapture log;
  // A port that nothing listens on yet.
  TestServer probe;
  // The port is taken from a server that really had it, then freed, so the client meets a refused
  // connection now and a live server on the same port later.
  std::uint16_t port = probe.server->port();
  probe.server->Stop();
  probe.server.reset();
  auto& device = MakeApp("Secondary", "http://127.0.0.1:" + std::to_string(port), 1).Device();
  EXPECT_EQ(device.vendorId().size(), 32u);
  EXPECT_EQ(device.scope(), 2);
  EXPECT_FALSE(Await(device.Register()).ok());
  struct stat info {};
  ASSERT_EQ(::stat((engine::Application::persistentDataPath() + "/prefs.sqlite3").c_str(), &info), 0);
  // The mask drops the file type and leaves the permission bits; 0600 lets only the owner read and
  // write.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  TestServer server(60, [&](HostedSettings& s) { s.port = port; });
  // Nothing here calls Register again, so this passes only if the device repeats the attempt by
  // itself while frames run.
  EXPECT_TRUE(PumpUntil([&] { return device.registered(); }, 30));
  // Comparing the whole column also shows that there is exactly one row: the failed attempt left
  // no second device behind.
  EXPECT_EQ(server.Column("SELECT vendor_id FROM devices"), std::vector<std::string>{device.vendorId()});
  // The same device on the next run, the file still private after a rewrite.
  std::string vendor = device.vendorId();
  engine::Preferences::SetString("other", "x");
  engine::Preferences::Save();
  EXPECT_EQ(MakeApp("Secondary", server.base).Device().vendorId(), vendor);
  ASSERT_EQ(::stat((engine::Application::persistentDataPath() + "/prefs.sqlite3").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Skips the 32 characters of the vendor id and the one after them. The log has been captured
  // since the start of the test, so a leak during the failed registration would show as well.
  std::string secret = App::Get().value()->Device().Credential().substr(33);
  EXPECT_FALSE(log.Contains(secret));
}

TEST_F(HostedClientTest, FunctionsCarryTheUserAndFailOnRefusals) {
  TestServer server;
  auto& app = MakeApp("Secondary", server.base);
  User user = SignIn(app, server, "player@example.com");
  EXPECT_EQ(app.Auth().currentUser()->uid, user.uid);
  auto presence = Await(app.Functions().Call(
      "updateUserPresence", {{"user_id", user.uid}, {"user_state", "turfstorm"}, {"user_status", 0}}));
  EXPECT_TRUE(presence.ok());
  auto refused = Await(app.Functions().Call("deleteUser", {{"uid", "someone-else"}}));
  ASSERT_FALSE(refused.ok());
  // The error must name the function that was refused, so a log line makes sense on its own.
  EXPECT_NE(refused.error().message.find("deleteUser"), std::string::npos);
  EXPECT_FALSE(Await(app.Functions().Call("noSuchFunction", Value::object())).ok());

  // Restored on the next run from its 0600 file; signed out synchronously.
  struct stat info {};
  ASSERT_EQ(::stat(app.Auth().FilePath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  auto& next = MakeApp("Secondary", server.base);
  ASSERT_TRUE(next.Auth().currentUser());
  EXPECT_EQ(next.Auth().currentUser()->email, "player@example.com");
  // Forcing the refresh goes past the kept identity token, so success depends on the refresh token
  // restored from the file.
  EXPECT_TRUE(Await(next.Auth().GetIdToken(true)).ok());
  int changes = 0;
  next.Auth().StateChanged.Add([&] { ++changes; });
  // No frame is stepped between this call and the checks on user, event count and file, so all
  // three must have changed before SignOut returned.
  next.Auth().SignOut();
  EXPECT_FALSE(next.Auth().currentUser());
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(std::filesystem::exists(next.Auth().FilePath()));
  EXPECT_EQ(Await(next.Auth().SignInWithEmailLink("player@example.com", "http://127.0.0.1/auth/action?mode=signIn&oobCode=x"))
                .error()
                .message,
            "InvalidActionCode");
}

// Flattens the stored records to "name=value" in the order of seq. User properties carry a value,
// events are told apart by their parameter n, and a record without a name is the user id. dump()
// keeps JSON quotes, so a property reads p0="0" and an event e0=0.
std::vector<std::string> Kinds(TestServer& server) {
  std::vector<std::string> kinds;
  for (const auto& text : server.Column("SELECT record FROM analytics ORDER BY seq")) {
    auto record = nlohmann::json::parse(text);
    kinds.push_back(record.value("name", "user_id") + "=" +
                    (record.contains("value") ? record["value"].dump() : record["params"]["n"].dump()));
  }
  return kinds;
}

TEST_F(HostedClientTest, AnalyticsArriveInOrderOnceEachAcrossAStoppedServer) {
  TestServer server;
  {
    auto& analytics = MakeApp("Secondary", server.base, 1).Analytics();
    for (int i = 0; i < 5; ++i) {
      analytics.SetUserProperty("p" + std::to_string(i), std::to_string(i));
      if (i < 3) analytics.LogEvent("e" + std::to_string(i), {{"n", std::int64_t{i}}, {"x", 0.5}, {"t", std::string("text")}});
    }
    analytics.SetUserProperty("p0", "0");  // the value it has: not sent again
    analytics.SetUserId("user-1");
    // Nine records: five properties, three events and the user id. The repeated p0 adds none.
    ASSERT_TRUE(PumpUntil([&] { return Kinds(server).size() == 9; }));
  }
  EXPECT_EQ(Kinds(server), (std::vector<std::string>{"p0=\"0\"", "e0=0", "p1=\"1\"", "e1=1", "p2=\"2\"", "e2=2",
                                                     "p3=\"3\"", "p4=\"4\"", "user_id=\"user-1\""}));

  // A reply that comes too late (the batch was stored): sent again, stored once.
  server.server->Admin({{"cmd", "switch"}, {"route", "/analytics"}, {"delay_ms", 1500}});
  {
    auto& analytics = MakeApp("Secondary", server.base, 1).Analytics();
    analytics.LogEvent("late", {{"n", std::int64_t{10}}});
    engine_.Step(0.05f);
    // The tenth record is in the database although the client has had no reply in time, so it
    // still holds the record and will send it again.
    ASSERT_TRUE(PumpUntil([&] { return Kinds(server).size() == 10; }));
    server.server->Admin({{"cmd", "clear"}});
    analytics.WaitForSpool();
    // An empty spool means the repeat was acknowledged. Whether it was stored twice shows in the
    // final list, where "late=10" must stand once.
    ASSERT_TRUE(PumpUntil([&] { return analytics.spooled() == 0; }, 30));
  }
  // The server stopped: the records wait in the spool through a restart of the client.
  std::uint16_t port = server.server->port();
  server.server->Stop();
  server.server.reset();
  {
    auto& analytics = MakeApp("Secondary", "http://127.0.0.1:" + std::to_string(port), 1).Analytics();
    for (int i = 11; i <= 13; ++i) analytics.LogEvent("offline", {{"n", std::int64_t{i}}});
    engine_.Step(0.05f);
    analytics.WaitForSpool();
    // The three events must be in the spool before the client is replaced, since the next one can
    // learn of them only from there.
    EXPECT_EQ(analytics.spooled(), 3);
  }
  // Starts again with the old settings and only the port fixed, so the client finds it at the same
  // address and the ten earlier records still count.
  server.server = HostedServer::Start([&] {
                    auto settings = server.settings;
                    settings.port = port;
                    return settings;
                  }())
                      .value();
  auto& analytics = MakeApp("Secondary", "http://127.0.0.1:" + std::to_string(port), 1).Analytics();
  analytics.LogEvent("after", {{"n", std::int64_t{14}}});
  // Ten from before, three from the spool and the new one make 14.
  ASSERT_TRUE(PumpUntil([&] { return Kinds(server).size() == 14; }, 30));
  // Taken once into a variable, because begin() and end() must come from the same vector and each
  // call of Kinds builds a new one.
  auto kinds = Kinds(server);
  EXPECT_EQ(std::vector<std::string>(kinds.begin() + 9, kinds.end()),
            (std::vector<std::string>{"late=10", "offline=11", "offline=12", "offline=13", "after=14"}));
}

void GiveUp() { throw std::runtime_error("the child gives up"); }

TEST_F(HostedClientTest, AnUncaughtExceptionLeavesAReportSentOnceAtTheNextStart) {
  TestServer server;
  Options options = OptionsFor(server.base);
  // The crash must kill a process other than the test's own. Only the calling thread goes on in
  // the child, so the server keeps running in the parent alone.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child's own crash reporter, without threads; nothing else of the test runs here.
    Transport none = [](net::HttpRequest) { return engine::Task<net::HttpResponse>::FromResult(engine::Error{"child"}); };
    Device device("Secondary", options, none);
    Crash crash(options, none, device);
    crash.SetCustomKey("level", "3");
    crash.SetCustomKey("quote", "a \"b\"");
    crash.SetUserId("user-7");
    // Called after the keys and the user id are set: it prepares the report from whatever the
    // object holds by then.
    crash.ReportUncaughtAsFatal();
    // Thrown where nothing catches it (the test runner would catch it in the
    // test's body), without a thread (forked children must not start one).
    auto unguarded = [](void (*run)()) noexcept { run(); };
    // An exception that leaves a noexcept function calls std::terminate, which is where the
    // reporter has put its handler.
    unguarded(&GiveUp);
    // Reached only if nothing ended the child. It then leaves without running the rest of the
    // test, and the parent sees a normal exit and fails the check below.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The handler must not swallow the crash: after writing, the process still has to die of
  // SIGABRT.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;

  auto& crash = MakeApp("Secondary", server.base).Crash();
  crash.ReportNonFatal("a small thing");
  // Two reports, the child's and the small one above; the second call finds none, as files are
  // removed once accepted.
  EXPECT_EQ(Await(crash.SendPending()).value(), 2);
  EXPECT_EQ(Await(crash.SendPending()).value(), 0);
  auto reports = server.Column("SELECT report FROM crashes ORDER BY id");
  ASSERT_EQ(reports.size(), 2u);
  nlohmann::json fatal;
  // Reports are sent in the order of their random file names, so the fatal one is found by its
  // flag and not by its position.
  for (const auto& text : reports) {
    auto report = nlohmann::json::parse(text);
    if (report["fatal"]) fatal = report;
  }
  ASSERT_TRUE(fatal.is_object());
  EXPECT_EQ(fatal["message"], "uncaught exception: the child gives up");
  EXPECT_EQ(fatal["custom_keys"], nlohmann::json({{"level", "3"}, {"quote", "a \"b\""}}));
  EXPECT_EQ(fatal["user_id"], "user-7");
}

TEST_F(HostedClientTest, PushReachesTheOtherPlayerOnTheMainThread) {
  TestServer server;
  auto& alice = MakeApp("A", server.base);
  auto& bob = MakeApp("B", server.base);
  User a = SignIn(alice, server, "alice@example.com");
  User b = SignIn(bob, server, "bob@example.com");
  // Set before Start, which begins the polling.
  bob.Messaging().SetPollWait(2);
  bob.Messaging().Start();
  ASSERT_TRUE(PumpUntil([&] { return !bob.Messaging().token().empty(); }));
  auto uploaded = Await(bob.Functions().Call(
      "updateFcmToken", {{"prefix", "turfstorm"}, {"fcm_token", bob.Messaging().token()}, {"language", "en"}}));
  ASSERT_TRUE(uploaded.ok());
  // The call itself succeeds over HTTP; the function's own verdict is the code in the body. A
  // missing token below is likewise a 404 in the reply and not a failed call.
  EXPECT_EQ(uploaded.value()["code"], 200);
  auto push = [&](const std::string& payload) {
    return Await(alice.Functions().Call(
        "sendPushNotification",
        {{"uuid", b.uid}, {"data", {{"payload", payload}}}, {"templates", {{"en", {{"title", "t"}, {"body", "b"}}}}}}));
  };
  EXPECT_EQ(Await(bob.Functions().Call("sendPushNotification", {{"uuid", a.uid}})).value()["code"], 404);  // no token

  std::vector<PushMessage> received;
  bool onMainThread = true;
  bob.Messaging().SetMessageHandler([&](const PushMessage& message) {
    // Once false it stays false, so a single message on another thread is enough to fail the
    // check.
    onMainThread = onMainThread && engine::MainThread::IsMainThread();
    received.push_back(message);
  });
  // Quotes, nested JSON and a two-byte UTF-8 letter: the payload is a string within JSON and must
  // arrive byte for byte.
  std::string payload = "{\"k\":[1,2],\"s\":\"caf\xc3\xa9\"}";
  ASSERT_EQ(push(payload).value()["message"], "sent 1");
  ASSERT_TRUE(PumpUntil([&] { return received.size() == 1; }));
  EXPECT_TRUE(onMainThread);
  EXPECT_FALSE(received[0].opened);
  EXPECT_EQ(received[0].from, a.uid);
  EXPECT_EQ(received[0].data["payload"], payload);
  EXPECT_EQ(received[0].title, "t");

  // Bob's app is closed; two pushes wait; he opens the app from the latest.
  App::Create("B", OptionsFor(server.base), [](net::HttpRequest) {
    return engine::Task<net::HttpResponse>::FromResult(engine::Error{"closed"});
  });
  push("first");
  push("second");
  setenv("TURFSTORM_PUSH_TAP", "latest", 1);
  auto& reopened = MakeApp("B", server.base).Messaging();  // reads the variable
  unsetenv("TURFSTORM_PUSH_TAP");
  std::vector<PushMessage> later;
  reopened.SetPollWait(2);
  reopened.Start();
  ASSERT_TRUE(PumpUntil([&] { return !reopened.token().empty(); }));
  reopened.SetMessageHandler([&](const PushMessage& message) { later.push_back(message); });
  ASSERT_TRUE(PumpUntil([&] { return later.size() == 2; }));
  // The tapped push comes first although it was sent last, and it alone is marked as opened.
  EXPECT_EQ(later[0].data["payload"], "second");
  EXPECT_TRUE(later[0].opened);
  EXPECT_EQ(later[1].data["payload"], "first");
  EXPECT_FALSE(later[1].opened);
}

TEST_F(HostedClientTest, WebGetHasATimeLimit) {
  TestServer server;
  auto got = Await(WebGet(server.base + "/time", 5));
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(got->status, 200);
  server.server->Admin({{"cmd", "switch"}, {"route", "/time"}, {"never", true}});
  // Await would wait 20 s, so it is the limit of 0.5 s that ends this request; IsTimeout tells it
  // apart from other failures.
  auto hung = Await(WebGet(server.base + "/time", 0.5));
  ASSERT_FALSE(hung.ok());
  EXPECT_TRUE(IsTimeout(hung.error()));
  EXPECT_FALSE(Await(WebGet("http://example.com/time", 5)).ok());  // plain http off loopback
}

TEST_F(HostedClientTest, FakeServicesFollowTheirScriptsAndLogCalls) {
  testing::FakeServices fake;
  fake.config = {{"required_app_version", "2.0"}};
  fake.functions["getItemProgress"] = [](const Value&) { return Value{{"response", "42"}}; };
  auto& app = App::Create("Secondary", OptionsFor("http://fake", 1), fake.transport());
  auto progress = Await(app.Functions().Call("getItemProgress", {{"item", "rating"}}));
  ASSERT_TRUE(progress.ok());
  EXPECT_EQ(progress.value()["response"], "42");
  fake.Fail("/fn/getItemProgress");
  EXPECT_FALSE(Await(app.Functions().Call("getItemProgress", Value::object())).ok());
  // An HTTP error status and the transport error scripted by Fail must look alike to the caller:
  // both make the call fail.
  fake.Answer("/fn/getItemProgress", 503, "{}");
  EXPECT_FALSE(Await(app.Functions().Call("getItemProgress", Value::object())).ok());

  auto& config = app.RemoteConfig();
  fake.Never("/config");
  ASSERT_TRUE(Await(config.Fetch(0)).ok());
  EXPECT_EQ(config.Info().lastFetchStatus, FetchStatus::Pending);
  // The silent script is taken off first, then a delay of 200 ms is set, well within the limit of
  // 1 s, so this fetch succeeds.
  fake.Clear("/config");
  fake.Delay("/config", 200);
  ASSERT_TRUE(Await(config.Fetch(0)).ok());
  EXPECT_TRUE(Await(config.Activate()).value());
  EXPECT_EQ(config.GetValue("required_app_version").text, "2.0");

  app.Analytics().LogEvent("seen");
  ASSERT_TRUE(PumpUntil([&] { return fake.analytics().size() == 1; }));
  EXPECT_EQ(fake.analytics()[0]["name"], "seen");
  // One registration serves all the calls of this app. Of the three function calls, two failed;
  // they are logged too, and none was repeated.
  EXPECT_EQ(fake.CallsTo("/device/register").size(), 1u);
  EXPECT_EQ(fake.CallsTo("/fn/getItemProgress").size(), 3u);
}

}  // namespace
}  // namespace hosted
