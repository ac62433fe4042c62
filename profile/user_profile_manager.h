// UserProfileManager: the one way the game reaches the saved profile. It
// loads the profile synchronously when it wakes (before any reader runs),
// hands out its parts, saves, merges the account copy when scn_startup
// becomes active (and, until a merge succeeded, again whenever scn_startup
// or scn_mainmenu does), tells its observers after every (re)load, and owns
// the user-name rules. Kept across scene loads.
//
// Saves at the end of a match: each granter asks for a save (RequestSave)
// and the manager writes the profile once, holding every grant. It serves
// requests in its LateUpdate, at a scene change (after the old scene's
// objects went), when a SaveBatch closes after its LateUpdate has run, when
// the application quits and when it is destroyed. The running game is
// ticked before LateUpdate, so a match's grants share one save.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/scene.h"
#include "platform/engine/weak.h"
#include "profile/user_profile.h"

namespace ts {

class IUserProfileCallbacks {
 public:
  virtual ~IUserProfileCallbacks() = default;
  virtual void OnUserProfileChanged() = 0;
};

class UserProfileManager : public engine::Component {
 public:
  static constexpr const char* kStartupScene = "scn_startup";
  static constexpr const char* kMainMenuScene = "scn_mainmenu";

  static UserProfileManager* Instance();

  std::shared_ptr<UserProfile> userProfile;
  // The name of the last active scene.
  std::string lastSceneName;

  // Parts of the loaded profile, changed in place by callers that then
  // save; null without a manager or a loaded profile.
  static UserSettings* Settings();
  static UserFlags* Flags();
  static UserCustomization* Customization();
  static UserScore* Score();

  // Writes the profile now; false when storage refused it. What was not
  // written stays in memory and goes with the next save: the one asked for
  // next, or at the latest when the application quits or the manager goes.
  bool SaveUserProfile();
  // One save, at the end of this frame, for every request made in it.
  void RequestSave();
  bool SavePending() const { return savePending_; }
  // Saves that reached storage since the manager woke, and those that did not.
  int SavesWritten() const { return savesWritten_; }
  int SavesFailed() const { return savesFailed_; }
  // Whether the profile in memory holds changes the last save did not write.
  bool HasUnsavedChanges() const { return unsaved_; }
  void ClearUserProfile();

  // Requests made while a batch is open wait until the outermost one closes.
  class SaveBatch {
   public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
  };

  // Appends the observer; with a profile loaded, tells it before returning.
  // An object registered twice is told twice.
  void AddCallbackTarget(IUserProfileCallbacks* target);
  // Removes its first registration.
  void RemoveCallbackTarget(IUserProfileCallbacks* target);

  // True without a service facade, else whether the player is signed in.
  static bool IsRegisteredUser();
  // The account's name when signed in with a loaded social profile, else
  // the local one.
  static std::string GetUsername();
  // Screens the name; a result of 2 characters or fewer (blank, listed
  // words), or a name with control characters, becomes a generated name. The screened or generated name, never
  // the raw text, is stored in the profile, set on the account and sent to
  // the party; the profile is not saved. Returns the stored name.
  static std::string TryUpdateUsername(std::string_view newName);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void OnSceneChanged(const engine::Scene& scene);
  void NotifyObservers();

  engine::Event<> observers_;
  std::vector<std::pair<IUserProfileCallbacks*, engine::ListenerId>> targets_;
  engine::ListenerId loadedListener_ = 0;
  engine::ListenerId sceneListener_ = 0;
  bool savePending_ = false;
  int savesWritten_ = 0;
  int savesFailed_ = 0;
  bool unsaved_ = false;
  long lateUpdateFrame_ = -1;  // the frame whose LateUpdate has run
  bool quitting_ = false;
};

// A registration as a profile observer that ends with its holder (when the
// manager is still there).
class ProfileObserverRegistration {
 public:
  ProfileObserverRegistration() = default;
  ProfileObserverRegistration(const ProfileObserverRegistration&) = delete;
  ProfileObserverRegistration& operator=(const ProfileObserverRegistration&) = delete;
  ~ProfileObserverRegistration() { Unregister(); }

  // With the manager of the moment; nothing without one.
  void Register(IUserProfileCallbacks* target) {
    Unregister();
    UserProfileManager* manager = UserProfileManager::Instance();
    if (!manager) return;
    manager_ = engine::Weak<UserProfileManager>(manager);
    target_ = target;
    manager->AddCallbackTarget(target);
  }
  void Unregister() {
    if (manager_ && target_) manager_->RemoveCallbackTarget(target_);
    manager_.reset();
    target_ = nullptr;
  }

 private:
  engine::Weak<UserProfileManager> manager_;
  IUserProfileCallbacks* target_ = nullptr;
};

}  // namespace ts
