// Shared by the match tests: a small asset set with the football game mode
// and a ball and a kick behaviour, a match set-up on it, and a roster system
// appended after the fixed list that creates a character for every player
// slot and records the emote signals it hears; RosterMatch is the match
// bench on them, TestMatch and SetupWithRoster serve the tests of the
// session set-up itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/asset_db.h"
#include "platform/sim/events.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/tick_context.h"
#include "simulation/ball/ball_asset.h"
#include "simulation/ball/kick_behaviour.h"
#include "simulation/character/character_asset.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/match/game_mode.h"
#include "simulation/session/match_session.h"
#include "simulation/session/script_test_fixture.h"
#include "simulation/session/test_assets.h"
#include "simulation/state/components.h"

namespace ts::test {

// The small asset set of the match tests and a match on it (seed 1234).
inline void AddTestMatchContent(sim::AssetDB& assets, MatchSetup& setup, bool privateMatch) {
  setup.config.gameMode = assets.Add("modes/football", "FootballGameMode", std::make_unique<FootballGameMode>());
  assets.Add("modes/plain", "GameMode", std::make_unique<GameMode>());
  // For balls and kicks a test makes itself: the ball's and the kick's
  // signals need the behaviours they name.
  assets.Add("ball/test", "ASBall", ValidBallAsset());
  assets.Add("kicks/test", "KickBehaviour", std::make_unique<KickBehaviour>());
  // The contact responses read the tuning of the characters they reach.
  assets.Add("characters/test", "ASCharacter", ValidCharacterAsset());
  setup.config.IsPrivateMatch = privateMatch;
  setup.config.Seed = 1234;
}

// That match, frozen, for tests of the session set-up itself.
struct TestMatch {
  sim::AssetDB assets;
  MatchSetup setup;

  explicit TestMatch(bool privateMatch = true) {
    AddTestMatchContent(assets, setup, privateMatch);
    std::string errors;
    for (const sim::AssetError& error : assets.Freeze()) errors += error.Text() + "\n";
    EXPECT_EQ(errors, "");
    setup.assets = &assets;
  }
};

// Slots 0 to 5 get a character on a team (slot s: team s / 3, index s % 3),
// slots 6 and 7 one without a team. Also: an entity linked to slot 7 that is
// no character, and a character of slot 4 destroyed at once (its reference
// goes stale).
class RosterSystem : public sim::System, public ISignalOnShowEmote {
 public:
  struct Heard {
    int32_t tick;
    sim::EntityRef entity;
    int32_t emoteIndex;
    int32_t emoteEventsBefore;  // ShowEmote events raised in the tick before this signal
  };

  RosterSystem() : System("RosterSystem") {}

  void Init(sim::Frame& f) override {
    for (int32_t slot = 0; slot < 8; ++slot) {
      const sim::EntityRef e = f.Create();
      f.Add<Character>(e);
      f.Add<PlayerLink>(e)->Player = slot;
      if (slot < 6) *f.Add<TeamLink>(e) = {slot % 3, slot / 3};
      characters.push_back(e);
    }
    notCharacter = f.Create();
    f.Add<PlayerLink>(notCharacter)->Player = 7;
    stale = f.Create();
    f.Add<Character>(stale);
    f.Add<PlayerLink>(stale)->Player = 4;
    f.Destroy(stale);
  }

  void OnShowEmote(sim::Frame& f, sim::EntityRef entity, int32_t emoteIndex) override {
    int32_t raised = 0;
    for (const sim::EventList::Entry* e = sim::ContextOf(f).events->First(); e != nullptr; e = e->next)
      if (e->info->id == EventShowEmote::ID) ++raised;
    heard.push_back({f.Tick(), entity, emoteIndex, raised});
  }

  std::vector<sim::EntityRef> characters;
  sim::EntityRef notCharacter;
  sim::EntityRef stale;
  std::vector<Heard> heard;
};

// Room in the frame for the roster's two extra entities.
inline void RosterRoom(sim::FrameConfig& config) {
  config.Capacity<Character>(kMaxCharacters + 2).Capacity<PlayerLink>(kMaxCharacters + 2);
}

// The match's session set-up with the roster appended; `roster` points at it.
inline sim::SessionSetup SetupWithRoster(const MatchSetup& match, RosterSystem*& roster) {
  sim::SessionSetup s = MakeSessionSetup(match);
  sim::FrameConfig config = MatchFrameConfig(match.frameOptions);
  RosterRoom(config);
  s.layout = sim::FrameLayout::Create(MakeComponentRegistry(), config);
  auto system = std::make_unique<RosterSystem>();
  roster = system.get();
  s.systems.push_back(std::move(system));
  return s;
}

// The match bench on the test match (private), the fixed list with the
// roster appended and no script system: tests drive it with inputs and
// commands.
class RosterMatch : public BenchSession {
 public:
  explicit RosterMatch(int32_t syncTestTicks = 0) {
    Start({.content = [](sim::AssetDB& assets, MatchSetup& match) { AddTestMatchContent(assets, match, true); },
           .frame = RosterRoom,
           .scripted = false,
           .arrange = [&](SystemLine& line) { roster = InsertSystem(line, line.size(), std::make_unique<RosterSystem>()); },
           .syncTestTicks = syncTestTicks});
  }
  ~RosterMatch() { Stop(); }

  RosterSystem* roster = nullptr;
};

}  // namespace ts::test
