// LevelSystem: experience and levels over the profile. The experience is the
// profile's score.experience (this keeps nothing of its own); the level is
// kept here and follows it. Kept across scene loads.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "profile/level_config.h"
#include "profile/user_profile_manager.h"

namespace ts {

class LevelSystem : public engine::Component, public IUserProfileCallbacks {
 public:
  static LevelSystem* Instance();

  std::shared_ptr<LevelConfig> _LevelConfig;
  // (old, new) after every set of Experience, also when they are equal.
  engine::Event<int32_t, int32_t> onExperienceChanged;
  // (old, new) when the level changes.
  engine::Event<int32_t, int32_t> onLevelChanged;

  // The profile's experience; 0 without a profile.
  int32_t Experience() const;
  // Stores min(value, the whole table's sum) in the profile (no lower
  // bound), logs the change, raises onExperienceChanged, then moves the
  // level when the new experience has another one. Not saved here.
  void SetExperience(int32_t value);
  int32_t Level() const { return _Level; }
  // Stores min(value, maxLevel) and raises onLevelChanged(old, stored).
  void SetLevel(int32_t value);

  const LevelConfig& GetLevelConfig() const { return *_LevelConfig; }
  int32_t GetLevelFromExperience(int32_t experience) const;
  int32_t GetTotalExperienceToReachLevel(int32_t level) const;
  // The width of the level: the total to reach level + 1 minus the total to
  // reach it (0 at maxLevel).
  int32_t GetExperienceInLevel(int32_t level) const;
  int32_t GetExperienceRelativeToLevel(int32_t level, int32_t experience) const;

  // Sets Experience to the profile's own: at registration and after the
  // account merge.
  void OnUserProfileChanged() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int32_t _Level = 0;
  ProfileObserverRegistration observer_;
};

}  // namespace ts
