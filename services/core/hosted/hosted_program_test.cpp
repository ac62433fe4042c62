// The analytics pipeline and trusted time against a running turfstorm-hosted.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/engine/child_process.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "platform/engine/time.h"
#include "platform/hosted/app.h"
#include "platform/net/child_server.h"
#include "services/core/analytics_records.h"
#include "services/core/hosted/firebase_analytics_manager.h"
#include "services/core/local_quillfern_plus_system.h"
#include "services/core/hosted/reliable_time_manager.h"

namespace ts {
namespace {

using nlohmann::json;

// Gives each test its own turfstorm-hosted process and a default hosted app that talks to it over
// real HTTP, in place of the fake services.
class HostedProgramTest : public engine::testing::EngineTest {
 protected:
  HostedProgramTest() {
    auto started = net::ChildServer::Start({.program = TURFSTORM_HOSTED_BINARY, .settings = "hosted/settings.json"});
    EXPECT_TRUE(started.ok()) << started.error().message;
    // A constructor can't use the ASSERT macros, so a failed start leaves `server` null and each
    // test asserts it before doing anything else.
    if (!started.ok()) return;
    server = std::move(started.value());
    hosted::Options options;
    options.baseUrl = server->Url("");
    options.projectId = "turfstorm-local";
    options.requestLimitSeconds = 10;
    hosted::App::Create(hosted::App::kDefaultName, options, hosted::HttpTransport());
  }
  // The destructor's body runs before the members are destroyed, so the hosted apps are gone
  // before `server` is released.
  ~HostedProgramTest() override { hosted::App::DestroyAll(); }

  // Runs frames of 20 ms until `done`, for at most 20 s of real time.
  bool PumpUntil(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the deadline and before a frame, so one that already holds
    // returns true without stepping the engine.
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      engine_.Step(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // `turfstorm-hosted inspect analytics`: the sink's records in order.
  std::vector<json> Inspect() {
    // A second process of the same program reads the running server's state folder and prints one
    // JSON record per line. The caller must first wait until the spool is empty, or the latest
    // records may be absent.
    engine::ChildOptions options;
    options.program = TURFSTORM_HOSTED_BINARY;
    options.args = {"inspect", "analytics", "--state", server->services() + "/hosted"};
    options.keepFolder = true;
    options.readyTimeout = 0;
    auto child = engine::ChildProcess::Start(options);
    EXPECT_TRUE(child.ok()) << child.error().message;
    if (!child.ok()) return {};
    while (child.value()->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::vector<json> records;
    std::istringstream lines(child.value()->Stdout());
    for (std::string line; std::getline(lines, line);) records.push_back(json::parse(line));
    // The child was started with keepFolder, so its folder is removed here, after the output was
    // read.
    std::filesystem::remove_all(child.value()->folder());
    return records;
  }

  std::unique_ptr<net::ChildServer> server;
};

// Three events are emitted before the start and take the queue, two after it and go straight out;
// the sink must show them as one sequence.
TEST_F(HostedProgramTest, EventsBeforeAndAfterTheStartReachTheSinkInEmissionOrder) {
  ASSERT_TRUE(server);
  engine::Object::Create("Services")->AddComponent<LocalQuillfernPlusSystem>();
  FirebaseAnalyticsManager* manager = FirebaseAnalyticsManager::Instance();
  // The events share one name, so src is what tells them apart and makes their order visible.
  auto faq = [](const char* src) {
    Analytics::faq_popup record;
    record.src = src;
    return record;
  };
  for (const char* src : {"one", "two", "three"}) Analytics::Utils::EmitEvent(faq(src));
  engine_.Step(0.02f);
  quillfernPlusSystem::OnFirebaseInitialize().Invoke();
  ASSERT_TRUE(manager->IsUp());
  for (const char* src : {"four", "five"}) Analytics::Utils::EmitEvent(faq(src));

  hosted::Analytics& analytics = hosted::App::Get().value()->Analytics();
  engine_.Step(0.02f);  // the frame's records go to the spool at its end
  // Waiting for the spool's writer alone isn't enough: records must also have left for the server,
  // which takes further frames, so the condition is that none remain spooled.
  ASSERT_TRUE(PumpUntil([&] {
    analytics.WaitForSpool();
    return analytics.spooled() == 0;
  }));
  std::vector<std::string> sources;
  for (const json& record : Inspect()) {
    // The sink also holds the user properties set before the events; they are passed over here.
    if (record.value("type", "") != "event") continue;
    EXPECT_EQ(record["name"], "faq_popup");
    sources.push_back(record["params"]["src"]);
  }
  EXPECT_EQ(sources, (std::vector<std::string>{"one", "two", "three", "four", "five"}));
}

// Takes the manager through four states in turn: reliable after the first fetch, reliable with a
// shifted clock, unreliable after a failed fetch, and reliable again through its own retry.
TEST_F(HostedProgramTest, TheTimeEndpointMakesTheTimeReliableInOneFetch) {
  ASSERT_TRUE(server);
  auto* manager = engine::Object::Create("Reliable Time")->AddComponent<ReliableTimeManager>();
  ASSERT_TRUE(PumpUntil([&] { return !manager->IsUpdating(); }));
  EXPECT_TRUE(manager->IsReliable());
  // Both processes read the same machine's clock, so the offset should be near zero; a second
  // allows for the request's duration.
  EXPECT_LT(std::chrono::abs(manager->LocalOffset()), std::chrono::seconds(1));

  // The server's clock an hour ahead: a resume fetches again and finds it.
  ASSERT_TRUE(server->Admin({{"cmd", "clock"}, {"offset_seconds", 3600}}).ok());
  engine_.RaisePause(false);
  ASSERT_TRUE(PumpUntil([&] { return !manager->IsUpdating(); }));
  EXPECT_TRUE(manager->IsReliable());
  // The offset is positive when the server is ahead, so it must lie between 3599 and 3601 seconds.
  EXPECT_LT(std::chrono::abs(manager->LocalOffset() - std::chrono::hours(1)), std::chrono::seconds(1));
  int64_t seconds = 0;
  EXPECT_TRUE(manager->GetTimestamp(seconds));
  // GetTimestamp gives the server's time, so the expected value is the local epoch time plus the
  // same 3600 seconds.
  EXPECT_NEAR(static_cast<double>(seconds),
              static_cast<double>(ReliableTimeManager::ConvertDateTimeToEpochTimestamp(engine::Time::UtcNow()) + 3600),
              1.0);

  // A route that fails: unreliable, and the (shortened) retry brings it back.
  ASSERT_TRUE(server->Admin({{"cmd", "switch"}, {"route", "/time"}, {"fail", 1}}).ok());
  engine_.RaisePause(false);
  // Waits for the fetch to end, not for success, so that the unreliable state can be seen before
  // the retry is due.
  ASSERT_TRUE(PumpUntil([&] { return !manager->IsUpdating(); }));
  EXPECT_FALSE(manager->IsReliable());
  EXPECT_TRUE(manager->NeedsToRetry());
  // Five seconds of frames are 250 steps of 0.02 s; with a 2 ms sleep each they take about half a
  // second at least, well inside PumpUntil's limit of 20 s.
  ASSERT_TRUE(PumpUntil([&] { return manager->IsReliable(); }));  // the retry after 5 s of frames
}

}  // namespace
}  // namespace ts
