// ExperienceGranter: gathers the experience of the local player's badges in
// one match, with the bonuses that apply (weekly kick-off, party, on fire),
// and grants it once (match_granter.h); the tutorial never grants, only
// matches on scn_field_basic do.
#pragma once

#include <memory>

#include "platform/sim/entity.h"
#include "profile/experience_config.h"
#include "profile/match_granter.h"
#include "profile/remote_tuning_subscription.h"

namespace ts {

class ExperienceGranter : public MatchGranter {
 public:
  static constexpr const char* kGrantingScene = "scn_field_basic";

  std::shared_ptr<ExperienceConfig> _ExperienceConfig;

  float GatheredExperience() const { return _GatheredExperience; }
  sim::EntityRef LocalPlayerEntity() const { return _LocalPlayerEntity; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool GrantsThisMatch() const override;
  void ResetMatch() override { _GatheredExperience = 0; }
  bool Grant(const sim::Frame& frame, const sim::Session& session, bool matchEnded) override;
  void ListenToGame(sim::Session& session, GameEventListeners& listeners) override;

 private:
  void ApplyRemote(const TurfstormRemoteConfig& remote);

  float _GatheredExperience = 0;
  sim::EntityRef _LocalPlayerEntity = sim::EntityRef::None();
  RemoteTuningSubscription remote_;
};

}  // namespace ts
