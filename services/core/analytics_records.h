// The service layer's analytics records: each record's name is its event's,
// its fields in declaration order are the event's parameters. Every field
// starts empty (no text, 0, false), except screen_view's two counts, which
// start at -1 ("not counted").
#pragma once

#include <cstdint>
#include <string>

#include "services/core/analytics_event.h"

namespace ts::Analytics {

// Fields hands the visitor each parameter's name with a reference to the member behind it; Self is
// deduced, so const and non-const records both work. The members and the v calls are two lists
// kept in step by hand: a member without a call compiles but does not reach the event, and the
// order of the calls is the order of the parameters.
struct invite_to_party : analytics_event {
  // The event is named by this string, not by the struct. The test compares it and the parameter
  // names with a fixed table, so a change here needs the same change there.
  static constexpr const char* kEventName = "invite_to_party";
  bool from_menu = false;
  // int64_t, uint32_t and int16_t are refused as field types at compile time, so a wider count has
  // to be narrowed by the caller.
  int32_t users_in_party = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("from_menu", self.from_menu);
    v("users_in_party", self.users_in_party);
  }
};

// An unset from_menu is still sent, as false, so the event cannot tell a caller that forgot it
// from one that meant false.
struct join_a_party : analytics_event {
  static constexpr const char* kEventName = "join_a_party";
  bool from_menu = false;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("from_menu", self.from_menu);
  }
};

// source comes first, out of alphabetical order, and the test expects it so:
// SendAnalyticsAddFriend("Scoreboard", 4) arrives as source "Scoreboard", then friend_count 4.
struct add_friend : analytics_event {
  static constexpr const char* kEventName = "add_friend";
  std::string source;
  int32_t friend_count = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("source", self.source);
    v("friend_count", self.friend_count);
  }
};

// cross_promo_click inherits this Fields, so a parameter added, removed or moved here changes both
// events and needs both rows of the test table changed.
struct cross_promo_present : analytics_event {
  static constexpr const char* kEventName = "cross_promo_present";
  std::string campaign_id;
  std::string game_promoted;
  bool is_auto_displayed = false;
  int32_t lifetime_counter = 0;
  int32_t link_click_counter = 0;
  std::string placement;
  int32_t scope_vendor_id = 0;
  int32_t session_counter = 0;
  std::string sub_placement;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("campaign_id", self.campaign_id);
    v("game_promoted", self.game_promoted);
    v("is_auto_displayed", self.is_auto_displayed);
    v("lifetime_counter", self.lifetime_counter);
    v("link_click_counter", self.link_click_counter);
    v("placement", self.placement);
    v("scope_vendor_id", self.scope_vendor_id);
    v("session_counter", self.session_counter);
    v("sub_placement", self.sub_placement);
  }
};

// The same nine fields as cross_promo_present.
struct cross_promo_click : cross_promo_present {
  // Hides the base's name while Fields is inherited. Nothing here is virtual: the name goes by the
  // static type, so code that sees a click as a cross_promo_present& reads the base's name.
  static constexpr const char* kEventName = "cross_promo_click";
};

// Repeats the nine fields of cross_promo_present instead of deriving from it: error_message stands
// second, a place that running the base's Fields before or after it would not give. A field added
// there has to be added here by hand.
struct cross_promo_error : analytics_event {
  static constexpr const char* kEventName = "cross_promo_error";
  std::string campaign_id;
  std::string error_message;
  std::string game_promoted;
  bool is_auto_displayed = false;
  int32_t lifetime_counter = 0;
  int32_t link_click_counter = 0;
  std::string placement;
  int32_t scope_vendor_id = 0;
  int32_t session_counter = 0;
  std::string sub_placement;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("campaign_id", self.campaign_id);
    v("error_message", self.error_message);
    v("game_promoted", self.game_promoted);
    v("is_auto_displayed", self.is_auto_displayed);
    v("lifetime_counter", self.lifetime_counter);
    v("link_click_counter", self.link_click_counter);
    v("placement", self.placement);
    v("scope_vendor_id", self.scope_vendor_id);
    v("session_counter", self.session_counter);
    v("sub_placement", self.sub_placement);
  }
};

// interaction_type is free text, so a misspelt value is sent as it stands. Fields that do not
// apply, such as an empty button_url, are sent as empty text and not left out.
struct oriel_inbox_interaction : analytics_event {
  static constexpr const char* kEventName = "oriel_inbox_interaction";
  std::string button_url;
  std::string campaign_id;
  std::string game_promoted;
  std::string group_id;
  std::string interaction_type;
  bool is_first_time_read = false;
  std::string post_id;
  std::string post_title;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("button_url", self.button_url);
    v("campaign_id", self.campaign_id);
    v("game_promoted", self.game_promoted);
    v("group_id", self.group_id);
    v("interaction_type", self.interaction_type);
    v("is_first_time_read", self.is_first_time_read);
    v("post_id", self.post_id);
    v("post_title", self.post_title);
  }
};

// The flags are set separately and nothing ties them together. Both start false, so a failure that
// was not a cancel looks the same as an unfilled record.
struct deleting_user_popup : analytics_event {
  static constexpr const char* kEventName = "deleting_user_popup";
  bool is_canceled_by_user = false;
  bool is_succesful = false;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("is_canceled_by_user", self.is_canceled_by_user);
    v("is_succesful", self.is_succesful);
  }
};

// A tag the link did not carry goes out as empty text. Making these fields
// std::optional<std::string> would send NoText for a missing one, which is a different value.
struct dynamic_link_reopen : analytics_event {
  static constexpr const char* kEventName = "dynamic_link_reopen";
  std::string dynamic_link_id;
  std::string game_id;
  std::string utm_campaign;
  std::string utm_content;
  std::string utm_medium;
  std::string utm_source;
  std::string utm_term;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("dynamic_link_id", self.dynamic_link_id);
    v("game_id", self.game_id);
    v("utm_campaign", self.utm_campaign);
    v("utm_content", self.utm_content);
    v("utm_medium", self.utm_medium);
    v("utm_source", self.utm_source);
    v("utm_term", self.utm_term);
  }
};

struct element_interaction : analytics_event {
  static constexpr const char* kEventName = "element_interaction";
  std::string action_data;
  std::string action_type;
  std::string element_id;
  std::string element_type;
  std::string screen_name;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("action_data", self.action_data);
    v("action_type", self.action_type);
    v("element_id", self.element_id);
    v("element_type", self.element_type);
    v("screen_name", self.screen_name);
  }
};

struct faq_popup : analytics_event {
  static constexpr const char* kEventName = "faq_popup";
  std::string src;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("src", self.src);
  }
};

// The parameters run country, deep_link, campaign_id, id, opened; sorting them by name would break
// the match with the test table.
struct fcm_message_received : analytics_event {
  static constexpr const char* kEventName = "fcm_message_received";
  std::string country;
  std::string deep_link;
  std::string campaign_id;
  std::string id;
  bool opened = false;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("country", self.country);
    v("deep_link", self.deep_link);
    v("campaign_id", self.campaign_id);
    v("id", self.id);
    v("opened", self.opened);
  }
};

struct fcm_token_received : analytics_event {
  static constexpr const char* kEventName = "fcm_token_received";
  // changed and refresh are text, while uploaded and valid are bool. Assigning a bool to a
  // std::string compiles, because it converts to char, so changed = true would store one character
  // of value 1 and not a word; the caller has to pass text.
  std::string changed;
  std::string refresh;
  bool uploaded = false;
  bool valid = false;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("changed", self.changed);
    v("refresh", self.refresh);
    v("uploaded", self.uploaded);
    v("valid", self.valid);
  }
};

struct force_update : analytics_event {
  static constexpr const char* kEventName = "force_update";
  // Same type as to_version, so swapping the two compiles; the record carries both as given and
  // does not compare them.
  std::string from_version;
  std::string reason;
  std::string to_version;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("from_version", self.from_version);
    v("reason", self.reason);
    v("to_version", self.to_version);
  }
};

struct landing_custom : analytics_event {
  static constexpr const char* kEventName = "landing_custom";
  std::string custom_param;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("custom_param", self.custom_param);
  }
};

// Nothing keeps has_error and error_message in agreement: a caller that fills the message alone
// still sends has_error false.
struct landing_screen_ready : analytics_event {
  static constexpr const char* kEventName = "landing_screen_ready";
  std::string error_message;
  bool has_error = false;
  std::string reason;
  std::string variation_name;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("error_message", self.error_message);
    v("has_error", self.has_error);
    v("reason", self.reason);
    v("variation_name", self.variation_name);
  }
};

// Shares context, is_signed_in and loading_time with loading_interrupted under the same names and
// kinds, so the two outcomes can be compared on them.
struct loading_completed : analytics_event {
  static constexpr const char* kEventName = "loading_completed";
  std::string context;
  bool is_signed_in = false;
  std::string loading_output;
  // Sent as a float, a kind of its own beside double, so widening this member would change the
  // event and its row in the test table.
  float loading_time = 0;
  bool pending_email = false;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("context", self.context);
    v("is_signed_in", self.is_signed_in);
    v("loading_output", self.loading_output);
    v("loading_time", self.loading_time);
    v("pending_email", self.pending_email);
  }
};

struct loading_interrupted : analytics_event {
  static constexpr const char* kEventName = "loading_interrupted";
  std::string context;
  int32_t counter = 0;
  bool is_signed_in = false;
  std::string last_error;
  float loading_time = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("context", self.context);
    v("counter", self.counter);
    v("is_signed_in", self.is_signed_in);
    v("last_error", self.last_error);
    v("loading_time", self.loading_time);
  }
};

// A record left unfilled reads as a failed attempt with error code 0, so a success needs
// is_success set; a code of 0 does not say it.
struct login_attempt : analytics_event {
  static constexpr const char* kEventName = "login_attempt";
  int32_t auth_error_code = 0;
  std::string auth_error_message;
  bool has_been_previously_logged = false;
  bool is_success = false;
  int32_t number_of_login_attempts = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("auth_error_code", self.auth_error_code);
    v("auth_error_message", self.auth_error_message);
    v("has_been_previously_logged", self.has_been_previously_logged);
    v("is_success", self.is_success);
    v("number_of_login_attempts", self.number_of_login_attempts);
  }
};

struct notification_permissions : analytics_event {
  static constexpr const char* kEventName = "notification_permissions";
  int32_t attempt = 0;
  // A plain number, so an enumeration has to be cast to it. 0 is also the starting value, which
  // makes a real status of 0 look like one that was not set.
  int32_t status = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("attempt", self.attempt);
    v("status", self.status);
  }
};

// Sends its name alone. Fields is empty and leaves its arguments unnamed, since a named but unused
// one could draw a warning; the test checks that the parameter list comes out empty.
struct popup_feedback_lr_shown : analytics_event {
  static constexpr const char* kEventName = "popup_feedback_lr_shown";
  template <class Self, class Visitor>
  static void Fields(Self&, Visitor&) {}
};

struct popup_feedback_lr_closed : analytics_event {
  static constexpr const char* kEventName = "popup_feedback_lr_closed";
  std::string closing_reason;
  std::string like_state;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("closing_reason", self.closing_reason);
    v("like_state", self.like_state);
  }
};

struct popup_view : analytics_event {
  static constexpr const char* kEventName = "popup_view";
  std::string context;
  std::string last_error;
  // Three separate flags say what the popup is, so none or several can be set and nothing here
  // checks. is_error comes last, as the test table expects.
  bool is_input = false;
  bool is_notice = false;
  bool is_error = false;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("context", self.context);
    v("last_error", self.last_error);
    v("is_input", self.is_input);
    v("is_notice", self.is_notice);
    v("is_error", self.is_error);
  }
};

// The caller does the counting. signup_attempt and total_login_funnel send a parameter of the same
// name and kind, so renaming it here alone would split one figure over two names.
struct privacy_clicked : analytics_event {
  static constexpr const char* kEventName = "privacy_clicked";
  int32_t number_of_privacy_clicks = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("number_of_privacy_clicks", self.number_of_privacy_clicks);
  }
};

struct terms_clicked : analytics_event {
  static constexpr const char* kEventName = "terms_clicked";
  int32_t number_of_terms_clicks = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("number_of_terms_clicks", self.number_of_terms_clicks);
  }
};

struct rib_popup_shown : analytics_event {
  static constexpr const char* kEventName = "rib_popup_shown";
  // Sent as btnUrl, where oriel_inbox_interaction sends button_url. A name differing in case is a
  // different parameter.
  std::string btnUrl;
  std::string placement;
  std::string post_id;
  std::string title;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("btnUrl", self.btnUrl);
    v("placement", self.placement);
    v("post_id", self.post_id);
    v("title", self.title);
  }
};

struct screen_view : analytics_event {
  static constexpr const char* kEventName = "screen_view";
  // 0 is a real count, an empty stack, so a count nobody took needs another value. With 0 as the
  // default, a view sent without counting would report an empty stack; with -1 the two stay apart.
  int32_t count_stack_popup = -1;
  int32_t count_stack_screen = -1;
  std::string direction;
  std::string last_screen_class;
  std::string last_screen_name;
  std::string screen_class;
  std::string screen_name;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("count_stack_popup", self.count_stack_popup);
    v("count_stack_screen", self.count_stack_screen);
    v("direction", self.direction);
    v("last_screen_class", self.last_screen_class);
    v("last_screen_name", self.last_screen_name);
    v("screen_class", self.screen_class);
    v("screen_name", self.screen_name);
  }
};

// Uses the names and kinds of login_attempt for the error pair, has_been_previously_logged and
// is_success, so both can be read alike, and here too an unfilled record reads as a failure with
// code 0.
struct signup_attempt : analytics_event {
  static constexpr const char* kEventName = "signup_attempt";
  bool allow_spam = false;
  int32_t auth_error_code = 0;
  std::string auth_error_message;
  bool has_been_previously_logged = false;
  bool is_success = false;
  int32_t number_of_privacy_clicks = 0;
  int32_t number_of_signup_attempts = 0;
  int32_t number_of_terms_clicks = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("allow_spam", self.allow_spam);
    v("auth_error_code", self.auth_error_code);
    v("auth_error_message", self.auth_error_message);
    v("has_been_previously_logged", self.has_been_previously_logged);
    v("is_success", self.is_success);
    v("number_of_privacy_clicks", self.number_of_privacy_clicks);
    v("number_of_signup_attempts", self.number_of_signup_attempts);
    v("number_of_terms_clicks", self.number_of_terms_clicks);
  }
};

// Holds totals but adds nothing up: the six counts of a new record are 0, so the caller has to
// keep them and copy them in before sending.
struct total_login_funnel : analytics_event {
  static constexpr const char* kEventName = "total_login_funnel";
  bool has_been_previously_logged = false;
  bool is_automatic_login = false;
  bool is_login_success = false;
  // Called number_of_login_attempts in login_attempt, and signup_attempts below is
  // number_of_signup_attempts in signup_attempt. Anything that joins these events has to map the
  // names.
  int32_t login_attempts = 0;
  int32_t number_of_confirmations_attempts = 0;
  int32_t number_of_privacy_clicks = 0;
  int32_t number_of_signup_success = 0;
  int32_t number_of_terms_clicks = 0;
  int32_t signup_attempts = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("has_been_previously_logged", self.has_been_previously_logged);
    v("is_automatic_login", self.is_automatic_login);
    v("is_login_success", self.is_login_success);
    v("login_attempts", self.login_attempts);
    v("number_of_confirmations_attempts", self.number_of_confirmations_attempts);
    v("number_of_privacy_clicks", self.number_of_privacy_clicks);
    v("number_of_signup_success", self.number_of_signup_success);
    v("number_of_terms_clicks", self.number_of_terms_clicks);
    v("signup_attempts", self.signup_attempts);
  }
};

struct user_logout : analytics_event {
  static constexpr const char* kEventName = "user_logout";
  bool inside_game = false;
  bool is_automatic = false;
  std::string logout_cause;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("inside_game", self.inside_game);
    v("is_automatic", self.is_automatic);
    v("logout_cause", self.logout_cause);
  }
};

struct verification_attempt : analytics_event {
  static constexpr const char* kEventName = "verification_attempt";
  int32_t auth_error_code = 0;
  std::string auth_error_message;
  bool has_been_previously_logged = false;
  bool is_from_loading = false;
  // Text in spite of the is_ prefix, so it can name one of the two or stay empty. Assigning a bool
  // would compile here too and store one character.
  std::string is_login_or_signup;
  bool is_success = false;
  std::string verification_mode;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("auth_error_code", self.auth_error_code);
    v("auth_error_message", self.auth_error_message);
    v("has_been_previously_logged", self.has_been_previously_logged);
    v("is_from_loading", self.is_from_loading);
    v("is_login_or_signup", self.is_login_or_signup);
    v("is_success", self.is_success);
    v("verification_mode", self.verification_mode);
  }
};

struct verification_screen_shown : analytics_event {
  static constexpr const char* kEventName = "verification_screen_shown";
  bool has_been_previously_logged = false;
  bool is_from_loading = false;
  std::string verification_login_or_signup;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("has_been_previously_logged", self.has_been_previously_logged);
    v("is_from_loading", self.is_from_loading);
    v("verification_login_or_signup", self.verification_login_or_signup);
  }
};

// Defined with their parameters, though nothing in the game sends them yet.

struct answer_friend_request : analytics_event {
  static constexpr const char* kEventName = "answer_friend_request";
  std::string avatar_id;
  std::string error;
  int32_t friend_count = 0;
  int32_t installed_games_count = 0;
  // The one parameter that delete_friend and send_friend_request do not have; the other five match
  // theirs in name, kind and order.
  std::string result;
  std::string username;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("avatar_id", self.avatar_id);
    v("error", self.error);
    v("friend_count", self.friend_count);
    v("installed_games_count", self.installed_games_count);
    v("result", self.result);
    v("username", self.username);
  }
};

// Has the same parameters as send_friend_request, written out in each, so a change to one does not
// carry over and the event name tells them apart.
struct delete_friend : analytics_event {
  static constexpr const char* kEventName = "delete_friend";
  std::string avatar_id;
  std::string error;
  int32_t friend_count = 0;
  int32_t installed_games_count = 0;
  std::string username;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("avatar_id", self.avatar_id);
    v("error", self.error);
    v("friend_count", self.friend_count);
    v("installed_games_count", self.installed_games_count);
    v("username", self.username);
  }
};

struct send_friend_request : analytics_event {
  static constexpr const char* kEventName = "send_friend_request";
  std::string avatar_id;
  std::string error;
  int32_t friend_count = 0;
  int32_t installed_games_count = 0;
  std::string username;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("avatar_id", self.avatar_id);
    v("error", self.error);
    v("friend_count", self.friend_count);
    v("installed_games_count", self.installed_games_count);
    v("username", self.username);
  }
};

struct friend_link_shared : analytics_event {
  static constexpr const char* kEventName = "friend_link_shared";
  std::string avatar_id;
  int32_t friend_count = 0;
  int32_t installed_games_count = 0;
  std::string share_method;
  std::string username;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("avatar_id", self.avatar_id);
    v("friend_count", self.friend_count);
    v("installed_games_count", self.installed_games_count);
    v("share_method", self.share_method);
    v("username", self.username);
  }
};

// avatar_id, friend_count, installed_games_count and username have the same names and kinds in
// friend_link_shared and open_friend_profile, which keeps the three comparable.
struct open_friends_screen : analytics_event {
  static constexpr const char* kEventName = "open_friends_screen";
  std::string avatar_id;
  int32_t friend_count = 0;
  int32_t installed_games_count = 0;
  std::string username;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("avatar_id", self.avatar_id);
    v("friend_count", self.friend_count);
    v("installed_games_count", self.installed_games_count);
    v("username", self.username);
  }
};

struct open_friend_profile : analytics_event {
  static constexpr const char* kEventName = "open_friend_profile";
  std::string avatar_id;
  int32_t friend_count = 0;
  // Next to installed_games_count and of the same type, so exchanged values compile; the name
  // paired with each member in Fields is what tells them apart.
  int32_t friend_installed_games_count = 0;
  int32_t installed_games_count = 0;
  std::string username;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("avatar_id", self.avatar_id);
    v("friend_count", self.friend_count);
    v("friend_installed_games_count", self.friend_installed_games_count);
    v("installed_games_count", self.installed_games_count);
    v("username", self.username);
  }
};

// Names its screens screen and source_screen, where screen_view has screen_name and
// last_screen_name, so the two events share no parameter.
struct screen_enter : analytics_event {
  static constexpr const char* kEventName = "screen_enter";
  std::string screen;
  std::string source_screen;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("screen", self.screen);
    v("source_screen", self.source_screen);
  }
};

struct landing_screen_download_file : analytics_event {
  static constexpr const char* kEventName = "landing_screen_download_file";
  std::string file;
  // An int32_t ends at 2147483647, about 24.8 days in milliseconds. int64_t is not an accepted
  // field type, so a 64-bit duration has to be converted before it is stored.
  int32_t time_ms = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("file", self.file);
    v("time_ms", self.time_ms);
  }
};

// All flags start false, so an unfilled record reads as no error and no request, the reverse of
// login_attempt, where unfilled reads as a failure.
struct custom_token : analytics_event {
  static constexpr const char* kEventName = "custom_token";
  bool errored = false;
  bool request_auth = false;
  bool request_function = false;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("errored", self.errored);
    v("request_auth", self.request_auth);
    v("request_function", self.request_function);
  }
};

struct user_quiz_ended : analytics_event {
  static constexpr const char* kEventName = "user_quiz_ended";
  // Plain text, like likedGames below. A vector would be spread over parameters numbered from 0,
  // likedGames_0, likedGames_1 and so on, as modes is in the test, so a list has to be joined into
  // one string first.
  std::string disLikedGames;
  std::string likedGames;
  std::string result;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("disLikedGames", self.disLikedGames);
    v("likedGames", self.likedGames);
    v("result", self.result);
  }
};

struct new_event : analytics_event {
  static constexpr const char* kEventName = "new_event";
  std::string blabla;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("blabla", self.blabla);
  }
};

}  // namespace ts::Analytics
