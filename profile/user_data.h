// UserData: the saved player profile, one JSON document in the local
// preferences. Members are written in the order listed here; a record or
// text that is absent is left out of the document, and a member missing
// from a stored document reads as the zero of its type (so a settings
// record without musicEnabled reads it as false). Load repairs what is
// missing (user_profile.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ts {

struct UserSettings {
  int32_t joystickType = 0;
  bool musicEnabled = true;
  bool soundEnabled = true;
  bool dynamicResolutionEnabled = false;
  bool vibrationEnabled = true;
  bool controlSchemeFlipped = false;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("joystickType", self.joystickType);
    v("musicEnabled", self.musicEnabled);
    v("soundEnabled", self.soundEnabled);
    v("dynamicResolutionEnabled", self.dynamicResolutionEnabled);
    v("vibrationEnabled", self.vibrationEnabled);
    v("controlSchemeFlipped", self.controlSchemeFlipped);
  }
};

struct UserFlags {
  bool tutorialCompleted = false;
  bool pushNotificationsRequested = false;
  bool rateUsRequested = false;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("tutorialCompleted", self.tutorialCompleted);
    v("pushNotificationsRequested", self.pushNotificationsRequested);
    v("rateUsRequested", self.rateUsRequested);
  }
};

struct UserCustomization {
  static constexpr size_t kEmoteSlots = 6;

  std::string username;
  std::vector<int32_t> equippedEmotes = {0, 1, 2, 3, 4, 5};  // one per emote-wheel slot
  int32_t equippedCrowd = 0;
  int32_t equippedCharacter = 0;
  int32_t equippedTrail = 0;
  int32_t equippedBall = 0;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("username", self.username);
    v("equippedEmotes", self.equippedEmotes);
    v("equippedCrowd", self.equippedCrowd);
    v("equippedCharacter", self.equippedCharacter);
    v("equippedTrail", self.equippedTrail);
    v("equippedBall", self.equippedBall);
  }
};

struct UserScore {
  static constexpr size_t kBadgeCount = 16;  // EBadges Assist 0 to OnFire 15

  std::vector<int32_t> badgesEarned = std::vector<int32_t>(kBadgeCount, 0);  // lifetime count by EBadges
  int32_t experience = 0;
  int32_t rating = 0;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("badgesEarned", self.badgesEarned);
    v("experience", self.experience);
    v("rating", self.rating);
  }
};

struct UserData {
  std::optional<std::string> version = "0";  // written, never compared
  std::optional<UserSettings> settings = UserSettings{};
  std::optional<UserFlags> flags = UserFlags{};
  std::optional<UserCustomization> customization = UserCustomization{};
  std::optional<UserScore> score = UserScore{};

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("version", self.version);
    v("settings", self.settings);
    v("flags", self.flags);
    v("customization", self.customization);
    v("score", self.score);
  }
};

}  // namespace ts
