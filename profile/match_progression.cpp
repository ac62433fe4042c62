/*
 * Builds an engine around a headless match, lets the match's grants reach the profile and reports
 * the difference. The constructor sets up scenes and services; Start hosts the tuning, adds the
 * keepers, loads the match scene and takes the baseline. The caller then goes through Attach,
 * Frame for each tick and Finish, and Summary subtracts the baseline from the values of that
 * moment.
 */
#include "profile/match_progression.h"

#include "client/local_turfstorm_client.h"
#include "client/time_tracking_system.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "profile/kick_off_system.h"
#include "profile/level_system.h"
#include "profile/match_game.h"
#include "profile/progression.h"
#include "profile/rank_system.h"
#include "profile/user_profile_manager.h"
#include "profile/user_unlocks.h"
#include "services/core/analytics_pipeline.h"
#include "simulation/match/badges_config.h"

namespace ts {

namespace {
// Both the engine step and the match time advance by this, so the two run together.
constexpr float kFrame = 1.0f / 60;
}

engine::Result<std::unique_ptr<MatchProgression>> MatchProgression::Create(bool privateMatch,
                                                                         const TuningSource& tuning) {
  // The constructor is private, which std::make_unique could not call. If Start fails, the pointer
  // destroys the half-built object on return.
  std::unique_ptr<MatchProgression> progression(new MatchProgression(privateMatch));
  if (auto started = progression->Start(tuning); !started.ok()) return started.error();
  return progression;
}

MatchProgression::MatchProgression(bool privateMatch)
    : engine_(std::make_unique<engine::Engine>(engine::EngineOptions{engine::AudioOutput::Null})) {
  // The granters are created by the match scene's own builder, so they come into being when that
  // scene loads, not here.
  engine::SceneManager::SetBuildList({{"scn_startup", 1, {}},
                                      {"scn_mainmenu", 2, {}},
                                      {"scn_field_basic", 3, [] { AddMatchGranters(*engine::Object::Create("Granters")); }}});
  engine::Object* services = engine::Object::Create("Services");
  // Start loads another scene, and the client, time tracking and analytics must survive that.
  engine::DontDestroyOnLoad(services);
  auto* client = services->AddComponent<LocalTurfstormClient>();
  client->room.inRoom = true;
  // A private match is a room that is joined but not visible.
  client->room.visible = !privateMatch;
  client->room.roomName = "headless";
  time_ = services->AddComponent<LocalTimeTrackingSystem>();
  services->AddComponent<LocalAnalytics>();
}

engine::Result<void> MatchProgression::Start(const TuningSource& tuning) {
  // Refilled before any consumer's first frame.
  auto store = HostTuning(tuning);
  // Leaves before any keeper is created, so none runs without its hosted values.
  if (!store.ok()) return store.error();
  engine::Object* systems = engine::Object::Create("Systems/GameSystems");
  systems->AddComponent<UserUnlocks>();
  AddProgressionSystems(*systems);
  engine::SceneManager::LoadScene("scn_field_basic");
  engine_->Step(kFrame);  // the keepers' first frame; the match scene comes at its end
  engine_->Step(kFrame);  // the granters' first frame
  // The relay connection the match client would make: the kick-off window of now.
  if (KickOffSystem* kickOff = KickOffSystem::Instance()) kickOff->OnConnectedToMaster();
  // Taken after the first frames and the kick-off call, so whatever those changed is not counted
  // as the match's gain.
  before_ = Now();
  return {};
}

// The attachment is static and would outlive this object. The body runs before engine_ is
// destroyed, so the followers still exist when they are told to drop their listeners; a session
// still attached must therefore be alive here too.
MatchProgression::~MatchProgression() { MatchGame::Detach(); }

void MatchProgression::Attach(sim::Session& session, const MatchSetup& match) { MatchGame::Attach(session, &match); }

void MatchProgression::Frame() {
  matchSeconds_ += kFrame;
  // Set before the step, so components running in this frame read the time that includes it: after
  // 120 frames, about 2 s.
  time_->SetTime(TimeTrackingSystem::ETimes::InMatch, matchSeconds_);
  engine_->Step(kFrame);
}

void MatchProgression::Finish(sim::Session& session) {
  // The followers hear the end during this call, so the frame must come after it to run what they
  // left for a frame. The match time does not advance in that frame.
  session.Destroy();
  engine_->Step(kFrame);
}

MatchProgression::Values MatchProgression::Now() const {
  Values v;
  // Without a profile the values stay zero and the badge list empty.
  if (const UserScore* score = UserProfileManager::Score()) {
    v.experience = score->experience;
    v.rating = score->rating;
    v.badges = score->badgesEarned;
  }
  // Derived from the experience read above, so it must come after it.
  if (const LevelSystem* levels = LevelSystem::Instance()) v.level = levels->GetLevelFromExperience(v.experience);
  return v;
}

int MatchProgression::SavesWritten() const {
  const UserProfileManager* manager = UserProfileManager::Instance();
  return manager ? manager->SavesWritten() : 0;
}

int MatchProgression::SavesFailed() const {
  const UserProfileManager* manager = UserProfileManager::Instance();
  return manager ? manager->SavesFailed() : 0;
}

std::string MatchProgression::Summary() const {
  const Values now = Now();
  std::string badges;
  for (size_t b = 0; b < now.badges.size() && b < before_.badges.size(); ++b) {
    // The profile holds lifetime totals: 7 before and 9 now prints as "+2", and unchanged badges
    // are left out.
    const int32_t gained = now.badges[b] - before_.badges[b];
    if (gained == 0) continue;
    badges += (badges.empty() ? "" : ", ") +
              std::string(sim::EnumNameOf(EnumNames(EBadges{}), static_cast<int32_t>(b))) + " +" + std::to_string(gained);
  }
  const RankSystem* ranks = RankSystem::Instance();
  const std::string rank = ranks ? ranks->GetRank(now.rating).displayName : std::string();
  // std::to_string brings its own minus, so only the plus is added: 15 gives "+15", 0 gives "+0",
  // -15 gives "-15".
  auto signedText = [](int64_t v) { return (v >= 0 ? "+" : "") + std::to_string(v); };
  // Differences are widened to 64 bits before subtracting, since two int32 totals can lie further
  // apart than an int32 holds. The save counts are the manager's totals, not differences from the
  // baseline, and the failure part appears only when a save failed.
  return "progression (slot of the first human):\n"
         "  experience " + signedText(static_cast<int64_t>(now.experience) - before_.experience) + ", now " +
         std::to_string(now.experience) + " (level " + std::to_string(now.level) + ")\n" +
         "  rating " + signedText(static_cast<int64_t>(now.rating) - before_.rating) + ", now " +
         std::to_string(now.rating) + " (" + rank + ")\n" +
         "  badges " + (badges.empty() ? std::string("none") : badges) + "\n" +
         "  profile saved " + std::to_string(SavesWritten()) + " time" + (SavesWritten() == 1 ? "" : "s") +
         (SavesFailed() == 0 ? std::string()
                             : ", " + std::to_string(SavesFailed()) + " save" + (SavesFailed() == 1 ? "" : "s") +
                                   " failed: the grant was not written") +
         "\n";
}

}  // namespace ts
