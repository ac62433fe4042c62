/*
 * Checks the path from a record to the pipeline in two parts. The AnalyticsRecord tests need no
 * engine: they turn records into events with ToEvent and compare names, parameter kinds, order and
 * starting values, with static_asserts fixing which field types compile. The AnalyticsTest tests
 * put a LocalAnalytics on an engine object, emit through the facade or
 * Analytics::Utils::EmitEvent, and look at what was queued or recorded. A record added to the
 * golden table needs its type added to the list below it, at the same position.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "services/core/analytics_pipeline.h"
#include "services/core/analytics_records.h"
#include "services/core/local_quillfern_plus_system.h"

namespace ts {
namespace {

using Analytics::Event;
using Analytics::Parameter;

// Its defaults differ from the empty values of the real records, so an event that shows room-1,
// -5, true and 3 must have read the members.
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
  // The explicit std::string and int32_t fix which kind each value is, as the comparison covers
  // the kind as well as the value.
  std::vector<Parameter> expected = {
      {"room_id", std::string("room-1")}, {"match_id", int32_t{-5}}, {"is_public", true}, {"party_size", int32_t{3}}};
  EXPECT_EQ(event.parameters, expected);
}

enum class EFixtureMode { Short, Long };
// Found by argument-dependent lookup, so it has to live in the namespace of its enum. It returns a
// view, and kLong is static so that the characters outlive the call.
std::string_view AnalyticsName(EFixtureMode mode) {
  // 120 characters, which shows that a long name reaches the event uncut.
  static const std::string kLong(120, 'n');
  if (mode == EFixtureMode::Short) return "Short";
  return kLong;
}
enum class EUnnamed { A };

struct named_kinds : Analytics::analytics_event {
  static constexpr const char* kEventName = "named_kinds";
  std::vector<EFixtureMode> modes = {EFixtureMode::Short, EFixtureMode::Long};
  // Stays without a value and still gives a parameter: the event lists missing as NoText and does
  // not skip it.
  std::optional<std::string> missing;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("modes", self.modes);
    v("missing", self.missing);
  }
};

// A field of another kind does not compile; these stand for the records that
// cannot be written.
TEST(AnalyticsRecord, OnlyTheSupportedKindsAreFields) {
  // Checked while compiling, so a change to FieldKind that breaks one of these lines stops the
  // whole test program from building.
  static_assert(Analytics::FieldKind<bool> && Analytics::FieldKind<int32_t> && Analytics::FieldKind<float> &&
                Analytics::FieldKind<double> && Analytics::FieldKind<std::string> &&
                Analytics::FieldKind<std::optional<std::string>> && Analytics::FieldKind<EFixtureMode> &&
                Analytics::FieldKind<std::vector<std::string>> &&
                Analytics::FieldKind<std::optional<std::vector<double>>>);
  static_assert(!Analytics::FieldKind<int64_t>);
  static_assert(!Analytics::FieldKind<uint32_t> && !Analytics::FieldKind<int16_t> && !Analytics::FieldKind<char>);
  static_assert(!Analytics::FieldKind<EUnnamed>);  // an enumeration without a name function
  // std::optional is accepted around text and, above, around an array, but not around a number; a
  // raw const char* is not text here.
  static_assert(!Analytics::FieldKind<const char*> && !Analytics::FieldKind<std::optional<int32_t>>);
  // An array follows the rule for its elements, so int64_t is refused inside one too, and arrays
  // do not nest.
  static_assert(!Analytics::FieldKind<std::vector<int64_t>> && !Analytics::FieldKind<std::vector<std::vector<int32_t>>>);

  // An enumeration is carried by its name, an array by its elements.
  std::vector<Parameter> expected = {{"modes_0", Analytics::EnumName{"Short"}},
                                     {"modes_1", Analytics::EnumName{std::string(120, 'n')}},
                                     {"missing", Analytics::NoText{}}};
  EXPECT_EQ(Analytics::ToEvent(named_kinds{}).parameters, expected);
}

// The kinds of a record's parameters as the table writes them.
std::string Signature(const Event& event) {
  // For invite_to_party this grows from "from_menu bool" to "from_menu bool, users_in_party int".
  // A record with no parameters leaves the string empty.
  std::string signature;
  for (const Parameter& p : event.parameters) {
    // Indexed by the position of the value's type in ParameterValue, so the entries have to follow
    // that order and number. Two positions read text, so the golden table does not tell those two
    // kinds apart.
    static const char* kKinds[] = {"int", "bool", "text", "float", "double", "text", "enum"};
    if (!signature.empty()) signature += ", ";
    signature += p.name + " " + kKinds[p.value.index()];
  }
  return signature;
}

// Expands to one pair of event name and signature per type. R{} means that the kinds are read from
// a default record, and the pairs come out in the order of the template arguments.
template <class... R>
std::vector<std::pair<std::string, std::string>> Signatures() {
  return {{R::kEventName, Signature(Analytics::ToEvent(R{}))}...};
}

TEST(AnalyticsRecord, TheServiceLayersRecordsAndTheirParametersInOrder) {
  // Each row is compared with the type at the same place in the list below, so both have to be in
  // the same order. The rows hold names and kinds, not values; screen_view's starting values are
  // checked separately after them.
  const std::vector<std::pair<std::string, std::string>> golden = {
      {"invite_to_party", "from_menu bool, users_in_party int"},
      {"join_a_party", "from_menu bool"},
      {"add_friend", "source text, friend_count int"},
      {"cross_promo_present", "campaign_id text, game_promoted text, is_auto_displayed bool, lifetime_counter int, link_click_counter int, placement text, scope_vendor_id int, session_counter int, sub_placement text"},
      {"cross_promo_click", "campaign_id text, game_promoted text, is_auto_displayed bool, lifetime_counter int, link_click_counter int, placement text, scope_vendor_id int, session_counter int, sub_placement text"},
      {"cross_promo_error", "campaign_id text, error_message text, game_promoted text, is_auto_displayed bool, lifetime_counter int, link_click_counter int, placement text, scope_vendor_id int, session_counter int, sub_placement text"},
      {"oriel_inbox_interaction", "button_url text, campaign_id text, game_promoted text, group_id text, interaction_type text, is_first_time_read bool, post_id text, post_title text"},
      {"deleting_user_popup", "is_canceled_by_user bool, is_succesful bool"},
      {"dynamic_link_reopen", "dynamic_link_id text, game_id text, utm_campaign text, utm_content text, utm_medium text, utm_source text, utm_term text"},
      {"element_interaction", "action_data text, action_type text, element_id text, element_type text, screen_name text"},
      {"faq_popup", "src text"},
      {"fcm_message_received", "country text, deep_link text, campaign_id text, id text, opened bool"},
      {"fcm_token_received", "changed text, refresh text, uploaded bool, valid bool"},
      {"force_update", "from_version text, reason text, to_version text"},
      {"landing_custom", "custom_param text"},
      {"landing_screen_ready", "error_message text, has_error bool, reason text, variation_name text"},
      {"loading_completed", "context text, is_signed_in bool, loading_output text, loading_time float, pending_email bool"},
      {"loading_interrupted", "context text, counter int, is_signed_in bool, last_error text, loading_time float"},
      {"login_attempt", "auth_error_code int, auth_error_message text, has_been_previously_logged bool, is_success bool, number_of_login_attempts int"},
      {"notification_permissions", "attempt int, status int"},
      {"popup_feedback_lr_shown", ""},
      {"popup_feedback_lr_closed", "closing_reason text, like_state text"},
      {"popup_view", "context text, last_error text, is_input bool, is_notice bool, is_error bool"},
      {"privacy_clicked", "number_of_privacy_clicks int"},
      {"terms_clicked", "number_of_terms_clicks int"},
      {"rib_popup_shown", "btnUrl text, placement text, post_id text, title text"},
      {"screen_view", "count_stack_popup int, count_stack_screen int, direction text, last_screen_class text, last_screen_name text, screen_class text, screen_name text"},
      {"signup_attempt", "allow_spam bool, auth_error_code int, auth_error_message text, has_been_previously_logged bool, is_success bool, number_of_privacy_clicks int, number_of_signup_attempts int, number_of_terms_clicks int"},
      {"total_login_funnel", "has_been_previously_logged bool, is_automatic_login bool, is_login_success bool, login_attempts int, number_of_confirmations_attempts int, number_of_privacy_clicks int, number_of_signup_success int, number_of_terms_clicks int, signup_attempts int"},
      {"user_logout", "inside_game bool, is_automatic bool, logout_cause text"},
      {"verification_attempt", "auth_error_code int, auth_error_message text, has_been_previously_logged bool, is_from_loading bool, is_login_or_signup text, is_success bool, verification_mode text"},
      {"verification_screen_shown", "has_been_previously_logged bool, is_from_loading bool, verification_login_or_signup text"},
      {"answer_friend_request", "avatar_id text, error text, friend_count int, installed_games_count int, result text, username text"},
      {"delete_friend", "avatar_id text, error text, friend_count int, installed_games_count int, username text"},
      {"send_friend_request", "avatar_id text, error text, friend_count int, installed_games_count int, username text"},
      {"friend_link_shared", "avatar_id text, friend_count int, installed_games_count int, share_method text, username text"},
      {"open_friends_screen", "avatar_id text, friend_count int, installed_games_count int, username text"},
      {"open_friend_profile", "avatar_id text, friend_count int, friend_installed_games_count int, installed_games_count int, username text"},
      {"screen_enter", "screen text, source_screen text"},
      {"landing_screen_download_file", "file text, time_ms int"},
      {"custom_token", "errored bool, request_auth bool, request_function bool"},
      {"user_quiz_ended", "disLikedGames text, likedGames text, result text"},
      {"new_event", "blabla text"},
  };
  // The extra parentheses keep the commas of the template arguments from being taken as separate
  // macro arguments.
  EXPECT_EQ((Signatures<Analytics::invite_to_party, Analytics::join_a_party, Analytics::add_friend, Analytics::cross_promo_present, Analytics::cross_promo_click, Analytics::cross_promo_error, Analytics::oriel_inbox_interaction, Analytics::deleting_user_popup, Analytics::dynamic_link_reopen, Analytics::element_interaction, Analytics::faq_popup, Analytics::fcm_message_received, Analytics::fcm_token_received, Analytics::force_update, Analytics::landing_custom, Analytics::landing_screen_ready, Analytics::loading_completed, Analytics::loading_interrupted, Analytics::login_attempt, Analytics::notification_permissions, Analytics::popup_feedback_lr_shown, Analytics::popup_feedback_lr_closed, Analytics::popup_view, Analytics::privacy_clicked, Analytics::terms_clicked, Analytics::rib_popup_shown, Analytics::screen_view, Analytics::signup_attempt, Analytics::total_login_funnel, Analytics::user_logout, Analytics::verification_attempt, Analytics::verification_screen_shown, Analytics::answer_friend_request, Analytics::delete_friend, Analytics::send_friend_request, Analytics::friend_link_shared, Analytics::open_friends_screen, Analytics::open_friend_profile, Analytics::screen_enter, Analytics::landing_screen_download_file, Analytics::custom_token, Analytics::user_quiz_ended, Analytics::new_event>()), golden);

  // Every field starts empty, but screen_view's counts.
  for (const Parameter& p : Analytics::ToEvent(Analytics::screen_view{}).parameters) {
    // screen_view has two such names, expected at -1; its other five parameters are text, so
    // comparing them with an empty string is enough.
    if (p.name.starts_with("count_stack_"))
      EXPECT_EQ(p.value, Analytics::ParameterValue(int32_t{-1})) << p.name;
    else
      EXPECT_EQ(p.value, Analytics::ParameterValue(std::string())) << p.name;
  }
  EXPECT_TRUE(Analytics::ToEvent(Analytics::popup_feedback_lr_shown{}).parameters.empty());
}

class AnalyticsTest : public engine::testing::EngineTest {
 protected:
  // Made after the EngineTest base, so the engine fixture is there when the object is created. The
  // pointer is for looking at the result; EmitEvent finds the pipeline through
  // AnalyticsPipeline::Instance().
  LocalAnalytics* analytics = engine::Object::Create("Analytics")->AddComponent<LocalAnalytics>();
};

TEST_F(AnalyticsTest, EventsQueuedBeforeTheServicesAreUpArriveInOrder) {
  auto* facade = engine::Object::Create("Services")->AddComponent<LocalQuillfernPlusSystem>();
  EXPECT_FALSE(analytics->IsUp());
  facade->SendAnalyticsInviteToParty(true, 2);
  // Sent between two facade calls, so the expected order shows that both ways in share one queue.
  Analytics::Utils::EmitEvent(fixture_event{});
  facade->SendAnalyticsAddFriend("Scoreboard", 4);
  EXPECT_TRUE(analytics->recorded.empty());
  EXPECT_EQ(analytics->queued(), 3u);

  // Releases the three held events before the next one is emitted, so join_a_party lands fourth,
  // straight in recorded.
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

  // Going down touches neither list: the four recorded events stay, and the next one waits in the
  // queue, now at 1.
  analytics->SetServicesUp(false);
  Analytics::Utils::EmitEvent(fixture_event{});
  EXPECT_EQ(analytics->recorded.size(), 4u);
  EXPECT_EQ(analytics->queued(), 1u);
}

// With Instance() null, EmitEvent has nobody to pass the event to. It is not kept for a later
// pipeline either, as the queue is a member of the destroyed one.
TEST_F(AnalyticsTest, WithoutAPipelineAnEventIsDropped) {
  engine::Destroy(&analytics->object());
  // One frame is run before the check, so that the object is gone when Instance() looks for a
  // pipeline. analytics is not to be used from here on.
  engine_.Step(1.0f / 60);
  EXPECT_EQ(AnalyticsPipeline::Instance(), nullptr);
  Analytics::Utils::EmitEvent(fixture_event{});  // nothing to assert but that it returns
}

}  // namespace
}  // namespace ts
