#include "services/core/hosted/firebase_analytics_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/engine/test_support.h"
#include "platform/hosted/app.h"
#include "platform/hosted/fake_services.h"
#include "services/core/analytics_records.h"
#include "services/core/local_quillfern_plus_system.h"

namespace ts {
namespace {

// A sink record as "event NAME", or "property NAME=VALUE", or "user_id VALUE".
std::string Describe(const engine::Json& record) {
  const std::string type = record.value("type", "");
  if (type == "event") return "event " + record.value("name", "");
  auto value = [&] { return record["value"].is_null() ? std::string("null") : record["value"].get<std::string>(); };
  if (type == "property") return "property " + record.value("name", "") + "=" + value();
  return type + " " + value();
}

class FirebaseAnalyticsTest : public engine::testing::EngineTest {
 protected:
  FirebaseAnalyticsTest() {
    hosted::Options options;
    options.baseUrl = "http://127.0.0.1:9";
    options.projectId = "turfstorm-local";
    hosted::App::Create(hosted::App::kDefaultName, options, fake.transport());
    facade = engine::Object::Create("Services")->AddComponent<LocalQuillfernPlusSystem>();
    manager = FirebaseAnalyticsManager::Instance();
  }
  ~FirebaseAnalyticsTest() override { hosted::App::DestroyAll(); }

  // Runs frames until the sink holds `count` records (the spool writes on a
  // thread of its own), then describes them.
  std::vector<std::string> Sink(std::size_t count) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (fake.analytics().size() < count && std::chrono::steady_clock::now() < until) {
      engine_.Step(0.05f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<std::string> described;
    for (const engine::Json& record : fake.analytics()) described.push_back(Describe(record));
    return described;
  }

  // The crash reports' custom keys, through a report written now.
  engine::Json CrashKeys() {
    hosted::Crash& crash = hosted::App::Get().value()->Crash();
    std::filesystem::remove_all(crash.Folder());
    crash.ReportNonFatal("probe");
    for (const auto& entry : std::filesystem::directory_iterator(crash.Folder())) {
      std::ifstream in(entry.path());
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      return engine::ParseJson(text).value()["custom_keys"];
    }
    return nullptr;
  }

  hosted::testing::FakeServices fake;
  LocalQuillfernPlusSystem* facade = nullptr;
  FirebaseAnalyticsManager* manager = nullptr;
};

TEST_F(FirebaseAnalyticsTest, OneManagerPerRunKeptAcrossScenes) {
  EXPECT_EQ(manager->name(), "Analytics Manager");
  EXPECT_EQ(FirebaseAnalyticsManager::Instance(), manager);
  EXPECT_EQ(AnalyticsPipeline::Instance(), manager);
  EXPECT_EQ(manager->state(), FirebaseAnalyticsManager::State::Uninitialised);

  engine::Object* second = engine::Object::Create("Another");
  engine::Weak<engine::Object> secondAlive(second);
  second->AddComponent<FirebaseAnalyticsManager>();
  engine::SceneManager::SetBuildList({{"scn_next", 0, {}}});
  engine::SceneManager::LoadScene("scn_next");
  engine_.Step(0.01f);
  engine_.Step(0.01f);
  EXPECT_FALSE(secondAlive) << "a second copy destroys its object";
  ASSERT_EQ(FirebaseAnalyticsManager::Instance(), manager) << "kept across the scene load";
  EXPECT_EQ(AnalyticsPipeline::Instance(), manager);

  // The copy's going took nothing of the first's: it still hears the facade.
  quillfernPlusSystem::OnFirebaseInitialize().Invoke();
  EXPECT_TRUE(manager->IsUp());
}

TEST_F(FirebaseAnalyticsTest, HeldBackUntilTheServicesStartThenSentInOrder) {
  manager->SetUserProperty("install_version", "1.0");
  manager->SetUserProperty("install_version", "1.1");  // replaces
  EXPECT_EQ(manager->GetCachedUserProperty("install_version"), "1.1");
  EXPECT_EQ(manager->GetCachedUserProperty(""), std::nullopt);
  EXPECT_EQ(manager->GetCachedUserProperty("played_games"), std::nullopt);

  Analytics::faq_popup first;
  first.src = "first";
  Analytics::Utils::EmitEvent(first);
  Analytics::Utils::EmitEvent(Analytics::popup_feedback_lr_shown{});
  Analytics::Utils::EmitEvent(Analytics::screen_view{});
  EXPECT_EQ(manager->queuedEvents(), 3u);
  EXPECT_EQ(manager->GetCachedUserProperty("version_sdk"), "1.6.6") << "set before every event, cached meanwhile";
  EXPECT_EQ(Sink(0), std::vector<std::string>{}) << "nothing leaves before the services start";

  engine::LogCapture log;
  quillfernPlusSystem::OnFirebaseInitialize().Invoke();
  EXPECT_TRUE(manager->IsUp());
  EXPECT_EQ(manager->queuedEvents(), 0u);
  EXPECT_EQ(manager->GetCachedUserProperty("install_version"), std::nullopt) << "the cache went out";
  EXPECT_TRUE(log.Contains("FA: >> Flushing queued events..."));
  EXPECT_TRUE(log.Contains("FA: << Flushing queued events..."));

  // Afterwards at once: the vendor id as the facade sets it, and a friend list.
  facade->vendorId = "vendor-1";
  manager->SetUserProperty("vendor_id", "vendor-1");
  manager->SetFirebaseUserID("vendor-1");
  Analytics::Utils::EmitEvent(Analytics::join_a_party{});
  facade->hasFriendList = true;
  facade->friendCount = 3;
  Analytics::Utils::EmitEvent(Analytics::add_friend{});

  // The sink keeps a property only when its value changed, so the five
  // properties show once before the first event and again where they change.
  std::vector<std::string> expected = {
      "property is_dev=0",
      "property version_sdk=1.6.6",
      "property vendor_id=",
      "property viridi_id=",
      "event faq_popup",
      "event popup_feedback_lr_shown",
      "event screen_view",
      "property install_version=1.1",
      "property vendor_id=vendor-1",
      "user_id vendor-1",
      "event join_a_party",
      "property added_friends=3",
      "event add_friend",
  };
  EXPECT_EQ(Sink(expected.size()), expected);

  // The parameters went as the hosted service takes them.
  const engine::Json& screen = fake.analytics()[6];
  EXPECT_EQ(screen["params"]["count_stack_popup"], -1);
  EXPECT_EQ(screen["params"]["count_stack_screen"], -1);
  EXPECT_EQ(screen["params"]["screen_name"], "");
  EXPECT_EQ(fake.analytics()[4]["params"], engine::Json({{"src", "first"}}));
  EXPECT_EQ(fake.analytics()[5]["params"], engine::Json::object());

  // A crash key only for a value that is not empty.
  engine::Json keys = CrashKeys();
  EXPECT_EQ(keys, engine::Json({{"added_friends", "3"},
                                {"install_version", "1.1"},
                                {"is_dev", "0"},
                                {"vendor_id", "vendor-1"},
                                {"version_sdk", "1.6.6"}}));
}

TEST_F(FirebaseAnalyticsTest, TheSignedInUsersEmailAndTheFriendCountFollowTheFacade) {
  manager->SetServicesUp(true);  // what the landed pipeline seam calls it
  EXPECT_EQ(manager->state(), FirebaseAnalyticsManager::State::Initialised);
  facade->firebaseUserEmail = "player@example.com";
  facade->friendCount = 5;  // no friend list: not sent
  Analytics::Utils::EmitEvent(Analytics::faq_popup{});
  facade->firebaseUserEmail.reset();  // signed out
  Analytics::Utils::EmitEvent(Analytics::faq_popup{});
  std::vector<std::string> expected = {
      "property is_dev=0", "property version_sdk=1.6.6", "property vendor_id=", "property viridi_id=player@example.com",
      "event faq_popup",   "property viridi_id=",        "event faq_popup",
  };
  EXPECT_EQ(Sink(expected.size()), expected);
  EXPECT_FALSE(CrashKeys().contains("added_friends"));

  // Without a facade the properties are empty, and the events still go.
  engine::Destroy(facade);
  engine_.Step(0.01f);
  manager->SetUserProperty("vendor_id", "stale");
  Analytics::Utils::EmitEvent(Analytics::faq_popup{});
  expected.insert(expected.end(), {"property vendor_id=stale", "property vendor_id=", "event faq_popup"});
  EXPECT_EQ(Sink(expected.size()), expected);
}

}  // namespace
}  // namespace ts
