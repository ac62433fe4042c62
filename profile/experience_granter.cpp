/*
 * Adds up experience as badge events arrive and moves the sum into the player's score when Grant
 * is called. Link and unlink events keep track of the local player's entity, and badges count only
 * while it is set. Remote tuning writes into the same ExperienceConfig that the badge handler
 * reads, so a new multiplier affects later badges but not what is already gathered.
 */
#include "profile/experience_granter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/scene.h"
#include "profile/client_asset.h"
#include "profile/kick_off_system.h"
#include "profile/level_system.h"
#include "profile/user_profile_manager.h"
#include "simulation/events/events.h"
#include "simulation/match/on_fire_system.h"
#include "social/party_system.h"

namespace ts {

void ExperienceGranter::Awake() {
  // A config set beforehand is kept. It has to exist before Start, whose tuning callback
  // dereferences it.
  if (!_ExperienceConfig)
    _ExperienceConfig = LoadClientAsset<ExperienceConfig>("Systems/ExperienceConfig", "[ExperienceGranter]", this);
}

void ExperienceGranter::Start() {
  remote_.Start([this](const TurfstormRemoteConfig& remote) { ApplyRemote(remote); });
}

void ExperienceGranter::ApplyRemote(const TurfstormRemoteConfig& remote) {
  ExperienceConfig& c = *_ExperienceConfig;
  float value = 0;
  // Each multiplier changes only if its lookup succeeds; otherwise it keeps its present value.
  if (remote.TryGetRemoteVariable("xp_modifier_kick_off", value)) c.kickOffExperienceMultiplier = value;
  if (remote.TryGetRemoteVariable("xp_modifier_match_duration", value)) c.matchTimeExperienceMultiplier = value;
  if (remote.TryGetRemoteVariable("xp_modifier_on_fire", value)) c.onFireExperienceMultiplier = value;
  if (remote.TryGetRemoteVariable("xp_modifier_party", value)) c.inPartyExperienceMultiplier = value;
}

void ExperienceGranter::OnDestroy() { remote_.Stop(); }

bool ExperienceGranter::GrantsThisMatch() const {
  return engine::SceneManager::GetActiveScene().name == kGrantingScene;
}

void ExperienceGranter::ListenToGame(sim::Session& session, GameEventListeners& listeners) {
  listeners.Listen<EventOnPlayerLinkedToCharacter>(session, [this](const EventOnPlayerLinkedToCharacter& e) {
    if (e.Game()->IsLocalPlayer(e.player)) _LocalPlayerEntity = e.playerEntity;
  });
  listeners.Listen<EventOnPlayerUnlinkedFromCharacter>(session, [this](const EventOnPlayerUnlinkedFromCharacter& e) {
    if (e.Game()->IsLocalPlayer(e.player)) _LocalPlayerEntity = sim::EntityRef::None();
  });
  // Gathered whether or not this match grants.
  listeners.Listen<EventOnBadgeEarned>(session, [this](const EventOnBadgeEarned& e) {
    if (!_LocalPlayerEntity.IsValid() || e.entity != _LocalPlayerEntity) return;
    const ExperienceConfig& c = *_ExperienceConfig;
    const auto base = static_cast<float>(c.GetBadgeExperienceGain(e.badge));
    // Bonuses add up instead of multiplying. With kick-off 2, party 1.5 and on fire 2, the factor
    // is 1 + 1 + 0.5 + 1 = 3.5, so a badge of 10 gives 35.
    float factor = 1;
    if (KickOffSystem* kickOff = KickOffSystem::Instance(); kickOff && kickOff->IsRunning)
      factor = 1 + (c.kickOffExperienceMultiplier - 1);
    if (PartySystem* party = PartySystem::instance(); party && party->GetPartyMemberCount() > 1)
      factor += c.inPartyExperienceMultiplier - 1;
    // On fire in the frame of the award itself.
    if (OnFireSystem::IsOnFire(*e.frame, e.entity)) factor += c.onFireExperienceMultiplier - 1;
    _GatheredExperience += factor * base;
  });
}

bool ExperienceGranter::Grant(const sim::Frame&, const sim::Session&, bool) {
  // Fractions are dropped once, from the whole sum: two badges of 10.5 give 21, not 20. A sum that
  // is not finite grants 0, and the clamp keeps the conversion to an integer defined.
  const float gathered = std::trunc(_GatheredExperience);
  const int64_t gain = std::isfinite(gathered) ? static_cast<int64_t>(std::clamp(gathered, -2e9f, 2e9f)) : 0;
  // Cleared before the score is looked up, so a second call adds nothing, and without a score the
  // gain is dropped.
  _GatheredExperience = 0;
  if (UserScore* score = UserProfileManager::Score()) {
    // The addition is done in 64 bits and then clamped, so 2147483000 + 1000 stops at 2147483647
    // instead of overflowing.
    const auto total = static_cast<int32_t>(std::clamp<int64_t>(score->experience + gain, INT32_MIN, INT32_MAX));
    if (LevelSystem* levels = LevelSystem::Instance())
      levels->SetExperience(total);
    else
      score->experience = total;
  }
  return true;
}

}  // namespace ts
