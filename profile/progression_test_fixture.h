// Shared by the progression tests: an engine on the manual clock with the
// service stand-ins (facade, party, match client, time tracking, analytics
// pipeline) and the progression keepers on a kept systems object; a spy in
// front of the preferences; the game's scenes; and games to drive the
// granters with:
//  - ScriptedGame, a session of the match's components whose ticks run the
//    test's code, which makes characters and raises the events the
//    progression hears, as the match's systems would;
//  - the match itself on the authored content (ContentGame), with a script
//    system before GameSystem.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/local_turfstorm_client.h"
#include "client/time_tracking_system.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/engine/test_support.h"
#include "platform/sim/session/local_session.h"
#include "profile/match_game.h"
#include "profile/preference_store.h"
#include "profile/progression.h"
#include "profile/user_profile_manager.h"
#include "services/core/analytics_pipeline.h"
#include "services/core/local_quillfern_plus_system.h"
#include "simulation/state/component_setup.h"
#include "simulation/state/components.h"
#include "simulation/session/content_test_fixture.h"
#include "simulation/events/events.h"
#include "simulation/session/match_session.h"
#include "simulation/wire/runtime_player.h"
#include "social/local_party_system.h"

namespace ts::test {

// Counts what reaches the local preferences, key by key.
class PreferencesSpy final : public PreferenceStore {
 public:
  std::map<std::string, int> writes;  // SetString calls by key
  int flushes = 0;

  std::string GetString(std::string_view key) override { return local_.GetString(key); }
  bool HasKey(std::string_view key) override { return local_.HasKey(key); }
  void SetString(std::string_view key, std::string_view value) override {
    ++writes[std::string(key)];
    local_.SetString(key, value);
  }
  void DeleteKey(std::string_view key) override { local_.DeleteKey(key); }
  std::vector<std::string> KeysWithPrefix(std::string_view prefix) override { return local_.KeysWithPrefix(prefix); }
  bool Save() override {
    ++flushes;
    return local_.Save();
  }
  int Writes(const std::string& key) const {
    auto it = writes.find(key);
    return it == writes.end() ? 0 : it->second;
  }

 private:
  PreferenceStore& local_ = PreferenceStore::Get();
};

// Runs the test's code in a tick.
class TickScript : public sim::System {
 public:
  TickScript() : System("TickScript") {}
  void Update(sim::Frame& f) override {
    if (script) script(f);
  }
  std::function<void(sim::Frame&)> script;
};

// A session of the match's components with nothing but the test's scripts.
class ScriptedGame {
 public:
  // `localSlots`: the device's players; the game is attached to MatchGame.
  explicit ScriptedGame(uint8_t localSlots = 0b1, const MatchSetup* match = nullptr) {
    sim::SessionSetup s;
    s.layout = MatchFrameLayout();
    auto script = std::make_unique<TickScript>();
    script_ = script.get();
    s.systems.push_back(std::move(script));
    s.playerCount = 6;
    session_ = std::make_unique<sim::LocalSession>(std::move(s), localSlots);
    MatchGame::Attach(*session_, match);
  }

  void Tick(const std::function<void(sim::Frame&)>& script = {}) {
    script_->script = script;
    ASSERT_TRUE(session_->Tick()) << sim::Describe(session_->Error());
    script_->script = nullptr;
  }
  // A tick awarding the badge, as the match does.
  void Award(sim::EntityRef receiver, EBadges badge);
  // A tick entering MatchEnding.
  void EndMatch() {
    Tick([](sim::Frame& f) { events::OnGameStateChanged(f, EGameState::RoundFinished, EGameState::MatchEnding); });
  }
  sim::LocalSession& Session() { return *session_; }
  sim::Frame& Frame() { return const_cast<sim::Frame&>(session_->Verified()); }
  void Destroy() { session_.reset(); }

 private:
  TickScript* script_ = nullptr;
  std::unique_ptr<sim::LocalSession> session_;
};

// In a script: the game singletons (Game, Goals, TeamManager) on one entity.
inline void MakeGame(sim::Frame& f) {
  const sim::EntityRef game = f.Create();
  f.Add<Game>(game);
  f.Add<Goals>(game);
  f.Add<TeamManager>(game);
}

// In a script: a character on a team slot with a score, linked to `player`
// (or a bot with `nameIndex` when player < 0), added to the TeamManager.
inline sim::EntityRef MakeCharacter(sim::Frame& f, int32_t team, int32_t player, int32_t score = 0,
                                    int32_t nameIndex = 0) {
  const sim::EntityRef e = f.Create();
  f.Add<Character>(e);
  f.Add<OnFire>(e);
  f.Add<Score>(e)->score = score;
  TeamData& data = f.GetSingleton<TeamManager>().teams[team];
  *f.Add<TeamLink>(e) = {data.entityCount, team};
  data.entities[data.entityCount++] = e;
  if (player >= 0) {
    f.Add<PlayerLink>(e)->Player = player;
  } else {
    f.Add<Bot>(e)->NameIndex = nameIndex;
  }
  return e;
}

// A player's encoded record, claiming `rating`.
inline std::vector<uint8_t> RecordBytes(int32_t rating, int32_t team = 0) {
  RuntimePlayer p;
  p.username = "someone";
  p.preferredTeam = team;
  p.rankRating = rating;
  return RuntimePlayer::ToByteArray(p, 256).value;
}

// In a script: a badge as the match awards it, with the local event when a
// player is linked to the receiver.
inline void Award(sim::Frame& f, sim::EntityRef receiver, EBadges badge) {
  events::OnBadgeEarned(f, receiver, badge);
  if (const PlayerLink* link = f.TryGet<PlayerLink>(receiver)) events::OnBadgeEarnedLocal(f, link->Player, badge);
}

inline void ScriptedGame::Award(sim::EntityRef receiver, EBadges badge) {
  Tick([=](sim::Frame& f) { test::Award(f, receiver, badge); });
}

// The last event of that name the pipeline carried; null when none.
inline const Analytics::Event* LastEvent(const LocalAnalytics& a, const std::string& name) {
  for (auto it = a.recorded.rbegin(); it != a.recorded.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}
inline Analytics::ParameterValue ParameterOf(const Analytics::Event& e, const std::string& name) {
  for (const Analytics::Parameter& p : e.parameters)
    if (p.name == name) return p.value;
  ADD_FAILURE() << e.name << " has no parameter " << name;
  return 0;
}

inline void SetBuildList() {
  engine::SceneManager::SetBuildList({{"scn_loading", 0, {}},
                                      {"scn_startup", 1, {}},
                                      {"scn_mainmenu", 2, {}},
                                      {"scn_field_basic", 3, {}},
                                      {"scn_onboarding", 4, {}}});
}

class ProgressionTest : public engine::testing::EngineTest {
 protected:
  ProgressionTest() {
    PreferenceStore::Override(&spy);
    SetBuildList();
    services = engine::Object::Create("Services");
    engine::DontDestroyOnLoad(services);
    facade = services->AddComponent<LocalQuillfernPlusSystem>();
    facade->replyDelayFrames = 0;
    party = services->AddComponent<LocalPartySystem>();
    client = services->AddComponent<LocalTurfstormClient>();
    time = services->AddComponent<LocalTimeTrackingSystem>();
    analytics = services->AddComponent<LocalAnalytics>();
    analytics->SetServicesUp(true);
  }
  ~ProgressionTest() override {
    MatchGame::Detach();
    PreferenceStore::Override(nullptr);
  }

  // The keepers on a kept object, as start-up makes them; the first frame
  // runs their Start.
  void AddSystems() {
    systems = engine::Object::Create("Systems/GameSystems");
    AddProgressionSystems(*systems);
    engine_.Step(0.01f);
  }
  // Loads the scene and runs the frame that activates it.
  void Enter(const char* scene) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
    engine_.Step(0.01f);
  }
  // A public (visible) room, as quick play finds one.
  void InPublicRoom(bool visible = true) {
    client->room.inRoom = true;
    client->room.visible = visible;
    client->room.roomName = "room-7";
    client->room.matchCounter = 12;
  }
  // The authored content's assets (the badges among them) and a match
  // set-up on them; `edit` changes assets before they are frozen.
  void LoadContent(const std::function<void(sim::AssetDB&)>& edit = {}) {
    SetUpContentMatch(assets, setup, {.bots = [&](sim::AssetDB& db, AIRuntimeConfigData&) {
                                        if (edit) edit(db);
                                      }});
  }
  // The granters in a match scene, entered first; the frame after runs
  // their Start.
  void EnterMatchScene(const char* scene = "scn_field_basic") {
    Enter(scene);
    AddMatchGranters(*engine::Object::Create("Granters"));
    engine_.Step(0.01f);
  }

  UserScore& Score() { return *UserProfileManager::Score(); }
  std::string Stored() { return PreferenceStore::Get().GetString(UserProfile::kSaveKey); }

  PreferencesSpy spy;
  sim::AssetDB assets;
  MatchSetup setup;
  engine::Object* services = nullptr;
  engine::Object* systems = nullptr;
  LocalQuillfernPlusSystem* facade = nullptr;
  LocalPartySystem* party = nullptr;
  LocalTurfstormClient* client = nullptr;
  LocalTimeTrackingSystem* time = nullptr;
  LocalAnalytics* analytics = nullptr;
};

}  // namespace ts::test
