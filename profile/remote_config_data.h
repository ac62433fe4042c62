// RemoteConfigData: the authored defaults of the progression keys of remote
// tuning, the client asset "Systems/RemoteConfigData". A refill writes the
// hosted values back into the loaded asset.
#pragma once

#include <cstdint>
#include <string>

namespace ts {

// Each field is tied to a store key by a member pointer in the key table of
// turfstorm_remote_config.cpp. A new field needs an entry in Fields to be loaded and one in that
// table to be tunable.
struct RemoteConfigData {
  std::string KICK_OFF_PERIOD = "2025-02-10T10:45:50Z";
  // Hosted values are accepted from 0 to 48.
  int32_t KICK_OFF_DURATION = 4;  // hours
  // The constant is declared further down; a default member initializer may use it because the
  // class counts as complete there.
  std::string KICK_OFF_CONFIG = kDefaultKickOffConfig;
  int32_t XP_TO_LEVEL_UP = 500;
  int32_t XP_BASE_INCREMENT = 250;
  float XP_MODIFIER_INCREMENT = 1;
  float XP_MODIFIER_KICK_OFF = 1;
  float XP_MODIFIER_MATCH_DURATION = 1;
  float XP_MODIFIER_PARTY = 1;
  float XP_MODIFIER_ON_FIRE = 1;
  int32_t XP_CAP_LEVEL = 50;
  int32_t XP_CAP_AMOUNT = 7000;
  int32_t POINTS_TO_RANK_UP = 500;
  int32_t RATING_BASE = 250;
  float SCORE_MODIFIER_ON_FIRE = 1;
  float CONTRIBUTION_WEIGHT = 1;
  float GOAL_WEIGHT = 1;
  float TEAM_RESULT_WEIGHT = 1;
  // Must not exceed MAX_TIME_IN_MATCH. A refill that breaks this puts both authored values back.
  int32_t MIN_TIME_IN_MATCH = 15;
  int32_t MAX_TIME_IN_MATCH = 180;
  // Hosted values start at 1, so a refill can't bring in a 0 from outside.
  int32_t MAX_GOAL_DIFFERENCE = 10;

  // The weekly kick-off schedule: Monday and Wednesday from 18:00, Friday
  // from 20:00, Saturday from 19:00.
  static constexpr const char* kDefaultKickOffConfig =
      R"({"kick_off_schedule":{"sun":{"enabled":false,"hour":null},"mon":{"enabled":true,"hour":18},)"
      R"("tue":{"enabled":false,"hour":null},"wed":{"enabled":true,"hour":18},)"
      R"("thu":{"enabled":false,"hour":null},"fri":{"enabled":true,"hour":20},)"
      R"("sat":{"enabled":true,"hour":19}}})";

  // Self is a template parameter so that one list serves both const and mutable objects.
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    // These names are the upper-case field names; the store and the hosted configuration use
    // lower-case keys such as kick_off_period.
    v("KICK_OFF_PERIOD", self.KICK_OFF_PERIOD);
    v("KICK_OFF_DURATION", self.KICK_OFF_DURATION);
    v("KICK_OFF_CONFIG", self.KICK_OFF_CONFIG);
    v("XP_TO_LEVEL_UP", self.XP_TO_LEVEL_UP);
    v("XP_BASE_INCREMENT", self.XP_BASE_INCREMENT);
    v("XP_MODIFIER_INCREMENT", self.XP_MODIFIER_INCREMENT);
    v("XP_MODIFIER_KICK_OFF", self.XP_MODIFIER_KICK_OFF);
    v("XP_MODIFIER_MATCH_DURATION", self.XP_MODIFIER_MATCH_DURATION);
    v("XP_MODIFIER_PARTY", self.XP_MODIFIER_PARTY);
    v("XP_MODIFIER_ON_FIRE", self.XP_MODIFIER_ON_FIRE);
    v("XP_CAP_LEVEL", self.XP_CAP_LEVEL);
    v("XP_CAP_AMOUNT", self.XP_CAP_AMOUNT);
    v("POINTS_TO_RANK_UP", self.POINTS_TO_RANK_UP);
    v("RATING_BASE", self.RATING_BASE);
    v("SCORE_MODIFIER_ON_FIRE", self.SCORE_MODIFIER_ON_FIRE);
    v("CONTRIBUTION_WEIGHT", self.CONTRIBUTION_WEIGHT);
    v("GOAL_WEIGHT", self.GOAL_WEIGHT);
    v("TEAM_RESULT_WEIGHT", self.TEAM_RESULT_WEIGHT);
    v("MIN_TIME_IN_MATCH", self.MIN_TIME_IN_MATCH);
    v("MAX_TIME_IN_MATCH", self.MAX_TIME_IN_MATCH);
    v("MAX_GOAL_DIFFERENCE", self.MAX_GOAL_DIFFERENCE);
  }
};

}  // namespace ts
