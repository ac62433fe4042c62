#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "services/core/analytics_pipeline.h"
#include "services/core/local_quillfern_plus_system.h"

namespace ts {
namespace {

using Analytics::Event;
using Analytics::Parameter;

struct fixture_event : Analytics::analytics_event {
  static constexpr const char* kEventName = "fixture_event";
  std::string room_id = "room-1";
  int32_t match_id = -5;
  bool is_public = true;
  int32_t party_size = 3;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("room_id", self.room_id);
    v("match_id", self.match_id);
    v("is_public", self.is_public);
    v("party_size", self.party_size);
  }
};

TEST(AnalyticsRecord, ListsItsParametersInDeclarationOrder) {
  Event event = Analytics::ToEvent(fixture_event{});
  EXPECT_EQ(event.name, "fixture_event");
  std::vector<Parameter> expected = {
      {"room_id", std::string("room-1")}, {"match_id", int32_t{-5}}, {"is_public", true}, {"party_size", int32_t{3}}};
  EXPECT_EQ(event.parameters, expected);
}

class AnalyticsTest : public engine::testing::EngineTest {
 protected:
  LocalAnalytics* analytics = engine::Object::Create("Analytics")->AddComponent<LocalAnalytics>();
};

TEST_F(AnalyticsTest, EventsQueuedBeforeTheServicesAreUpArriveInOrder) {
  auto* facade = engine::Object::Create("Services")->AddComponent<LocalQuillfernPlusSystem>();
  EXPECT_FALSE(analytics->IsUp());
  facade->SendAnalyticsInviteToParty(true, 2);
  Analytics::Utils::EmitEvent(fixture_event{});
  facade->SendAnalyticsAddFriend("Scoreboard", 4);
  EXPECT_TRUE(analytics->recorded.empty());
  EXPECT_EQ(analytics->queued(), 3u);

  analytics->SetServicesUp(true);
  EXPECT_TRUE(analytics->IsUp());
  facade->SendAnalyticsJoinParty(false);

  std::vector<Event> expected = {
      {"invite_to_party", {{"from_menu", true}, {"users_in_party", int32_t{2}}}},
      Analytics::ToEvent(fixture_event{}),
      {"add_friend", {{"source", std::string("Scoreboard")}, {"friend_count", int32_t{4}}}},
      {"join_a_party", {{"from_menu", false}}},
  };
  EXPECT_EQ(analytics->recorded, expected);
  EXPECT_EQ(analytics->queued(), 0u);

  analytics->SetServicesUp(false);
  Analytics::Utils::EmitEvent(fixture_event{});
  EXPECT_EQ(analytics->recorded.size(), 4u);
  EXPECT_EQ(analytics->queued(), 1u);
}

TEST_F(AnalyticsTest, WithoutAPipelineAnEventIsDropped) {
  engine::Destroy(&analytics->object());
  engine_.Step(1.0f / 60);
  EXPECT_EQ(AnalyticsPipeline::Instance(), nullptr);
  Analytics::Utils::EmitEvent(fixture_event{});  // nothing to assert but that it returns
}

}  // namespace
}  // namespace ts
