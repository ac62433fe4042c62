/*
 * Runs one profile action in a silent engine of its own. It builds the profile systems on one
 * object, steps a single frame so that they are ready, and then works through their instances:
 * show prints what they hold, rename changes and saves the name, reset deletes the profile.
 * Results go to out and failures to err, and the return value tells the caller which it was.
 */
#include "profile/profile_command.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/json_record.h"
#include "platform/engine/object.h"
#include "profile/badge_count_system.h"
#include "profile/level_system.h"
#include "profile/preference_store.h"
#include "profile/profanity_filter.h"
#include "profile/progression.h"
#include "profile/rank_system.h"
#include "profile/user_name_text.h"
#include "profile/user_profile_manager.h"
#include "profile/user_unlocks.h"
#include "simulation/match/badges_config.h"

namespace ts {

namespace {

// Gives a text such as "emotes 3/12". A null container counts as 0/0, so a missing list does not
// stop the report.
template <class Container>
std::string Unlocked(const char* name, const std::shared_ptr<Container>& container) {
  int unlocked = 0;
  const size_t total = container ? container->items.size() : 0;
  if (container)
    for (const auto& item : container->items) unlocked += UserUnlocks::CheckSingleUnlock(item) ? 1 : 0;
  return std::string(name) + " " + std::to_string(unlocked) + "/" + std::to_string(total);
}

// The profile as loaded, repairs made: what the next save would store.
void Show(std::FILE* out) {
  // Read straight from the store, because the loaded profile looks the same whether it is new or
  // was saved with default values.
  const std::string stored = PreferenceStore::Get().GetString(UserProfile::kSaveKey);
  // Show uses this and the other instances without null checks, so it may run only after
  // RunProfileCommand has added the systems and stepped the engine.
  const UserProfile& profile = *UserProfileManager::Instance()->userProfile;
  const std::string loaded = engine::ToJson(*profile.userData);
  const UserProfile::KeptCopy& kept = profile.LastKeptCopy();
  // The order of the tests matters: no stored text means a new profile, a kept copy means the text
  // was unreadable, and only what remains is a profile that was really loaded, with its repairs if
  // it had some.
  if (stored.empty()) {
    std::fprintf(out, "profile: new, not saved yet\n%s\n", loaded.c_str());
  } else if (!kept.key.empty()) {
    std::fprintf(out, "profile: the stored text could not be read (%s); it is kept as \"%s\"%s; a new profile:\n%s\n",
                 kept.why.c_str(), kept.key.c_str(), kept.storedNow ? "" : " (kept before)", loaded.c_str());
  } else {
    std::fprintf(out, "profile:\n%s\n", loaded.c_str());
    for (const std::string& line : profile.LastRepairs())
      std::fprintf(out, "repaired at load (stored by the next save): %s\n", line.c_str());
  }
  const UserScore& score = *UserProfileManager::Score();
  const LevelSystem& levels = *LevelSystem::Instance();
  // The level is worked out from the experience here, so the two figures printed below cannot
  // disagree.
  const int32_t level = levels.GetLevelFromExperience(score.experience);
  std::fprintf(out, "user name: %s\n", UserProfileManager::Customization()->username.c_str());
  std::fprintf(out, "level: %d of %d (experience %d, %d into the level of %d)\n", level, levels.GetLevelConfig().maxLevel,
               score.experience, levels.GetExperienceRelativeToLevel(level, score.experience),
               levels.GetExperienceInLevel(level));
  const RankSystem& ranks = *RankSystem::Instance();
  const RankConfig& rank = ranks.GetRank(score.rating);
  // The rank index starts at 0, hence the + 1: the lowest rank prints as "rank 1 of 8" when there
  // are eight.
  std::fprintf(out, "rank: %s %s (rating %d, rank %d of %d)\n", rank.displayName.c_str(), rank.level.c_str(),
               score.rating, ranks.GetRankIndex(score.rating) + 1, ranks.GetRankCount());
  std::string badges;
  const BadgeCountSystem& totals = *BadgeCountSystem::Instance();
  // MAX is the end marker and not a badge. The loop relies on the badge values running from 0
  // without gaps.
  for (int32_t b = 0; b < static_cast<int32_t>(EBadges::MAX); ++b) {
    const auto badge = static_cast<EBadges>(b);
    // The comma goes before each entry but the first, as in "Assist 0, Goal 0".
    badges += (b ? ", " : "") + std::string(sim::EnumNameOf(EnumNames(badge), b)) + " " +
              std::to_string(totals.GetBadgeCount(badge));
  }
  std::fprintf(out, "badges: %s\n", badges.c_str());
  const UserUnlocks& u = *UserUnlocks::Instance();
  // The temporary strings behind these c_str() calls live until the whole fprintf statement ends,
  // so the pointers stay valid while it prints.
  std::fprintf(out, "unlocked: %s, %s, %s, %s, %s\n", Unlocked("emotes", u.assetContainerEmotes).c_str(),
               Unlocked("characters", u.assetContainerCharacters).c_str(),
               Unlocked("trails", u.assetContainerTrails).c_str(), Unlocked("crowds", u.assetContainerCrowds).c_str(),
               Unlocked("balls", u.assetContainerBalls).c_str());
}

}  // namespace

int RunProfileCommand(const ProfileCommand& command, std::FILE* out, std::FILE* err) {
  engine::Engine engine{engine::EngineOptions{engine::AudioOutput::Null}};
  engine::Object* systems = engine::Object::Create("Systems/GameSystems");
  systems->AddComponent<ProfanityFilter>();
  systems->AddComponent<UserUnlocks>();
  AddProgressionSystems(*systems);
  engine.Step(0.0f);  // the keepers' first frame

  UserProfileManager& manager = *UserProfileManager::Instance();
  switch (command.action) {
    case ProfileCommand::Action::Show:
      Show(out);
      return 0;
    case ProfileCommand::Action::Rename: {
      // Checked before anything is changed, so status 2 leaves the stored profile as it was.
      if (HasControlCharacters(command.name)) {
        std::fprintf(err, "turfstorm profile: a user name may not hold control characters (newlines, tabs, ...)\n");
        return 2;
      }
      // Returns the name actually taken, which can differ from the one given; the message below
      // compares the two to tell the user.
      const std::string stored = UserProfileManager::TryUpdateUsername(command.name);
      // The new name is reported only after the save has succeeded, so a printed name is a stored
      // one.
      if (!manager.SaveUserProfile()) {
        std::fprintf(err, "turfstorm: the profile could not be written\n");
        return 1;
      }
      std::fprintf(out, "user name: %s%s\n", stored.c_str(),
                   stored == command.name ? "" : " (screened from the name given)");
      return 0;
    }
    case ProfileCommand::Action::Reset:
      // The profile clears its own stored data; a false result becomes status 1 and the success
      // line is not printed.
      if (!manager.userProfile->Clear()) {
        std::fprintf(err, "turfstorm: the profile could not be deleted\n");
        return 1;
      }
      std::fprintf(out, "profile deleted; the next start makes a new one\n");
      return 0;
  }
  // Each action returns from its case, so this is reached only by a value outside the enumeration.
  return 0;
}

}  // namespace ts
