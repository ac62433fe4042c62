// The game's own analytics records: the record's name is the event's, its
// fields in order are the event's parameters.
#pragma once

#include <cstdint>
#include <string>

#include "services/core/analytics_event.h"

namespace ts {

// Defines five analytics records as plain structs, each with its event name and a Fields template
// that hands its members to a visitor one after another. A sender fills the members and the
// visitor turns them into named parameters, so the strings and their order in Fields decide what
// is sent, not the declarations. Self is deduced, so the same Fields can serve const and mutable
// records. A member added without a line in Fields would never reach the event.
struct tutorial_complete : Analytics::analytics_event {
  static constexpr const char* kEventName = "tutorial_complete";
  int32_t steps_completed = 0;
  bool completed = false;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("steps_completed", self.steps_completed);
    v("completed", self.completed);
  }
};

// Sent from AnalyticsManager::SessionData, whose time_spent_spectating has no counterpart here.
// The times are whole numbers while the session counts in fractions: 61.5 seconds arrive as 61.
struct session_end : Analytics::analytics_event {
  static constexpr const char* kEventName = "session_end";
  int32_t matches_completed = 0;
  int32_t matches_incompleted = 0;
  int32_t matches_won = 0;
  int32_t matches_lost = 0;
  int32_t time_played = 0;     // seconds
  int32_t session_length = 0;  // seconds
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("matches_completed", self.matches_completed);
    v("matches_incompleted", self.matches_incompleted);
    v("matches_won", self.matches_won);
    v("matches_lost", self.matches_lost);
    v("time_played", self.time_played);
    v("session_length", self.session_length);
  }
};

// Despite the name it also reports finished matches, with end_reason "game_end"; a player leaving
// early gives "quit".
struct match_quit : Analytics::analytics_event {
  static constexpr const char* kEventName = "match_quit";
  std::string room_id;
  int32_t match_id = 0;
  bool is_public = false;
  int32_t party_size = 0;
  // Entry and exit are whole seconds of the match clock, and play_time is the span between them: 0
  // and 95 give 95.
  int32_t entry_time = 0;
  int32_t exit_time = 0;
  int32_t play_time = 0;
  // Seen from the player's side: scores of {1, 3} for a player on team 1 give 3 here and 1 below.
  int32_t goals_for_your_team = 0;
  int32_t goals_for_other_team = 0;
  int32_t player_goals = 0;
  int32_t bots_on_your_team = 0;
  int32_t bots_on_other_team = 0;
  std::string end_reason;
  std::string character;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("room_id", self.room_id);
    v("match_id", self.match_id);
    v("is_public", self.is_public);
    v("party_size", self.party_size);
    v("entry_time", self.entry_time);
    v("exit_time", self.exit_time);
    v("play_time", self.play_time);
    v("goals_for_your_team", self.goals_for_your_team);
    v("goals_for_other_team", self.goals_for_other_team);
    v("player_goals", self.player_goals);
    v("bots_on_your_team", self.bots_on_your_team);
    v("bots_on_other_team", self.bots_on_other_team);
    v("end_reason", self.end_reason);
    v("character", self.character);
  }
};

// The sixteen fields from goals to mvp hold one match's badge counts, one per badge. They are not
// in EBadges order, where Assist comes before Goal, so they must be filled by name and not by
// position.
struct player_match_stats : Analytics::analytics_event {
  static constexpr const char* kEventName = "player_match_stats";
  std::string room_id;
  int32_t match_id = 0;
  std::string end_reason;
  int32_t goals = 0;
  int32_t lob_goals = 0;
  int32_t aerial_goals = 0;
  int32_t overtime_goals = 0;
  int32_t hat_tricks = 0;
  int32_t dodges = 0;
  int32_t passes = 0;
  int32_t assists = 0;
  int32_t steals = 0;
  int32_t saves = 0;
  int32_t knockbacks = 0;
  int32_t stomps = 0;
  int32_t match_completed = 0;  // the count of Lose badges
  int32_t win = 0;
  int32_t on_fire = 0;
  int32_t mvp = 0;
  // What the counted badges are worth in the badge configuration, without bonuses: two goals at
  // 100 and an assist at 50 give 250.
  int32_t total_xp = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("room_id", self.room_id);
    v("match_id", self.match_id);
    v("end_reason", self.end_reason);
    v("goals", self.goals);
    v("lob_goals", self.lob_goals);
    v("aerial_goals", self.aerial_goals);
    v("overtime_goals", self.overtime_goals);
    v("hat_tricks", self.hat_tricks);
    v("dodges", self.dodges);
    v("passes", self.passes);
    v("assists", self.assists);
    v("steals", self.steals);
    v("saves", self.saves);
    v("knockbacks", self.knockbacks);
    v("stomps", self.stomps);
    v("match_completed", self.match_completed);
    v("win", self.win);
    v("on_fire", self.on_fire);
    v("mvp", self.mvp);
    v("total_xp", self.total_xp);
  }
};

struct rate_us : Analytics::analytics_event {
  static constexpr const char* kEventName = "rate_us";
  int32_t rating = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("rating", self.rating);
  }
};

}  // namespace ts
