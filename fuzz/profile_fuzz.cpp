// Fuzzes the stored profile's loader, UserProfile::Load, with the bytes as the
// text stored under "Turfstorm.UserSaveData", in a store that already holds an
// earlier corrupt copy and another key. Beside "no crash":
//  - a profile is in memory afterwards, repaired: a user name, one emote per
//    wheel slot, every badge count, equipped indices inside their containers;
//  - a text that does not read is kept byte for byte under a new corrupt key
//    (the earlier copy with the same stamp stays as it was) unless the earlier
//    copy holds the same text, and Load changes nothing else in the store:
//    the stored text stays until the next save;
//  - a text that reads loses nothing the repair has no reason to change, and
//    gives a profile whose saved text reads back and loads to the same text.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/engine/json_record.h"
#include "platform/engine/time.h"
#include "profile/preference_store.h"
#include "profile/user_name_text.h"
#include "profile/user_profile.h"

namespace {

using ts::UserProfile;

// The preferences in memory; a flush always succeeds.
class MemoryStore final : public ts::PreferenceStore {
 public:
  std::string GetString(std::string_view key) override {
    auto it = values.find(key);
    return it != values.end() ? it->second : std::string();
  }
  bool HasKey(std::string_view key) override { return values.find(key) != values.end(); }
  void SetString(std::string_view key, std::string_view value) override { values[std::string(key)] = value; }
  void DeleteKey(std::string_view key) override {
    if (auto it = values.find(key); it != values.end()) values.erase(it);
  }
  std::vector<std::string> KeysWithPrefix(std::string_view prefix) override {
    std::vector<std::string> keys;
    for (auto it = values.lower_bound(prefix); it != values.end() && it->first.starts_with(prefix); ++it)
      keys.push_back(it->first);
    return keys;
  }
  bool Save() override { return true; }

  std::map<std::string, std::string, std::less<>> values;
};

constexpr ts::EquippableCounts kCounts = {.emotes = 12, .crowds = 3, .characters = 6, .trails = 4, .balls = 4};
const std::string kOtherKey = "Turfstorm.Session";
const std::string kOtherValue = R"({"sessionCount":3})";
const std::string kEarlierCopy = "an earlier unreadable profile";

std::shared_ptr<UserProfile> NewProfile() {
  auto profile = std::make_shared<UserProfile>();
  profile->usernameGenerationData.namePart1 = {"Ace"};
  profile->usernameGenerationData.namePart2 = {"Kick"};
  profile->draw = [](int n) { return n > 1 ? 1 : 0; };
  profile->equippable = kCounts;
  return profile;
}

bool Inside(int32_t index, int32_t count) { return index >= 0 && index < count; }

void CheckRepaired(const ts::UserData& d) {
  fuzz::Check(d.settings && d.flags && d.customization && d.score, "every record of the profile is present");
  const ts::UserCustomization& c = *d.customization;
  fuzz::Check(!c.username.empty(), "the profile has a user name");
  fuzz::Check(c.username.size() <= ts::kMaxUserNameBytes && !ts::HasControlCharacters(c.username) &&
                  fuzz::IsValidUtf8(c.username),
              "the user name is short, valid UTF-8 and free of control characters");
  fuzz::Check(c.equippedEmotes.size() == ts::UserCustomization::kEmoteSlots, "one emote per wheel slot");
  for (int32_t emote : c.equippedEmotes) fuzz::Check(Inside(emote, kCounts.emotes), "an equipped emote exists");
  fuzz::Check(Inside(c.equippedCrowd, kCounts.crowds) && Inside(c.equippedCharacter, kCounts.characters) &&
                  Inside(c.equippedTrail, kCounts.trails) && Inside(c.equippedBall, kCounts.balls),
              "the equipped items exist");
  fuzz::Check(d.score->badgesEarned.size() == ts::UserScore::kBadgeCount, "a count for every badge");
}

// A readable text loses nothing at load that the repair has no reason to change.
void CheckKept(const ts::UserData& stored, const ts::UserData& loaded) {
  using engine::ToJson;
  fuzz::Check(stored.version == loaded.version, "the stored version is kept");
  if (stored.settings) fuzz::Check(ToJson(*stored.settings) == ToJson(*loaded.settings), "the settings are kept");
  if (stored.flags) fuzz::Check(ToJson(*stored.flags) == ToJson(*loaded.flags), "the flags are kept");
  if (stored.score) {
    const ts::UserScore& s = *stored.score;
    const ts::UserScore& l = *loaded.score;
    fuzz::Check(l.experience == std::max(s.experience, 0) && l.rating == std::max(s.rating, 0),
                "experience and rating are kept, brought up to 0");
    for (size_t i = 0; i < s.badgesEarned.size() && i < ts::UserScore::kBadgeCount; ++i)
      fuzz::Check(s.badgesEarned[i] == l.badgesEarned[i], "the badge counts are kept");
  }
  if (stored.customization) {
    const ts::UserCustomization& s = *stored.customization;
    const ts::UserCustomization& l = *loaded.customization;
    if (!ts::StoredUserName(s.username).empty())
      fuzz::Check(ts::StoredUserName(s.username) == l.username, "the user name is kept in its stored form");
    if (s.equippedEmotes.size() == ts::UserCustomization::kEmoteSlots) {
      for (size_t i = 0; i < s.equippedEmotes.size(); ++i)
        if (Inside(s.equippedEmotes[i], kCounts.emotes))
          fuzz::Check(s.equippedEmotes[i] == l.equippedEmotes[i], "an equipped emote is kept");
    }
    auto kept = [](int32_t was, int32_t now, int32_t count) { return !Inside(was, count) || was == now; };
    fuzz::Check(kept(s.equippedCrowd, l.equippedCrowd, kCounts.crowds) &&
                    kept(s.equippedCharacter, l.equippedCharacter, kCounts.characters) &&
                    kept(s.equippedTrail, l.equippedTrail, kCounts.trails) &&
                    kept(s.equippedBall, l.equippedBall, kCounts.balls),
                "the equipped items are kept");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  MemoryStore store;
  ts::PreferenceStore::Override(&store);
  // A fixed clock, so the new copy's stamp meets the earlier copy's.
  engine::Time::SetUtcNow(std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 20000));
  const std::string earlierKey = UserProfile::kCorruptKeyPrefix + UserProfile::UtcStamp();
  store.SetString(earlierKey, kEarlierCopy);
  store.SetString(kOtherKey, kOtherValue);
  if (!text.empty()) store.SetString(UserProfile::kSaveKey, text);
  const auto before = store.values;

  fuzz::Quiet().Mute();
  auto profile = NewProfile();
  profile->Load();
  fuzz::Quiet().Unmute();
  fuzz::Check(profile->userData.has_value(), "a profile is in memory after a load");
  CheckRepaired(*profile->userData);

  const auto parsed = engine::FromJson<ts::UserData>(text);
  const bool reads = text.empty() || parsed.ok();
  if (reads) {
    fuzz::Check(store.values == before, "loading a readable profile changes nothing stored");
    if (!text.empty()) CheckKept(parsed.value(), *profile->userData);
  } else if (text == kEarlierCopy) {
    fuzz::Check(store.values == before, "a text the newest copy already holds is not kept again");
    fuzz::Check(profile->LastKeptCopy().key == earlierKey, "the load names the copy kept before");
  } else {
    fuzz::Check(store.values.size() == before.size() + 1, "an unreadable text is kept under one new key");
    for (const auto& [key, value] : before) {
      auto it = store.values.find(key);
      fuzz::Check(it != store.values.end() && it->second == value, "no stored value changes while one is kept aside");
    }
    const std::string copyKey = earlierKey + ".2";
    fuzz::Check(store.GetString(copyKey) == text, "the unreadable text is kept byte for byte beside the earlier copy");
  }

  // The profile saves to a text that reads, and that text loads to itself.
  fuzz::Quiet().Mute();
  const bool flushed = profile->Save();
  auto again = NewProfile();
  const std::string saved = store.GetString(UserProfile::kSaveKey);
  again->Load();
  fuzz::Quiet().Unmute();
  fuzz::Check(flushed, "the save is flushed");
  fuzz::Check(engine::FromJson<ts::UserData>(saved).ok(), "the saved profile reads back");
  fuzz::Check(engine::ToJson(*again->userData) == saved, "a saved profile loads to the same text");
  const size_t keptNow = !reads && text != kEarlierCopy ? 1 : 0;
  fuzz::Check(store.values.size() == before.size() + keptNow + (text.empty() ? 1 : 0),
              "loading a saved profile keeps nothing aside");

  ts::PreferenceStore::Override(nullptr);
  engine::Time::SetUtcNow(std::nullopt);
  return 0;
}

// ---------------------------------------------------------------- seeds

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A played profile, written by the profile's own encoder.
ts::UserData Played() {
  ts::UserData d;
  d.settings->musicEnabled = false;
  d.settings->joystickType = 1;
  d.flags->tutorialCompleted = true;
  d.customization->username = "Zo\xC3\xAB" "Kick7";
  d.customization->equippedEmotes = {5, 4, 3, 2, 1, 0};
  d.customization->equippedCharacter = 2;
  d.customization->equippedBall = 3;
  d.score->badgesEarned = {3, 0, 1, 7, 0, 0, 2, 0, 0, 9, 0, 0, 0, 1, 0, 4};
  d.score->experience = 12345;
  d.score->rating = 1450;
  return d;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  ts::UserData fresh;
  fresh.customization->username = "AceKick42";
  ts::UserData bare;
  bare.version.reset();
  bare.settings.reset();
  bare.score.reset();
  ts::UserData outOfRange = Played();
  outOfRange.customization->equippedEmotes = {0, 1, 99, -1, 4, 5, 6};
  outOfRange.customization->equippedCrowd = 1000;
  outOfRange.customization->username.clear();
  outOfRange.score->badgesEarned.resize(20, 1);
  const std::string played = engine::ToJson(Played());
  return {
      {"seed-new", Bytes(engine::ToJson(fresh))},
      {"seed-played", Bytes(played)},
      {"seed-records-missing", Bytes(engine::ToJson(bare))},
      {"seed-to-repair", Bytes(engine::ToJson(outOfRange))},
      {"hostile-cut-short", Bytes(played.substr(0, played.size() / 2))},
      {"hostile-wrong-types", Bytes(R"({"settings":{"musicEnabled":"yes"},"score":{"experience":1.5}})")},
      {"hostile-int-overflow", Bytes(R"({"score":{"experience":4294967296,"rating":-2147483649}})")},
      {"hostile-not-an-object", Bytes(R"([1,2,3])")},
      {"hostile-invalid-utf8", Bytes("{\"customization\":{\"username\":\"a\xFF\xC0\xAF\"}}")},
      {"hostile-lone-surrogate", Bytes(R"({"customization":{"username":"\ud800x"}})")},
      {"hostile-nested", Bytes(std::string(5000, '[') + std::string(5000, ']'))},
      {"hostile-trailing-garbage", Bytes(played + "}{")},
      {"hostile-nul-bytes", Bytes(std::string_view("{\"version\":\"0\0\"}", 16))},
  };
}
