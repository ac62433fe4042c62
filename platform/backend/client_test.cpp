// The client against the real turfstorm-backend, started as a child on each
// engine, with the server's admin switches standing in for a failing network.
#include "platform/backend/client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/backend/server/test_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"
#include "platform/hosted/token.h"
#include "platform/net/child_server.h"

namespace backend {
namespace {

using engine::ErrorKind;
using engine::Result;
using engine::Task;
using nlohmann::json;
using server::testing::Engine;

// Each test gets its own services directory, server child and client. The test's thread is the
// engine's main thread, so a call completes only while a helper steps engine_. Members are
// destroyed in reverse order: the client first, then the server, the scratch database, the
// directory and the engine.
class ClientTest : public server::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to return too
    // before it starts any process.
    if (IsSkipped()) return;
    engine::ChildOptions init;
    init.program = TURFSTORM_BACKEND_BINARY;
    init.args = {"init", "--services", dir_.path()};
    // The settings and the key read below lie in the directory given to init, so it has to finish
    // first.
    ASSERT_EQ(engine::ChildProcess::Run(init).value(), 0);
    std::string path = dir_.path() + "/backend/settings.json";
    settings_ = json::parse(std::ifstream(path));
    // The new database URL must be in the file before the server starts, since the child is
    // pointed at that file.
    if (GetParam() == Engine::Postgres) {
      postgres_ = std::make_unique<db::testing::ScratchPostgres>();
      settings_["database"] = postgres_->url();
      // The temporary stream is flushed and closed at the end of this statement, so the child
      // finds a complete file.
      std::ofstream(path) << settings_.dump(2);
    }
    std::ifstream pem(dir_.path() + "/hosted/identity_private_key.pem");
    identityKey_ = engine::crypto::PrivateKeyFromPem(std::string(std::istreambuf_iterator<char>(pem), {})).value();
    // Port 0 lets the system pick a free port. MakeClient asks the child for the real one, so the
    // client is made last.
    auto started = net::ChildServer::Start({.program = TURFSTORM_BACKEND_BINARY,
                                            .settings = "backend/settings.json",
                                            .services = dir_.path(),
                                            .serveArgs = {"--port", "0"}});
    ASSERT_TRUE(started.ok()) << started.error().message;
    server_ = std::move(started.value());
    client_ = MakeClient();
  }

  std::unique_ptr<Client> MakeClient() {
    return std::make_unique<Client>("http", "127.0.0.1", server_->port(), settings_["server_key"].get<std::string>());
  }

  // A failed command marks the test as failed but does not stop it. The null JSON returned then
  // reads as no requests, so the counters below give 0.
  json Admin(const json& command) {
    auto reply = server_->Admin(command);
    EXPECT_TRUE(reply.ok()) << reply.error().message;
    return reply.ok() ? reply.value() : json();
  }
  // The settings are taken by value, so adding the command leaves the caller's object as it was.
  void Switch(json settings) {
    settings["cmd"] = "switch";
    Admin(settings);
  }
  // A route missing from the statistics counts as 0. Tests compare two readings, because earlier
  // calls of the same test have already raised the count.
  int Requests(const std::string& route) {
    json requests = Admin({{"cmd", "stats"}})["requests"];
    return requests.contains(route) ? requests[route].get<int>() : 0;
  }

  // The sum over the routes shows that a call sent nothing at all, whichever route it might have
  // reached.
  int TotalRequests() {
    int total = 0;
    json requests = Admin({{"cmd", "stats"}})["requests"];
    for (const auto& [route, count] : requests.items()) total += count.get<int>();
    return total;
  }

  // Frames of 50 ms on the manual clock until `done` or `seconds` of real time.
  bool PumpUntil(const std::function<bool()>& done, double seconds = 20) {
    // Two clocks run here: the deadline is real time, while each turn moves the engine by 50 ms
    // and sleeps only 2 ms. Engine time can therefore run up to 25 times faster than real time.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so work that is already done returns true
    // without a frame.
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      engine_.Step(0.05f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // The condition never holds, so frames run for the whole time. This gives late replies and
  // queued continuations a chance to show themselves.
  void PumpFor(double seconds) {
    PumpUntil([] { return false; }, seconds);
  }
  // Steps frames instead of blocking, because a blocked main thread would never run the
  // continuations. A task that is still open at the deadline comes back as an error, so the test
  // fails and does not hang. The result is returned by value and outlives a temporary task.
  template <class T>
  Result<T> Await(const Task<T>& task, double seconds = 20) {
    if (!PumpUntil([&] { return task.IsCompleted(); }, seconds)) return engine::Error{"still running"};
    return task.result();
  }

  // The audience comes from this server's own settings and the signature from the key in its
  // services directory, so the token fits this server. It is valid for an hour from now.
  std::string IdToken(const std::string& subject) const {
    hosted::IdClaims claims;
    claims.audience = settings_["hosted_project_id"];
    claims.subject = subject;
    claims.issuedAt = std::time(nullptr);
    claims.expiresAt = claims.issuedAt + 3600;
    return hosted::MintIdToken(claims, identityKey_);
  }
  // The secret follows from the id, so a second call with the same id logs in to the same account.
  // A failure is recorded and gives an empty session.
  Session Device(const std::string& id) {
    auto session = Await(client_->AuthenticateDeviceAsync(id, "secret-" + id));
    EXPECT_TRUE(session.ok()) << session.error().message;
    return session.ok() ? session.value() : Session{};
  }
  // The token's subject is the custom id itself, so the two agree.
  Session Custom(const std::string& id) {
    auto session = Await(client_->AuthenticateCustomAsync(id, true, {{"firebase_token", IdToken(id)}}));
    EXPECT_TRUE(session.ok()) << session.error().message;
    return session.ok() ? session.value() : Session{};
  }

  // Declared before engine_, so it is in place when the engine starts and goes after it.
  engine::testing::ScopedDataDir data_;
  engine::Engine engine_{engine::EngineOptions{engine::AudioOutput::Capture}};
  engine::testing::TempDir dir_;
  // Null on SQLite. Declared before server_, so the database outlives the server object that uses
  // it.
  std::unique_ptr<db::testing::ScratchPostgres> postgres_;
  json settings_;
  engine::crypto::Ed25519PrivateKey identityKey_;
  std::unique_ptr<net::ChildServer> server_;
  std::unique_ptr<Client> client_;
};
// Runs each TEST_P once per engine, with the engine's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, ClientTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         server::testing::EngineName);

const char* kDeviceRoute = "/v1/account/authenticate/device";

// Each row sets one trouble on the log-in route, makes one call and counts the requests at the
// server, so attempts are measured where they arrive and not by what the client reports.
TEST_P(ClientTest, OnlyFailuresAnotherAttemptCanMendAreTriedAgain) {
  struct Case {
    const char* name;
    // The number says how many requests the trouble hits: {"fail", 2} turns two away with 503, and
    // 0 leaves the route working.
    json trouble;  // the route's switch
    Retry retry;
    // Rows that succeed need an id of their own, because the loop expects a newly created account.
    std::string deviceId;
    // When true, kind, status and code are not looked at.
    bool ok;
    ErrorKind kind;
    int status;
    const char* code;
    // Failed and dropped requests count too: two 503s and the 200 make 3.
    int attempts;
  } cases[] = {
      {"503, 503, 200 in three attempts", {{"fail", 2}}, RetryConfiguration{0, 3}, "turfstorm-a", true, {}, 0, "", 3},
      {"503, 503 in two attempts", {{"fail", 2}}, RetryConfiguration{0, 2}, "turfstorm-b", false, ErrorKind::Server,
       503, "UNAVAILABLE", 2},
      {"503 without a retry configuration", {{"fail", 1}}, std::nullopt, "turfstorm-c", false, ErrorKind::Server, 503,
       "UNAVAILABLE", 1},
      {"a dropped connection, then the reply", {{"drop", 1}}, RetryConfiguration{0, 3}, "turfstorm-d", true, {}, 0, "",
       2},
      {"a dropped connection without retries", {{"drop", 1}}, std::nullopt, "turfstorm-e", false, ErrorKind::Transport,
       0, "", 1},
      {"a 400 is tried once", {{"fail", 0}}, RetryConfiguration{0, 3}, "", false, ErrorKind::Server, 400,
       "BAD_REQUEST", 1},
      {"an unknown id without create is final", {{"fail", 0}}, RetryConfiguration{0, 3}, "turfstorm-missing", false,
       ErrorKind::Server, 404, "NOT_FOUND", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the row before may have left, such as a failure that no attempt used up.
    Admin({{"cmd", "clear"}});
    json trouble = c.trouble;
    trouble["route"] = kDeviceRoute;
    Switch(trouble);
    int before = Requests(kDeviceRoute);
    bool create = c.deviceId != "turfstorm-missing";
    // A fresh connection each time: libcurl itself sends a request again
    // once when a kept-alive connection closes before any reply.
    client_ = MakeClient();
    auto session = Await(client_->AuthenticateDeviceAsync(c.deviceId, "s3cret", create, {}, c.retry));
    EXPECT_EQ(Requests(kDeviceRoute) - before, c.attempts);
    // Fatal, because the lines below read either the session or the error, and only one of them
    // exists.
    ASSERT_EQ(session.ok(), c.ok) << (session.ok() ? "" : session.error().message);
    if (c.ok) {
      EXPECT_FALSE(session->UserId.empty());
      EXPECT_TRUE(session->Created);
      continue;
    }
    // Kinds are compared by name so that a mismatch prints readable text.
    EXPECT_STREQ(engine::KindName(session.error().kind), engine::KindName(c.kind)) << session.error().message;
    EXPECT_EQ(session.error().status, c.status);
    EXPECT_EQ(session.error().code, c.code);
  }

  // 429: after ten wrong secrets the id is refused for a minute, which a
  // retry configuration tries again as it would any busy server.
  Admin({{"cmd", "clear"}});
  // Creates the account with the right secret, so that "wrong" below is a wrong secret and not a
  // new account's first one.
  Device("turfstorm-locked");
  // Without a retry configuration each call is one request, so this makes exactly ten wrong tries.
  for (int i = 0; i < 10; ++i) (void)Await(client_->AuthenticateDeviceAsync("turfstorm-locked", "wrong"));
  int before = Requests(kDeviceRoute);
  auto limited = Await(client_->AuthenticateDeviceAsync("turfstorm-locked", "wrong", true, {}, RetryConfiguration{0, 3}));
  ASSERT_FALSE(limited.ok());
  EXPECT_EQ(limited.error().status, 429);
  EXPECT_EQ(limited.error().code, "RATE_LIMITED");
  // With a base delay of 0 the three attempts follow at once, well within the minute, so each of
  // them is refused.
  EXPECT_EQ(Requests(kDeviceRoute) - before, 3);
}

// The wait is read from the engine's clock, which moves 0.05 s a frame, so 0.6 s takes at least 12
// frames but little real time. Only a lower bound is checked, since the attempts themselves take
// frames as well.
TEST_P(ClientTest, RetriesWaitTheBaseDelayDoubledOnTheFrameClock) {
  Switch({{"route", kDeviceRoute}, {"fail", 2}});
  double start = engine::Time::unscaledTime();
  auto session = Await(client_->AuthenticateDeviceAsync("turfstorm-wait", "s", true, {}, RetryConfiguration{200, 3}));
  ASSERT_TRUE(session.ok()) << session.error().message;
  // 200 ms after the first failure, 400 ms after the second.
  EXPECT_GE(engine::Time::unscaledTime() - start, 0.6 - 1e-6);
}

TEST_P(ClientTest, TheRequestLimitEndsACallAndItsLateReplyChangesNothing) {
  EXPECT_EQ(client_->requestLimitSeconds(), 15);
  client_->SetRequestLimit(0);  // ignored
  EXPECT_EQ(client_->requestLimitSeconds(), 15);
  // Logs in while the default limit still holds, so the short limit below cannot end the log-in.
  Session session = Device("turfstorm-limit");

  client_->SetRequestLimit(0.5);
  // Behind never-answer, each attempt ends at the limit; the connections
  // the server held are let go afterwards.
  Switch({{"route", "/v1/account"}, {"never", true}});
  int before = Requests("/v1/account");
  Task<ApiAccount> held = client_->GetAccountAsync(session, RetryConfiguration{0, 2});
  // Shared by both continuations of this test. One run for each call makes 2, and a continuation
  // that ran again for a late reply would make it 3.
  int continued = 0;
  held.Then([&](const Result<ApiAccount>&) { ++continued; });
  auto outcome = Await(held);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error().kind, ErrorKind::TimedOut) << outcome.error().message;
  EXPECT_EQ(Requests("/v1/account") - before, 2);
  Admin({{"cmd", "clear"}});

  // A reply that comes after the limit is dropped.
  Switch({{"route", "/v1/users"}, {"delay_ms", 1500}});
  // One attempt only: the limit of 0.5 s passes about a second before the server answers at 1.5 s.
  Task<ApiUsers> late = client_->GetUsersAsync(session, {session.UserId});
  late.Then([&](const Result<ApiUsers>&) { ++continued; });
  auto users = Await(late);
  ASSERT_FALSE(users.ok());
  EXPECT_EQ(users.error().kind, ErrorKind::TimedOut);
  PumpFor(2.0);  // past the moment the server answers
  EXPECT_EQ(continued, 2);
  EXPECT_EQ(held.result().error().kind, ErrorKind::TimedOut);
  EXPECT_EQ(late.result().error().kind, ErrorKind::TimedOut);

  // A longer limit lets the same slow call through.
  client_->SetRequestLimit(15);
  // The delay is still switched on, so the call takes 1.5 s and succeeds only because it started
  // under the 15 s limit.
  auto patient = Await(client_->GetUsersAsync(session, {session.UserId}));
  ASSERT_TRUE(patient.ok()) << patient.error().message;
  EXPECT_EQ(patient->Users.size(), 1u);
}

// Notes which thread resumes the coroutine after each call. It holds references, so the client and
// the vector must live until the task ends. A failed log-in returns after one entry, which the
// caller's check for two would catch.
Task<std::string> LogInAndFetch(Client& client, std::vector<std::thread::id>& threads) {
  auto session = co_await client.AuthenticateDeviceAsync("turfstorm-threads", "s");
  threads.push_back(std::this_thread::get_id());
  if (!session.ok()) co_return session.error();
  auto account = co_await client.GetAccountAsync(session.value());
  threads.push_back(std::this_thread::get_id());
  if (!account.ok()) co_return account.error();
  co_return account->User.Username;
}

TEST_P(ClientTest, ContinuationsRunOnTheMainThread) {
  std::vector<std::thread::id> threads;
  Task<std::string> chain = LogInAndFetch(*client_, threads);
  bool thenOnMain = false;
  chain.Then([&](const Result<std::string>&) { thenOnMain = engine::MainThread::IsMainThread(); });
  // Nothing continues until a frame drains the main thread's queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The pause gives the local server time to reply, yet nothing has resumed, because no frame has
  // run.
  EXPECT_TRUE(threads.empty());
  auto name = Await(chain);
  ASSERT_TRUE(name.ok()) << name.error().message;
  // Await returns as soon as the chain is completed. More frames let its Then continuation run
  // too.
  PumpFor(0.2);
  ASSERT_EQ(threads.size(), 2u);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_TRUE(thenOnMain);
  EXPECT_FALSE(name->empty());
}

// The first three failures need a switch, a short limit or a lost client, so they are set up one
// by one. The others are made while the table is built.
TEST_P(ClientTest, EachFailureHasItsKind) {
  Session device = Device("turfstorm-kinds");
  Session noSession;

  Switch({{"route", "/v1/account"}, {"drop", 1}});
  // The temporary client lives until the end of the statement, after Await has returned, so its
  // destruction does not cancel the call.
  auto dropped = Await(MakeClient()->GetAccountAsync(device));  // on a fresh connection, as above
  client_->SetRequestLimit(0.3);
  Switch({{"route", "/v1/users"}, {"never", true}});
  auto timedOut = Await(client_->GetUsersAsync(device, {device.UserId}));
  // A call takes its limit when it starts, so this leaves the finished one alone and frees the
  // calls below from the short limit.
  client_->SetRequestLimit(15);
  // The client goes away with the call in flight.
  std::unique_ptr<Client> gone = MakeClient();
  // The users route still never answers, so no reply can end this call before its client is gone.
  Task<ApiUsers> abandoned = gone->GetUsersAsync(device, {device.UserId});
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  gone.reset();
  Admin({{"cmd", "clear"}});

  struct Case {
    const char* name;
    std::optional<engine::Error> error;
    ErrorKind kind;
    int status;
    const char* code;
  };
  // Generic because the results hold different types. A call that succeeds by mistake gives
  // nullopt, which the loop's first check reports.
  auto errorOf = [](const auto& result) -> std::optional<engine::Error> {
    if (result.ok()) return std::nullopt;
    return result.error();
  };
  // The rows are awaited in order after the clear, so no switch touches them. Those of kind Failed
  // have status 0 and no code, because no refusal by the server is behind them.
  Case cases[] = {
      {"dropped connection", errorOf(dropped), ErrorKind::Transport, 0, ""},
      {"never answered", errorOf(timedOut), ErrorKind::TimedOut, 0, ""},
      {"client destroyed", errorOf(Await(abandoned)), ErrorKind::Cancelled, 0, ""},
      {"device session asks for friends", errorOf(Await(client_->ListFriendsAsync(device))), ErrorKind::Server, 403,
       "PERMISSION_DENIED"},
      {"unknown procedure", errorOf(Await(client_->RpcAsync(device, "RPC_REGISTER_LEADERBOARD", "{}"))),
       ErrorKind::Server, 404, "FUNCTION_NOT_FOUND"},
      {"unknown board", errorOf(Await(client_->WriteLeaderboardRecordAsync(device, "monthly", 1))), ErrorKind::Server,
       404, "NOT_FOUND"},
      {"a board id that leaves the route", errorOf(Await(client_->WriteLeaderboardRecordAsync(device, "../x", 1))),
       ErrorKind::Failed, 0, ""},
      {"a payload that is no object", errorOf(Await(client_->RpcAsync(device, "RPC_QUERY_NAKAMA_ID", "[1]"))),
       ErrorKind::Failed, 0, ""},
      {"no session", errorOf(Await(client_->GetAccountAsync(noSession))), ErrorKind::Failed, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.error.has_value());
    EXPECT_STREQ(engine::KindName(c.error->kind), engine::KindName(c.kind)) << c.error->message;
    EXPECT_EQ(c.error->status, c.status) << c.error->message;
    EXPECT_EQ(c.error->code, c.code);
    EXPECT_FALSE(c.error->message.empty());
  }
  // Refused before anything is sent.
  int total = TotalRequests();
  EXPECT_FALSE(Await(client_->RpcAsync(device, "RPC?x=1", "{}")).ok());
  EXPECT_FALSE(Await(client_->ListLeaderboardRecordsAsync(device, "weekly/../../v1/account")).ok());
  EXPECT_FALSE(Await(client_->ListLeaderboardRecordsAroundOwnerAsync(device, "..", device.UserId)).ok());
  EXPECT_EQ(TotalRequests(), total);
}

// One story in which each step builds on the last: the device account becomes alice, meets bob,
// shares a board with him, and both lose their sessions at the end. The order of the sections
// matters.
TEST_P(ClientTest, EveryRouteFromLogInToDeletion) {
  // Device log-in: created once, then found again.
  auto first = Await(client_->AuthenticateDeviceAsync("turfstorm-routes", "secret", true,
                                                      {{"game_id", "turfstorm"}, {"anonymous", "1"}}));
  ASSERT_TRUE(first.ok()) << first.error().message;
  EXPECT_TRUE(first->Created);
  EXPECT_EQ(first->Vars.at("game_id"), "turfstorm");
  EXPECT_FALSE(first->RefreshToken.empty());
  std::int64_t now = std::time(nullptr);
  // The session token lasts 7 days and the refresh token 30. The 60 s allow for the time between
  // the server's clock reading and this one.
  EXPECT_NEAR(static_cast<double>(first->ExpireTime - now), 7 * 24 * 3600.0, 60.0);
  EXPECT_NEAR(static_cast<double>(first->RefreshExpireTime - now), 30 * 24 * 3600.0, 60.0);
  Session device = Await(client_->AuthenticateDeviceAsync("turfstorm-routes", "secret")).value();
  EXPECT_FALSE(device.Created);
  EXPECT_EQ(device.UserId, first->UserId);
  // Restore needs only the two token strings, and the user id comes back out of them.
  auto restored = Session::Restore(device.AuthToken, device.RefreshToken);
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(restored->UserId, device.UserId);

  // The account, changed where asked and nowhere else.
  ApiAccountUpdate update;
  // Quotes, a semicolon and dashes must come back unchanged from both the JSON and the database.
  update.DisplayName = "Turf \"Storm\"; --";
  update.LangTag = "en";
  ASSERT_TRUE(Await(client_->UpdateAccountAsync(device, update)).ok());
  auto account = Await(client_->GetAccountAsync(device));
  ASSERT_TRUE(account.ok()) << account.error().message;
  EXPECT_EQ(account->User.Id, device.UserId);
  EXPECT_EQ(account->User.Username, device.Username);
  EXPECT_EQ(account->User.DisplayName, "Turf \"Storm\"; --");
  EXPECT_EQ(account->User.LangTag, "en");
  EXPECT_EQ(account->User.Metadata, "{}");
  EXPECT_FALSE(account->User.CreateTime.empty());
  ASSERT_EQ(account->Devices.size(), 1u);
  EXPECT_EQ(account->Devices[0].Id, "turfstorm-routes");
  EXPECT_EQ(account->CustomId, "");

  // The move to a signed-in account: link the custom id, drop the device,
  // refresh into a session that may use friends.
  ASSERT_TRUE(Await(client_->LinkCustomAsync(device, "hosted-routes", IdToken("hosted-routes"))).ok());
  ASSERT_TRUE(Await(client_->UnlinkDeviceAsync(device, "turfstorm-routes")).ok());
  // Sets the variable to "0" for the new tokens. A plain device session is refused the friends
  // list with 403.
  auto refreshed = Await(client_->SessionRefreshAsync(device, {{"anonymous", "0"}}, RetryConfiguration{0, 3}));
  ASSERT_TRUE(refreshed.ok()) << refreshed.error().message;
  EXPECT_EQ(refreshed->UserId, device.UserId);
  EXPECT_EQ(refreshed->SessionId, device.SessionId);  // a refresh keeps the session
  EXPECT_NE(device.SessionId, first->SessionId);      // a log-in makes a new one
  EXPECT_EQ(refreshed->Vars.at("anonymous"), "0");
  Session alice = refreshed.value();
  EXPECT_EQ(Await(client_->GetAccountAsync(alice))->CustomId, "hosted-routes");

  // Users and friends.
  Session bob = Custom("hosted-bob");
  auto users = Await(client_->GetUsersAsync(alice, {bob.UserId, "no-such-user"}));
  ASSERT_TRUE(users.ok()) << users.error().message;
  ASSERT_EQ(users->Users.size(), 1u);
  EXPECT_EQ(users->Users[0].Username, bob.Username);
  EXPECT_FALSE(users->Users[0].Online);
  // The first add is only a request, which bob sees as received. His own add of alice below
  // accepts it and makes them friends.
  ASSERT_TRUE(Await(client_->AddFriendsAsync(alice, {bob.UserId})).ok());
  auto asked = Await(client_->ListFriendsAsync(bob, FriendState::InviteReceived));
  ASSERT_TRUE(asked.ok()) << asked.error().message;
  ASSERT_EQ(asked->Friends.size(), 1u);
  EXPECT_EQ(asked->Friends[0].User.Id, alice.UserId);
  EXPECT_EQ(asked->Cursor, "");
  ASSERT_TRUE(Await(client_->AddFriendsAsync(bob, {alice.UserId})).ok());
  auto friends = Await(client_->ListFriendsAsync(alice));
  ASSERT_EQ(friends->Friends.size(), 1u);
  EXPECT_EQ(friends->Friends[0].State, FriendState::Friend);
  EXPECT_EQ(friends->Friends[0].User.EdgeCount, 1);
  auto garbage = Await(client_->ListFriendsAsync(alice, {}, 100, "not-a-cursor"));
  ASSERT_FALSE(garbage.ok());
  EXPECT_EQ(garbage.error().code, "BAD_REQUEST");

  // Procedures.
  auto nakama = Await(client_->RpcAsync(alice, "RPC_QUERY_NAKAMA_ID", R"({"custom_id":"hosted-bob"})"));
  ASSERT_TRUE(nakama.ok()) << nakama.error().message;
  EXPECT_EQ(json::parse(nakama.value())["nakama_id"], bob.UserId);
  auto custom = Await(client_->RpcAsync(alice, "RPC_ID_QUERY_CUSTOM_ID", json{{"query_user_id", bob.UserId}}.dump()));
  ASSERT_TRUE(custom.ok()) << custom.error().message;
  EXPECT_EQ(json::parse(custom.value())["custom_id"], "hosted-bob");

  // Leaderboards: 2^53 + 1 survives the trip, "best" keeps the best.
  const std::int64_t big = (std::int64_t{1} << 53) + 1;
  auto written = Await(client_->WriteLeaderboardRecordAsync(alice, "weekly", big, 7, R"({"mode":"football"})"));
  ASSERT_TRUE(written.ok()) << written.error().message;
  EXPECT_EQ(written->Score, "9007199254740993");
  EXPECT_EQ(written->Subscore, "7");
  EXPECT_EQ(written->OwnerId, alice.UserId);
  EXPECT_EQ(written->Metadata, R"({"mode":"football"})");
  // The 5 does not beat the stored score, so the call succeeds and returns the old record.
  EXPECT_EQ(Await(client_->WriteLeaderboardRecordAsync(alice, "weekly", 5))->Score, "9007199254740993");
  ASSERT_TRUE(Await(client_->WriteLeaderboardRecordAsync(bob, "weekly", 10)).ok());
  auto board = Await(client_->ListLeaderboardRecordsAsync(bob, "weekly"));
  ASSERT_TRUE(board.ok()) << board.error().message;
  ASSERT_EQ(board->Records.size(), 2u);
  EXPECT_EQ(board->Records[0].OwnerId, alice.UserId);
  EXPECT_EQ(board->Records[0].Rank, "1");
  // Both of alice's writes count, also the one that did not improve her score.
  EXPECT_EQ(board->Records[0].NumScore, 2);
  EXPECT_EQ(board->Records[1].Rank, "2");
  auto mine = Await(client_->ListLeaderboardRecordsAsync(bob, "weekly", std::vector<std::string>{bob.UserId}));
  ASSERT_EQ(mine->OwnerRecords.size(), 1u);
  EXPECT_EQ(mine->OwnerRecords[0].Score, "10");
  // An empty list is not the same as no list: it asks for the records of nobody, while leaving it
  // out asks for a page of the board.
  EXPECT_TRUE(Await(client_->ListLeaderboardRecordsAsync(bob, "weekly", std::vector<std::string>{}))->OwnerRecords.empty());
  // With a limit of 1 the window holds just the owner, although bob is second on the board.
  auto around = Await(client_->ListLeaderboardRecordsAroundOwnerAsync(alice, "weekly", bob.UserId, 1));
  ASSERT_TRUE(around.ok()) << around.error().message;
  ASSERT_EQ(around->Records.size(), 1u);
  EXPECT_EQ(around->Records[0].OwnerId, bob.UserId);

  // The relay ticket names the session's user.
  auto ticket = Await(client_->RelayTicketAsync(alice));
  ASSERT_TRUE(ticket.ok()) << ticket.error().message;
  EXPECT_FALSE(ticket->Ticket.empty());
  // The ticket's expiry is in milliseconds and now is in seconds, hence the factor.
  EXPECT_GT(ticket->ExpiresMs, now * 1000);

  // Log-out ends both tokens; deletion ends the account.
  ASSERT_TRUE(Await(client_->SessionLogoutAsync(alice)).ok());
  auto fetched = Await(client_->GetAccountAsync(alice));
  auto renewed = Await(client_->SessionRefreshAsync(alice));
  ASSERT_FALSE(fetched.ok());
  ASSERT_FALSE(renewed.ok());
  for (const engine::Error& error : {fetched.error(), renewed.error()}) {
    EXPECT_EQ(error.status, 401);
    EXPECT_EQ(error.code, "UNAUTHENTICATED");
  }
  // Bob never logged out, so his token is refused below because his account is gone.
  ASSERT_TRUE(Await(client_->DeleteAccountAsync(bob)).ok());
  EXPECT_EQ(Await(client_->GetAccountAsync(bob)).error().code, "UNAUTHENTICATED");
}

}  // namespace
}  // namespace backend
