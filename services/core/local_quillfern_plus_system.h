// LocalQuillfernPlusSystem: the in-memory stand-in for the service facade,
// for tests and the apps until the hosted services exist. Account item
// progress lives in a map by (game, item); switches make the calls fail the
// ways the hosted call can; replies arrive after a set number of frames,
// through the main-thread queue.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "services/core/quillfern_plus_system.h"

namespace ts {

class LocalQuillfernPlusSystem final : public quillfernPlusSystem {
 public:
  // How the next item-progress calls go.
  enum class Fault { None, NoUser, ErrorReply, NotAnInteger, CallFailed };
  using ItemKey = std::pair<std::string, std::string>;  // (game, item)

  Fault fault = Fault::None;
  // A reply arrives in the main-thread drain of the N-th frame after the
  // call; 0 completes the call at once.
  int replyDelayFrames = 1;

  std::string gameName = "turfstorm";
  bool signedIn = false;
  // The social profile; none until a test sets one.
  std::optional<std::string> userName;
  int friendCount = 0;
  bool hasFriendList = false;
  std::optional<std::string> vendorId;
  std::optional<std::string> firebaseUserEmail;
  int saveUserDataCalls = 0;

  // The account's item progress.
  std::map<ItemKey, int32_t> account;
  // Writes that failed, kept as the local progress file keeps them.
  std::map<ItemKey, int32_t> pendingProgress;

  std::string GameName() const override { return gameName; }
  engine::Task<void> SetItemProgress(std::string gameId, std::string item, int32_t progress) override;
  engine::Task<int32_t> GetItemProgress(std::string gameId, std::string item) override;
  bool IsUserAvailable() const override { return userName.has_value(); }
  std::optional<std::string> GetUserName() const override { return userName; }
  bool SetUserName(std::string name) override;
  engine::Task<void> SaveUserData() override;
  int GetFriendCount() const override { return friendCount; }
  bool HasFriendList() const override { return hasFriendList; }
  bool isSignedIn() const override { return signedIn; }
  std::optional<std::string> GetVendorId() const override { return vendorId; }
  std::optional<std::string> GetFirebaseUserEmail() const override { return firebaseUserEmail; }

 private:
  template <class T>
  engine::Task<T> Reply(engine::Result<T> result);
};

}  // namespace ts
