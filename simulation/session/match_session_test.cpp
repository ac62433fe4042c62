/*
 * Checks what MakeSessionSetup derives from a match's settings, then runs a session to see its
 * record check at work: a good player record is stored, a truncated one is refused, and the slot
 * still yields the good one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/session/local_session.h"
#include "simulation/session/match_test_fixture.h"
#include "simulation/wire/runtime_player.h"

namespace ts {
namespace {

TEST(MatchSession, PlayerCountFollowsThePrivateFlag) {
  test::TestMatch open(false);
  test::TestMatch closed(true);
  EXPECT_EQ(MakeSessionSetup(open.setup).playerCount, 6);
  EXPECT_EQ(MakeSessionSetup(closed.setup).playerCount, 8);
  EXPECT_EQ(MakeSessionSetup(closed.setup).seed, 1234u);
}

// A player record that does not decode is refused with a warning and the
// slot keeps the record it had.
TEST(MatchSession, PlayerRecordsAreCheckedOnArrival) {
  // Declared before the session, like the warnings its callback fills, so that both outlive it.
  test::TestMatch match;
  sim::SessionSetup setup = MakeSessionSetup(match.setup);
  std::vector<std::string> warnings;
  setup.onWarning = [&](std::string_view w) { warnings.emplace_back(w); };
  sim::LocalSession session(std::move(setup));

  RuntimePlayer player;
  player.username = "Ana";
  player.preferredTeam = 1;
  const auto good = RuntimePlayer::ToByteArray(player, 256);
  ASSERT_TRUE(good.ok());
  ASSERT_TRUE(session.SetPlayerRecord(2, good.value));
  ASSERT_TRUE(session.Tick());

  std::vector<uint8_t> bad = good.value;
  bad.pop_back();
  EXPECT_FALSE(session.SetPlayerRecord(2, bad));
  // One more tick, so that a wrongly accepted record would reach the frame before the slot is read
  // back.
  ASSERT_TRUE(session.Tick());
  // Exactly one: the good record must not have warned. The assertion also guards the index below.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("RuntimePlayer: unreadable"), std::string::npos) << warnings[0];

  const auto stored = session.Verified().PlayerRecord(2);
  const auto back = RuntimePlayer::FromByteArray(stored);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.value, player);
}

}  // namespace
}  // namespace ts
