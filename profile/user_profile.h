// UserProfile: the player's profile in memory, with the name parts it
// generates user names from (the asset "Systems/UserProfile"). It loads and
// repairs the stored document, saves it, and mirrors experience and rating
// to the player's account as the item-progress values "experience" and
// "rating" (the account copy).
//
// The account copy follows three rules:
//  - The merge (RemoteLoad) reads both items and applies them only when both
//    reads succeeded: each value takes the larger of the local and the
//    account value, an account value of 0 never counting. A failed read
//    changes nothing and raises no onLoaded; the merge can be started again.
//  - The account is written only after a merge succeeded in this run, so a
//    device that has not heard the account yet never overwrites it. Saves
//    before that are local only; a merge that leaves a local value above the
//    account's writes it.
//  - Writes run one at a time. Requests made while one runs become one more
//    run, which sends the values of the moment it starts.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/task.h"
#include "profile/user_data.h"
#include "profile/username_generation_data.h"

namespace ts {

// The authored part of "Systems/UserProfile".
struct UserProfileAsset {
  UsernameGenerationData usernameGenerationData;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("usernameGenerationData", self.usernameGenerationData);
  }
};

// How many items each container holds, for the check of the equipped
// indices at load; -1 when not known (that index is not checked).
struct EquippableCounts {
  int32_t emotes = -1;
  int32_t crowds = -1;
  int32_t characters = -1;
  int32_t trails = -1;
  int32_t balls = -1;
};

// Made with std::make_shared: the account routines keep it alive while they wait.
class UserProfile : public std::enable_shared_from_this<UserProfile> {
 public:
  static constexpr const char* kSaveKey = "Turfstorm.UserSaveData";
  // A stored text that cannot be read is kept under this prefix and a UTC stamp.
  static constexpr const char* kCorruptKeyPrefix = "Turfstorm.UserSaveData.corrupt.";
  static constexpr const char* kExperienceItem = "experience";
  static constexpr const char* kRatingItem = "rating";
  // A stored document beyond this does not read (it is kept aside as any
  // unreadable text is). A profile takes well under a kilobyte; the room
  // left lets a padded one load and be repaired.
  static constexpr size_t kMaxStoredBytes = size_t{4} << 20;

  // None until the first load.
  std::optional<UserData> userData;
  UsernameGenerationData usernameGenerationData;
  // How user names are drawn (tests script it).
  UsernameGenerationData::Draw draw = UsernameGenerationData::SharedDraw;
  EquippableCounts equippable;
  // The most experience the level table counts (its whole sum); a stored
  // value above it, or below 0, is brought into range at load.
  int32_t maxExperience = INT32_MAX;
  // The account routines end with this component.
  engine::Component* host = nullptr;
  // After every local load and after a successful merge.
  engine::Event<> onLoaded;

  // What the last Load found of a text that does not read: the key its copy
  // is kept under (empty when the text read) and whether this load stored
  // that copy (false when the newest kept copy already held the same text).
  struct KeptCopy {
    std::string key;
    bool storedNow = false;
    std::string why;
  };

  // Reads the stored document and repairs it; an empty text makes a new
  // profile, and a text that does not read is first kept aside under its
  // own key (never over an earlier one) and flushed, unless the newest kept
  // copy holds the same text, so repeated starts keep it once. Nothing else
  // is written: the repaired profile reaches storage with the next save.
  bool Load();
  const KeptCopy& LastKeptCopy() const { return keptCopy_; }
  // The repairs of the last load's values, one line each (also logged).
  const std::vector<std::string>& LastRepairs() const { return repairs_; }
  // Writes the document and flushes it; false when storage refused it (the
  // profile stays in memory for the next save). Then writes the account copy
  // when the merge has happened.
  bool Save();
  // Deletes the stored document and sets the account copy to 0; the profile
  // in memory stays, so the next save writes it again.
  bool Clear();
  // Starts the account merge; does nothing while one runs or once one succeeded.
  void RemoteLoad();

  bool IsMerged() const { return merged_; }
  bool IsMerging() const { return merging_; }
  bool IsWritingRemote() const { return writing_; }

  // The document of a new profile.
  UserData NewUserData();
  // "yyyyMMddHHmmssfffffff" of the UTC clock.
  static std::string UtcStamp();

 private:
  enum class RemoteWrite { None, Save, Clear };

  UserData Repair(const UserData& parsed);
  std::string GenerateUsername();
  void KeepCorrupt(const std::string& text, const std::string& why);
  void RequestRemoteWrite(RemoteWrite write);
  static engine::Task<void> RunRemoteLoad(std::shared_ptr<UserProfile> self);
  static engine::Task<void> RunRemoteWrites(std::shared_ptr<UserProfile> self);

  void Repaired(const std::string& line);

  KeptCopy keptCopy_;
  std::vector<std::string> repairs_;
  bool merged_ = false;
  bool merging_ = false;
  bool writing_ = false;
  RemoteWrite pendingWrite_ = RemoteWrite::None;
};

}  // namespace ts
