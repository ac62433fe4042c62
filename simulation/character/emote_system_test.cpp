/*
 * Drives a whole local session with emote commands and compares two records of the outcome: the
 * events a session listener receives and the signals the fixture's roster collects. One table of
 * commands runs through a single match, a tick per case, with both records cleared in between. A
 * second test needs no session and pins the event's id, flags and hash.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/session/local_session.h"
#include "simulation/wire/commands.h"
#include "simulation/session/match_test_fixture.h"

namespace ts {
namespace {

// The defaulted equality lets EXPECT_EQ compare whole vectors, so a wrong order fails as well as a
// wrong value.
struct Shown {
  sim::EntityRef entity;
  int32_t emoteIndex;
  int32_t team;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// gtest finds this operator through the argument's namespace and uses it to print the entries when
// two vectors differ.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << "{" << s.entity.index << ":" << s.entity.version << " emote " << s.emoteIndex << " team " << s.team
            << "}";
}

TEST(EmoteSystem, OnlyAPlayersOwnCharacterEmotes) {
  test::RosterMatch bench;
  test::RosterSystem* roster = bench.roster;
  sim::LocalSession& session = bench.Session();
  std::vector<Shown> events;
  session.Events().Listen<EventShowEmote>(
      [&](const EventShowEmote& e) { events.push_back({e.entity, e.emoteIndex, e.team}); });
  ASSERT_TRUE(session.Tick()) << sim::Describe(session.Error());
  const std::vector<sim::EntityRef>& c = roster->characters;

  struct Send {
    int32_t slot;
    CommandShowEmote command;
  };
  struct Case {
    const char* name;
    std::vector<Send> sends;
    std::vector<Shown> shown;  // events, and the signals, in this order
  };
  // The last case sends for slot 5 before slot 3 yet expects c[3] first, because the system walks
  // slots, not the order of sending. The index -9 is expected back unchanged.
  const std::vector<Case> cases = {
      {"own character", {{0, {5, c[0]}}}, {{c[0], 5, 0}}},
      {"own character on the blue team", {{4, {47, c[4]}}}, {{c[4], 47, 1}}},
      {"another player's character", {{1, {3, c[2]}}}, {}},
      {"stale reference", {{4, {3, roster->stale}}}, {}},
      {"no entity", {{2, {3, sim::EntityRef::None()}}}, {}},
      {"negative index", {{2, {3, {-3, 1}}}}, {}},
      {"index past the entities", {{2, {3, {100000, 1}}}}, {}},
      {"linked entity that is no character", {{7, {3, roster->notCharacter}}}, {}},
      {"character without a team", {{6, {-9, c[6]}}}, {{c[6], -9, -1}}},
      {"two emotes in one tick, in slot order", {{5, {9, c[5]}}, {3, {8, c[3]}}}, {{c[3], 8, 1}, {c[5], 9, 1}}},
  };
  for (const Case& k : cases) {
    events.clear();
    roster->heard.clear();
    for (const Send& s : k.sends) ASSERT_TRUE(session.SendCommand(s.slot, s.command).ok()) << k.name;
    ASSERT_TRUE(session.Tick()) << sim::Describe(session.Error());
    EXPECT_EQ(events, k.shown) << k.name;
    // Must be an ASSERT: the loop below indexes heard by the size of shown.
    ASSERT_EQ(roster->heard.size(), k.shown.size()) << k.name;
    for (size_t i = 0; i < k.shown.size(); ++i) {
      EXPECT_EQ(roster->heard[i].entity, k.shown[i].entity) << k.name;
      EXPECT_EQ(roster->heard[i].emoteIndex, k.shown[i].emoteIndex) << k.name;
      // The event of each emote is raised before its signal.
      EXPECT_EQ(roster->heard[i].emoteEventsBefore, static_cast<int32_t>(i) + 1) << k.name;
    }
  }
}

// The hash keys a raise across re-simulations of its tick by its fields.
TEST(EmoteSystem, EventKeys) {
  EventShowEmote a;
  a.entity = {3, 1};
  a.emoteIndex = 7;
  a.team = 1;
  // 79 is the 22nd prime (id 10 + 12); then the fields by 31.
  const int32_t expected = static_cast<int32_t>(
      ((79u * 31u + (3u * 59209u + 1u)) * 31u + 7u) * 31u + 1u);
  // Step by step: 79 * 31 + 177628 = 180077, then * 31 + 7 = 5582394, then * 31 + 1 = 173054215,
  // which fits int32_t without wrapping.
  EXPECT_EQ(a.Hash(), expected);
  EventShowEmote b = a;
  b.team = -1;
  EXPECT_NE(a.Hash(), b.Hash());
  EXPECT_EQ(EventShowEmote::ID, 10);
  EXPECT_EQ(EventShowEmote::kFlags, 6);
  // NthPrime counts from one: 2 is the first prime and 37 the twelfth.
  EXPECT_EQ(NthPrime(12), 37u);
  EXPECT_EQ(NthPrime(96), 503u);
}

}  // namespace
}  // namespace ts
