/*
 * Turns the stored profile text into a usable in-memory profile and writes it back. Load reads the
 * text under the save key and takes one of three paths: a new profile for empty text, Repair for
 * text that parses, or KeepCorrupt followed by a new profile. Load resets the kept-copy record and
 * the repair list, which the helpers then fill, so both describe the latest load alone. Repaired
 * values stay in memory until Save, which overwrites the stored text and may then ask for an
 * account write.
 */
#include "profile/user_profile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/engine/json_record.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "profile/preference_store.h"
#include "profile/user_name_text.h"

namespace ts {

namespace {

using engine::Log;

// An equipped index outside its container goes back to its default.
void CheckIndex(int32_t& index, int32_t count, int32_t fallback, const std::string& what) {
  // A negative count means the size is not known, so the index passes unchecked; with a count of 0
  // no index passes.
  if (count < 0 || (index >= 0 && index < count)) return;
  Log::Warning("[USERPROFILE] " + what + " " + std::to_string(index) + " is outside the " + std::to_string(count) +
               " items; reset to " + std::to_string(fallback));
  index = fallback;
}

}  // namespace

// Each field is zero-padded to a fixed width, so comparing two stamps as text also compares them
// in time. NewestKeptCopy relies on this.
std::string UserProfile::UtcStamp() {
  using namespace std::chrono;
  const system_clock::time_point now = engine::Time::UtcNow();
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss<system_clock::duration> time{now - day};
  // Counts 100 ns units within the second, cut rather than rounded: 0.25 s gives 2500000, and the
  // value never needs more than the seven digits printed.
  const auto ticks = duration_cast<duration<int64_t, std::ratio<1, 10000000>>>(time.subseconds()).count();
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02u%02d%02d%02d%07lld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<long long>(ticks));
  return text;
}

std::string UserProfile::GenerateUsername() { return usernameGenerationData.GenerateUsername(draw); }

UserData UserProfile::NewUserData() {
  UserData data;
  data.customization->username = GenerateUsername();
  return data;
}

// Starts from a default UserData, so every record except version is sure to hold a value
// afterwards, whatever the stored document left out.
UserData UserProfile::Repair(const UserData& parsed) {
  UserData out;
  out.version = parsed.version;
  out.settings = parsed.settings ? *parsed.settings : UserSettings{};
  out.flags = parsed.flags ? *parsed.flags : UserFlags{};

  UserCustomization& c = *out.customization;
  if (parsed.customization) {
    const UserCustomization& stored = *parsed.customization;
    c = stored;
    // A missing list reads as empty, so it also fails the size test and gets 0 to 5. The slot loop
    // below can then count on six entries.
    if (stored.equippedEmotes.size() != UserCustomization::kEmoteSlots) c.equippedEmotes = UserCustomization{}.equippedEmotes;
  }
  // Runs before the empty test, because a name made up of control characters alone becomes empty
  // here and then needs a generated one.
  if (const std::string kept = StoredUserName(c.username); kept != c.username) {
    Repaired("The stored user name of " + std::to_string(c.username.size()) +
             " bytes held control characters or was over " + std::to_string(kMaxUserNameBytes) +
             " bytes; kept as \"" + kept + "\"");
    c.username = kept;
  }
  if (c.username.empty()) {
    c.username = GenerateUsername();
    if (parsed.customization) Log::Warning("[USERPROFILE] The stored profile has no user name; generated " + c.username);
  }
  // Each slot falls back to its own number, so a bad index in slot 3 becomes emote 3.
  for (size_t slot = 0; slot < c.equippedEmotes.size(); ++slot)
    CheckIndex(c.equippedEmotes[slot], equippable.emotes, static_cast<int32_t>(slot),
               "equippedEmotes[" + std::to_string(slot) + "]");
  CheckIndex(c.equippedCrowd, equippable.crowds, 0, "equippedCrowd");
  CheckIndex(c.equippedCharacter, equippable.characters, 0, "equippedCharacter");
  CheckIndex(c.equippedTrail, equippable.trails, 0, "equippedTrail");
  CheckIndex(c.equippedBall, equippable.balls, 0, "equippedBall");

  if (parsed.score) {
    UserScore& s = *out.score;
    const std::vector<int32_t>& stored = parsed.score->badgesEarned;
    // A shorter list leaves the remaining badges at 0 and a longer one loses its tail: 14 stored
    // counts fill badges 0 to 13.
    std::copy_n(stored.begin(), std::min(stored.size(), UserScore::kBadgeCount), s.badgesEarned.begin());
    // std::clamp needs its upper bound not below the lower one, hence the inner max. With a
    // maximum of 5000, a stored 7200 becomes 5000 and -3 becomes 0.
    s.experience = std::clamp(parsed.score->experience, 0, std::max(maxExperience, 0));
    if (s.experience != parsed.score->experience)
      Repaired("The stored experience " + std::to_string(parsed.score->experience) + " is outside 0 to " +
               std::to_string(std::max(maxExperience, 0)) + "; set to " + std::to_string(s.experience));
    s.rating = std::max(parsed.score->rating, 0);
    if (s.rating != parsed.score->rating)
      Repaired("The stored rating " + std::to_string(parsed.score->rating) + " is below 0; set to 0");
  }
  return out;
}

// Records name clean-ups and experience or rating corrections for LastRepairs; index resets and
// generated names are only logged.
void UserProfile::Repaired(const std::string& line) {
  Log::Warning("[USERPROFILE] " + line);
  repairs_.push_back(line);
}

namespace {

// The kept copies in the order they were made: by stamp, then by the number
// a second copy of the same moment gets (".2", ".3", ...).
std::string NewestKeptCopy(PreferenceStore& store) {
  std::string newest;
  // The suffix is compared as a number, since as text ".10" would sort before ".2". A key without
  // a suffix counts as 1, ahead of the ".2" made for the same stamp.
  auto order = [](const std::string& key) {
    const std::string_view rest = std::string_view(key).substr(std::string_view(UserProfile::kCorruptKeyPrefix).size());
    const size_t dot = rest.find('.');
    const std::string_view stamp = rest.substr(0, dot);
    long long n = 1;
    if (dot != std::string_view::npos) n = std::atoll(std::string(rest.substr(dot + 1)).c_str());
    return std::make_pair(std::string(stamp), n);
  };
  for (const std::string& key : store.KeysWithPrefix(UserProfile::kCorruptKeyPrefix))
    if (newest.empty() || order(key) > order(newest)) newest = key;
  return newest;
}

}  // namespace

void UserProfile::KeepCorrupt(const std::string& text, const std::string& why) {
  PreferenceStore& store = PreferenceStore::Get();
  keptCopy_.why = why;
  // Only the newest copy is compared, so text matching an older one is stored again. On a match
  // storedNow keeps the false that Load gave it.
  if (std::string newest = NewestKeptCopy(store); !newest.empty() && store.GetString(newest) == text) {
    keptCopy_.key = newest;
    Log::Error("[USERPROFILE] The stored profile could not be read (" + why + "); it was kept before as \"" +
               newest + "\" and a new profile was made");
    return;
  }
  const std::string base = kCorruptKeyPrefix + UtcStamp();
  std::string key = base;
  // Steps past keys already taken, so an earlier copy with the same stamp is not overwritten.
  for (int n = 2; store.HasKey(key); ++n) key = base + "." + std::to_string(n);
  store.SetString(key, text);
  const bool flushed = store.Save();
  keptCopy_.key = key;
  keptCopy_.storedNow = true;
  Log::Error("[USERPROFILE] The stored profile could not be read (" + why + "); it is kept as \"" + key +
             "\" and a new profile was made" + (flushed ? "" : ", but the copy could not be flushed yet"));
}

bool UserProfile::Load() {
  keptCopy_ = {};
  repairs_.clear();
  const std::string text = PreferenceStore::Get().GetString(kSaveKey);
  if (text.empty()) {
    userData = NewUserData();
  } else if (auto parsed = engine::FromJson<UserData>(text, {kMaxStoredBytes}); parsed.ok()) {
    userData = Repair(parsed.value());
  } else {
    // The copy must be made before the new profile can be saved, because that save replaces the
    // unreadable text under kSaveKey.
    KeepCorrupt(text, parsed.error().message);
    userData = NewUserData();
  }
  // Raised once userData is set, so handlers find the loaded profile in place.
  onLoaded.Invoke();
  return true;
}

bool UserProfile::Save() {
  if (!userData) return false;
  PreferenceStore& store = PreferenceStore::Get();
  store.SetString(kSaveKey, engine::ToJson(*userData));
  const bool flushed = store.Save();
  if (!flushed) Log::Error("[USERPROFILE] The profile could not be written to storage; the next save tries again");
  // Requested even when the local flush failed; the returned value reports the flush alone.
  if (merged_) RequestRemoteWrite(RemoteWrite::Save);
  return flushed;
}

bool UserProfile::Clear() {
  PreferenceStore& store = PreferenceStore::Get();
  store.DeleteKey(kSaveKey);
  const bool flushed = store.Save();
  RequestRemoteWrite(RemoteWrite::Clear);
  return flushed;
}

}  // namespace ts
