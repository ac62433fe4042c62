// Shared by the kick and aim tests: the ball's quiet match on the authored
// content, with the round running so that characters play, characters put in
// team slots, and a way to call one ASCharacter operation on a character.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "simulation/ball/ball_test_fixture.h"
#include "simulation/character/character_asset.h"

namespace ts::test {

inline const sim::AssetRef kDefaultCharacter = sim::AssetRefFromPath("characters/default");

inline BallWorldOptions RunningRound(BallWorldOptions options = {}) {
  options.rules = [](sim::Frame& f) { f.GetSingleton<Game>().state = EGameState::RoundRunning; };
  return options;
}

// A character of the match's prototype in a team slot, facing `rotation`.
inline sim::EntityRef AddPlayer(sim::Frame& f, sim::FPVector2 at, sim::FP rotation, int32_t team, int32_t slot,
                                ECharacterState state = ECharacterState::SeekBall) {
  const sim::EntityRef e = AddCharacter(f, at, rotation, team);
  f.Get<TeamLink>(e).index = slot;
  TeamData& data = f.GetSingleton<TeamManager>().teams[team];
  data.entities[slot] = e;
  ++data.entityCount;
  f.Get<Character>(e).CurrentState = state;
  return e;
}

// Hands the ball to `holder` through the possession signal, in HoldBall.
inline void HandBallTo(sim::Frame& f, sim::EntityRef holder) {
  const sim::FPVector2 at = f.Get<sim::Transform2D>(holder).position;
  PutBall(f, at, sim::fp::Zero, {});
  signals::OnBallChangeOwner(f, BallOf(f), sim::EntityRef::None(), holder);
  f.Get<Character>(holder).CurrentState = ECharacterState::HoldBall;
}

inline CharacterFilter FilterFor(sim::Frame& f, sim::EntityRef e) {
  CharacterFilter c;
  EXPECT_TRUE(CharacterFilter::TryBuild(f, e, c));
  return c;
}

inline const ASCharacter& ContentCharacter(const BallWorld& w) {
  return *w.Assets().FindAsset<ASCharacter>(kDefaultCharacter);
}

inline void Press(sim::Frame& f, sim::EntityRef e, bool down) {
  sim::Button& kick = f.Get<Controller>(e).Input.Kick;
  kick.Step(f.Tick(), down);
}

// How many events of that class were delivered in the tick.
inline int DeliveredIn(const BallWorld& w, int32_t tick, const std::string& name) {
  int n = 0;
  for (const auto& d : w.delivered) n += d.tick == tick && d.name == name ? 1 : 0;
  return n;
}

}  // namespace ts::test
