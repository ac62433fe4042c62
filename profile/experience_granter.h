// ExperienceGranter: gathers the experience of the local player's badges in
// one match, with the bonuses that apply (weekly kick-off, party, on fire),
// and grants it once: when the match reaches MatchEnding, or when the game
// is destroyed earlier (a player who leaves keeps what was gathered). Only
// matches on scn_field_basic grant; the tutorial never does. A match-scene
// component that follows the running game (match_game.h); the grant asks
// the profile manager for the end-of-match save.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/sim/entity.h"
#include "profile/experience_config.h"
#include "profile/match_game.h"
#include "profile/remote_tuning_subscription.h"

namespace ts {

class ExperienceGranter : public engine::Component, public IMatchGameFollower {
 public:
  static constexpr const char* kGrantingScene = "scn_field_basic";

  std::shared_ptr<ExperienceConfig> _ExperienceConfig;

  float GatheredExperience() const { return _GatheredExperience; }
  bool HasGrantedExperience() const { return _HasGrantedExperience; }
  bool IsGrantingEnabled() const { return _IsGrantingEnabled; }
  sim::EntityRef LocalPlayerEntity() const { return _LocalPlayerEntity; }

  void OnGameAttached(sim::Session& session) override;
  void OnGameDetached(sim::Session& session) override;
  void OnGameStarted(const sim::Session& session) override;
  void OnGameResynced(const sim::Session& session) override;
  void OnGameDestroyed(const sim::Session& session) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  void Reset();
  void Grant();
  void ApplyRemote(const TurfstormRemoteConfig& remote);

  float _GatheredExperience = 0;
  bool _HasGrantedExperience = false;
  bool _IsGrantingEnabled = false;
  sim::EntityRef _LocalPlayerEntity = sim::EntityRef::None();
  GameEventListeners listeners_;
  RemoteTuningSubscription remote_;
};

}  // namespace ts
