/*
 * Keeps one profile manager across scenes and ties the saved profile to the engine's frame, scene
 * and quit events. Awake gives the profile its limits and name parts, adds the listeners and then
 * loads it; a later change of the active scene starts the account merge. Callers edit the parts in
 * place and ask for a save, which savePending_ holds until LateUpdate, a scene change, a closing
 * batch, quit or destruction writes it. A failed write stays noted in unsaved_, which the last two
 * also check.
 */
#include "profile/user_profile_manager.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "profile/asset_containers.h"
#include "profile/client_asset.h"
#include "profile/match_game.h"
#include "profile/level_config.h"
#include "profile/profanity_filter.h"
#include "profile/user_name_text.h"
#include "services/core/instance.h"
#include "services/core/quillfern_plus_system.h"
#include "social/party_system.h"

namespace ts {

namespace {

// A stored name is never longer than what the screening of a new one reads.
static_assert(kMaxUserNameBytes == ProfanityFilter::kMaxInputBytes);

engine::Weak<UserProfileManager> instance;
int batchDepth = 0;  // open SaveBatches

template <class Container>
int32_t CountOf(const char* path) {
  auto loaded = engine::Resources::Load<Container>(path);
  return loaded.ok() ? static_cast<int32_t>(loaded.value()->items.size()) : -1;
}

// Points into the profile's own data, so what a caller changes there is what the next save writes.
// An empty part gives null too.
template <class T>
T* PartOf(std::optional<T> UserData::*part) {
  UserProfileManager* manager = UserProfileManager::Instance();
  if (!manager || !manager->userProfile || !manager->userProfile->userData) return nullptr;
  auto& value = (*manager->userProfile->userData).*part;
  return value ? &*value : nullptr;
}

}  // namespace

UserProfileManager* UserProfileManager::Instance() { return FindInstance(instance); }

UserSettings* UserProfileManager::Settings() { return PartOf(&UserData::settings); }
UserFlags* UserProfileManager::Flags() { return PartOf(&UserData::flags); }
UserCustomization* UserProfileManager::Customization() { return PartOf(&UserData::customization); }
UserScore* UserProfileManager::Score() { return PartOf(&UserData::score); }

void UserProfileManager::Awake() {
  // A duplicate leaves before it has a profile or listeners, and OnDestroy skips it because
  // instance still names the first manager.
  if (instance && instance.get() != this) {
    engine::Log::Error("[UserProfileManager] A second profile manager was created; it removes itself", this);
    engine::Destroy(this);
    return;
  }
  instance = engine::Weak<UserProfileManager>(this);
  engine::DontDestroyOnLoad(&object());
  userProfile = std::make_shared<UserProfile>();
  userProfile->host = this;
  // Set before Load, which makes a name from these parts when the stored one is missing or empty.
  userProfile->usernameGenerationData =
      LoadClientAsset<UserProfileAsset>("Systems/UserProfile", "[UserProfileManager]", this)->usernameGenerationData;
  // Load checks the stored indices against these counts: with 6 characters, 0 to 5 stand and 6 is
  // reset to 0. A container that fails to load counts as -1.
  userProfile->equippable = {CountOf<AssetContainerEmotes>("Containers/Emotes"),
                             CountOf<AssetContainerCrowds>("Containers/Crowds"),
                             CountOf<AssetContainerCharacters>("Containers/Characters"),
                             CountOf<AssetContainerTrails>("Containers/Trails"),
                             CountOf<AssetContainerBalls>("Containers/Balls")};
  if (auto levels = engine::Resources::Load<LevelConfig>("Systems/LevelConfig"); levels.ok())
    userProfile->maxExperience = levels.value()->GetTotalExperienceToReachLevel(levels.value()->maxLevel);
  // Added before the first Load below; RunRemoteLoad invokes the same event after a merge.
  loadedListener_ = userProfile->onLoaded.Add([this] { NotifyObservers(); });
  // Subscribed at once rather than on the first frame, so that a scene
  // activated in the frame the manager was made in is not missed.
  sceneListener_ = engine::SceneManager::activeSceneChanged().Add(
      [this](engine::Scene, engine::Scene next) { OnSceneChanged(next); });
  lastSceneName = engine::SceneManager::GetActiveScene().name;
  userProfile->Load();
}

void UserProfileManager::OnDestroy() {
  if (instance.get() != this) return;
  if (savePending_ || unsaved_) SaveUserProfile();
  engine::SceneManager::activeSceneChanged().Remove(sceneListener_);
  // The profile is shared and may outlive this object, which the listener captures as a bare
  // pointer.
  if (userProfile) userProfile->onLoaded.Remove(loadedListener_);
}

void UserProfileManager::OnSceneChanged(const engine::Scene& scene) {
  lastSceneName = scene.name;
  // Requests made while the old scene's objects went.
  if (savePending_) SaveUserProfile();
  if (!userProfile) return;
  // RemoteLoad returns at once when a merge is done or running, so coming back to scn_startup
  // starts nothing twice; the main menu gives a failed read another try.
  if (scene.name == kStartupScene || (scene.name == kMainMenuScene && !userProfile->IsMerged()))
    userProfile->RemoteLoad();
}

void UserProfileManager::LateUpdate() {
  lateUpdateFrame_ = engine::Time::frameCount();
  if (savePending_) SaveUserProfile();
}

void UserProfileManager::OnApplicationQuit() {
  // Set before the game ends, so a batch that closes in there saves at once rather than waiting
  // for a LateUpdate.
  quitting_ = true;
  // Quitting ends a running game: its grants come now, in the save below.
  MatchGame::EndForQuit();
  if (savePending_ || unsaved_) SaveUserProfile();
}

bool UserProfileManager::SaveUserProfile() {
  // Cleared even if the write then fails, so LateUpdate does not retry every frame; unsaved_
  // carries the failure on.
  savePending_ = false;
  engine::Log::Info("[UserProfileManager] Saving user profile", this);
  const bool saved = userProfile && userProfile->Save();
  ++(saved ? savesWritten_ : savesFailed_);
  unsaved_ = !saved;
  return saved;
}

// A request after this frame's LateUpdate, outside a batch, waits for the
// next one: serving each at once would write once per granter.
void UserProfileManager::RequestSave() { savePending_ = true; }

UserProfileManager::SaveBatch::SaveBatch() { ++batchDepth; }

UserProfileManager::SaveBatch::~SaveBatch() {
  if (--batchDepth > 0) return;
  UserProfileManager* manager = Instance();
  if (!manager || !manager->savePending_) return;
  // If LateUpdate ran in frame 7, a batch closing later in frame 7 saves here, while one closing
  // early in frame 8 finds 7 and leaves the request to that frame's LateUpdate.
  if (manager->quitting_ || manager->lateUpdateFrame_ == engine::Time::frameCount()) manager->SaveUserProfile();
}

// Leaves savePending_ alone, so a save asked for earlier still writes the document again from
// memory.
void UserProfileManager::ClearUserProfile() {
  if (userProfile) userProfile->Clear();
}

void UserProfileManager::NotifyObservers() { observers_.Invoke(); }

void UserProfileManager::AddCallbackTarget(IUserProfileCallbacks* target) {
  if (!target) return;
  // The listener id is kept with the pointer because RemoveCallbackTarget is given only the
  // pointer. The target is not owned and must be removed before it goes.
  targets_.emplace_back(target, observers_.Add([target] { target->OnUserProfileChanged(); }));
  if (userProfile && userProfile->userData) target->OnUserProfileChanged();
}

void UserProfileManager::RemoveCallbackTarget(IUserProfileCallbacks* target) {
  auto it = std::find_if(targets_.begin(), targets_.end(), [target](const auto& t) { return t.first == target; });
  if (it == targets_.end()) return;
  observers_.Remove(it->second);
  targets_.erase(it);
}

bool UserProfileManager::IsRegisteredUser() {
  quillfernPlusSystem* facade = quillfernPlusSystem::Instance();
  return !facade || facade->isSignedIn();
}

std::string UserProfileManager::GetUsername() {
  quillfernPlusSystem* facade = quillfernPlusSystem::Instance();
  if (facade && facade->isSignedIn() && facade->IsUserAvailable())
    if (auto name = facade->GetUserName()) return *name;
  UserCustomization* customization = Customization();
  return customization ? customization->username : std::string();
}

std::string UserProfileManager::TryUpdateUsername(std::string_view newName) {
  UserProfileManager* manager = Instance();
  if (!manager || !manager->userProfile || !manager->userProfile->userData) return std::string();
  UserProfile& profile = *manager->userProfile;

  // Stays empty when the text is refused or cannot be screened, so the length test below picks a
  // generated name.
  std::string name;
  if (HasControlCharacters(newName)) {
    engine::Log::Warning("[UserProfileManager] A user name may not hold control characters; a generated name is used",
                         manager);
  } else if (ProfanityFilter* filter = ProfanityFilter::Instance()) {
    name = filter->CheckString(newName);
  } else {
    engine::Log::Warning("[UserProfileManager] No name screening is running; a generated name is used", manager);
  }
  // Counted in code points after cleaning: "Zoé" comes back as two characters and is replaced,
  // "Rene Star" has nine and stays.
  if (CodePointCount(name) <= 2) name = profile.usernameGenerationData.GenerateUsername(profile.draw);

  quillfernPlusSystem* facade = quillfernPlusSystem::Instance();
  if (facade && facade->isSignedIn() && facade->IsUserAvailable()) {
    facade->SetUserName(name);
    (void)facade->SaveUserData();  // not waited for
  }
  if (PartySystem* party = PartySystem::instance()) {
    party->customUserData.Set("Username", name);
    if (party->IsInPartyAndReady()) party->SendCustomUserData("Username");
  }
  profile.userData->customization->username = name;
  return name;
}

}  // namespace ts
