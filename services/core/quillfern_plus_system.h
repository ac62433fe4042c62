// quillfernPlusSystem: the service facade that the game calls for account
// item progress, the signed-in user's social profile, custom values and the
// facade's own analytics events. Optional for its callers: every one tests
// Instance() first and goes on without it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/task.h"

namespace ts {

// Why a read of account item progress failed. A read never reports a
// failure as a stored 0: an account without the item is a success with 0.
enum class ItemProgressError { NoUser, ErrorReply, NotAnInteger, CallFailed };
// The error text a failed GetItemProgress carries.
std::string ItemProgressErrorText(ItemProgressError error);

class quillfernPlusSystem : public engine::Component {
 public:
  static quillfernPlusSystem* Instance();

  // Raised after the hosted remote configuration was fetched and activated.
  // The fetch is not repeated for late subscribers.
  using RemoteConfigFetchDelegate = engine::Event<>;
  static RemoteConfigFetchDelegate& OnRemoteConfigFetch();
  // Raised once per run, when the hosted services have started; the
  // analytics pipeline sends what it held back.
  static engine::Event<>& OnFirebaseInitialize();

  // The service layer's version, sent with every analytics event.
  static std::string GetVersionNumber() { return "1.6.6"; }

  // The game id under which account item progress is stored.
  virtual std::string GameName() const = 0;
  // Never fails towards the caller: a write the service refuses is kept
  // locally and sent again later.
  virtual engine::Task<void> SetItemProgress(std::string gameId, std::string item, int32_t progress) = 0;
  // The stored value (0 when the account has none), or an error whose text
  // is one of ItemProgressErrorText.
  virtual engine::Task<int32_t> GetItemProgress(std::string gameId, std::string item) = 0;

  // The signed-in user's social profile is loaded.
  virtual bool IsUserAvailable() const = 0;
  virtual std::optional<std::string> GetUserName() const = 0;
  // False when there is no profile.
  virtual bool SetUserName(std::string name) = 0;
  virtual engine::Task<void> SaveUserData() = 0;
  // Friends in the loaded friend list; 0 when none is loaded.
  virtual int GetFriendCount() const = 0;
  // The social profile holds a friend list (GetFriendCount counts it).
  virtual bool HasFriendList() const = 0;
  // A hosted-authentication user is signed in on this device.
  virtual bool isSignedIn() const = 0;
  // The device's vendor id; none until its lookup has answered.
  virtual std::optional<std::string> GetVendorId() const = 0;
  // The e-mail of the signed-in hosted-authentication user; none when
  // nobody is signed in.
  virtual std::optional<std::string> GetFirebaseUserEmail() const = 0;

  // Stored as a local text preference under the key, where live-ops
  // conditions read it back.
  void SetCustomValue(std::string_view key, std::string_view value);

  void SendAnalyticsInviteToParty(bool from_menu, int32_t users_in_party);
  void SendAnalyticsJoinParty(bool from_menu);
  void SendAnalyticsAddFriend(std::string source, int32_t friend_count);

 protected:
  void Awake() override;
};

}  // namespace ts
