#include "profile/level_system.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "profile/client_asset.h"
#include "services/core/instance.h"

namespace ts {

namespace {
engine::Weak<LevelSystem> instance;
}

LevelSystem* LevelSystem::Instance() { return FindInstance(instance); }

void LevelSystem::Awake() {
  instance = engine::Weak<LevelSystem>(this);
  engine::DontDestroyOnLoad(&object());
  if (!_LevelConfig) _LevelConfig = LoadClientAsset<LevelConfig>("Systems/LevelConfig", "[LevelSystem]", this);
}

void LevelSystem::Start() {
  observer_.Register(this);
}

void LevelSystem::OnDestroy() {
  observer_.Unregister();
}

int32_t LevelSystem::Experience() const {
  const UserScore* score = UserProfileManager::Score();
  return score ? score->experience : 0;
}

void LevelSystem::SetExperience(int32_t value) {
  UserScore* score = UserProfileManager::Score();
  if (!score) return;
  const int32_t old = score->experience;
  const int32_t stored = std::min(value, GetTotalExperienceToReachLevel(_LevelConfig->maxLevel));
  score->experience = stored;
  engine::Log::Info("[LevelSystem] Experience changed: old => " + std::to_string(old) + ", new => " +
                        std::to_string(stored) + ", change => " +
                        std::to_string(static_cast<int64_t>(stored) - old),
                    this);
  onExperienceChanged.Invoke(old, stored);
  const int32_t level = GetLevelFromExperience(stored);
  if (level != _Level) SetLevel(level);
}

void LevelSystem::SetLevel(int32_t value) {
  const int32_t old = _Level;
  _Level = std::min(value, _LevelConfig->maxLevel);
  onLevelChanged.Invoke(old, _Level);
}

int32_t LevelSystem::GetLevelFromExperience(int32_t experience) const {
  return _LevelConfig->GetLevelFromExperience(experience);
}

int32_t LevelSystem::GetTotalExperienceToReachLevel(int32_t level) const {
  return _LevelConfig->GetTotalExperienceToReachLevel(level);
}

int32_t LevelSystem::GetExperienceInLevel(int32_t level) const {
  const int32_t next = level == INT32_MAX ? level : level + 1;
  return GetTotalExperienceToReachLevel(next) - GetTotalExperienceToReachLevel(level);
}

int32_t LevelSystem::GetExperienceRelativeToLevel(int32_t level, int32_t experience) const {
  return static_cast<int32_t>(
      std::clamp<int64_t>(static_cast<int64_t>(experience) - GetTotalExperienceToReachLevel(level), INT32_MIN, INT32_MAX));
}

void LevelSystem::OnUserProfileChanged() { SetExperience(Experience()); }

}  // namespace ts
