/*
 * Plays the same scripted 600-tick match three times, twice plainly and once under a sync test of
 * 8 ticks, and expects equal checksums and emote events from all three. Play drives the bench and
 * returns what it saw as a Played; the test then only compares those records. The script is drawn
 * from a generator with a fixed seed, so the runs get the same inputs and commands.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/frame_random.h"
#include "platform/sim/session/local_session.h"
#include "simulation/wire/commands.h"
#include "simulation/state/input.h"
#include "simulation/session/match_test_fixture.h"

namespace ts {
namespace {

struct Played {
  std::vector<uint64_t> checksums;  // every verified tick
  std::vector<std::pair<int32_t, int32_t>> emotes;      // tick, emote index
  std::array<Input, 8> lastSent{};
  std::array<Input, 8> lastStored{};
  std::string error;
};

// 600 ticks of a private match: scripted sticks and buttons on all 8 slots,
// and emote commands, some for the sender's own character, some not.
Played Play(int32_t syncTestTicks) {
  test::RosterMatch bench(syncTestTicks);
  const test::RosterSystem* roster = bench.roster;
  sim::LocalSession& session = bench.Session();
  Played run;
  session.Events().Listen<EventShowEmote>([&](const EventShowEmote& e) {
    run.emotes.push_back({e.tick, e.emoteIndex});
  });

  sim::FrameRandom script = sim::FrameRandom::FromSeed(2024);
  for (int32_t tick = 1; tick <= 600; ++tick) {
    for (int32_t slot = 0; slot < 8; ++slot) {
      Input in;
      // Every draw moves the generator on, so adding, dropping or reordering one changes all that
      // is scripted after it. The braces fix the order of the two axis draws, left to right.
      if (script.Next(0, 4) != 0)
        in.SetMoveDirection({script.Next(-sim::fp::One, sim::fp::One), script.Next(-sim::fp::One, sim::fp::One)});
      if (script.Next(0, 3) == 0)
        in.SetKickDirection({script.Next(-sim::fp::One, sim::fp::One), script.Next(-sim::fp::One, sim::fp::One)});
      in.Dash = sim::Button::FromDown(script.Next(0, 3) == 0);
      in.Kick = sim::Button::FromDown(script.Next(0, 5) == 0);
      std::array<uint8_t, Input::kWireBytes> wire{};
      EncodeInputWire(in, wire);
      session.SetInput(slot, wire);
      run.lastSent[static_cast<size_t>(slot)] = in;
    }
    if (tick > 1 && tick % 7 == 0) {
      const int32_t slot = script.Next(0, 8);
      // A first draw of 0 takes the sender's own character; otherwise the owner is drawn freely
      // and may still be the sender.
      const int32_t owner = script.Next(0, 2) == 0 ? slot : script.Next(0, 8);
      session.SendCommand(slot, CommandShowEmote{tick % 48, roster->characters[static_cast<size_t>(owner)]});
    }
    // The roster bench has no script system, so the script stays empty. If the session stops, the
    // run returns here with its error set and no checksums.
    if (!bench.TryTick({}, run.error)) return run;
  }
  run.checksums = bench.checksums;
  for (int32_t slot = 0; slot < 8; ++slot) run.lastStored[static_cast<size_t>(slot)] = GetPlayerInput(session.Verified(), slot);
  return run;
}

TEST(MatchRun, SixHundredScriptedTicksAreDeterministic) {
  const Played first = Play(0);
  ASSERT_EQ(first.error, "");
  // This run's error needs no check: a stopped run has no checksums, so the comparison with the
  // first run's 600 fails.
  const Played second = Play(0);
  const Played synced = Play(8);
  ASSERT_EQ(synced.error, "") << "the sync test re-simulates every verified tick";

  ASSERT_EQ(first.checksums.size(), 600u);
  EXPECT_EQ(first.checksums, second.checksums);
  EXPECT_EQ(first.checksums, synced.checksums);
  EXPECT_EQ(first.emotes, second.emotes);
  EXPECT_EQ(first.emotes, synced.emotes);
  // Commands go out at ticks 7, 14 and so on up to 595, 85 in all. The lower bound keeps the emote
  // comparisons from passing on empty lists.
  EXPECT_GT(first.emotes.size(), 20u);
  EXPECT_LT(first.emotes.size(), 85u);  // the commands for other players' characters showed nothing

  // The inputs reached the frame: the state changes tick by tick, and the
  // last tick's slots hold the last records sent.
  EXPECT_NE(first.checksums[300], first.checksums[301]);
  for (size_t slot = 0; slot < 8; ++slot) {
    const Input& sent = first.lastSent[slot];
    const Input& stored = first.lastStored[slot];
    EXPECT_EQ(stored.EncodedKickDirection, sent.EncodedKickDirection);
    EXPECT_EQ(stored.EncodedMoveDirection, sent.EncodedMoveDirection);
    EXPECT_EQ(stored.EncodedMoveStrength, sent.EncodedMoveStrength);
    EXPECT_EQ(stored.IsDown(InputButtons::Dash), sent.Dash.IsDown());
    EXPECT_EQ(stored.IsDown(InputButtons::Kick), sent.Kick.IsDown());
  }
}

}  // namespace
}  // namespace ts
