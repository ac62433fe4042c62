/*
 * Drives a SessionHost by hand and checks the notices it sends: tick timing, slots, inputs,
 * commands, checksum agreement, late joiners and the end of a session. The Harness owns the clock,
 * so no test waits in real time. Requests go in through Start or Send, and Pump then takes the
 * host's outgoing bytes, decodes them and files them by peer. The tests read those filed notices
 * and a few getters of the host. A test that calls the host directly has to call Pump itself
 * before it looks at what a peer got.
 */
#include "platform/relay/server/session_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/sim/bit_stream.h"

namespace relay::server {
namespace {

// Integer division cuts this to 16'666, a little under the true 16'666.67, so the margin check
// that builds on it allows 2 microseconds either way.
constexpr int64_t kTickUs = 1'000'000 / 60;

// A host on a manual clock, with what each peer was sent, decoded.
struct Harness {
  int64_t now = 5'000'000;
  SessionHost host;
  std::map<PeerId, std::vector<SessionNotice>> got;

  // The clock callback captures this, so a Harness has to stay where it was built: in a moved or
  // copied one the host would still read the old object's now.
  explicit Harness(SessionHostOptions options = {}) : host(options, [this] { return now; }) {}

  SessionStart StartOf(bool spectate = false, uint64_t digest = 7) {
    SessionStart s;
    s.settings = {1, 2, 3};
    s.contentDigest = digest;
    s.spectate = spectate;
    s.localPlayers = spectate ? 0 : 1;
    // The tests run into these limits: a seventh player, an input of one byte and a record of 17
    // bytes are each turned away.
    s.playerCount = 6;
    s.inputBytes = 2;
    s.recordBytes = 16;
    s.session.checksumInterval = 10;
    return s;
  }
  void Start(PeerId peer, bool spectate = false, uint64_t digest = 7) {
    host.Start(peer, "user" + std::to_string(peer), StartOf(spectate, digest));
    Pump();
  }
  void Pump() {
    for (SessionOutgoing& out : host.TakeOutgoing()) {
      auto notice = DecodeSessionNotice(out.bytes);
      ASSERT_TRUE(notice.has_value()) << "the host sent what does not decode";
      got[out.peer].push_back(std::move(*notice));
    }
  }
  // Runs the clock to the due time of `tick` and confirms it.
  void RunTo(int32_t tick) {
    while (host.ConfirmedTick() < tick) {
      // The clock never goes back: when a test has already moved it past the due time, now stays
      // as it is.
      now = std::max(now, host.NextDueUs());
      host.Tick();
      Pump();
    }
  }
  void Send(PeerId peer, SessionRequest request) {
    host.Handle(peer, request);
    Pump();
  }
  template <class T>
  std::vector<T> All(PeerId peer) const {
    std::vector<T> out;
    auto it = got.find(peer);
    if (it == got.end()) return out;
    for (const SessionNotice& n : it->second)
      if (const T* t = std::get_if<T>(&n)) out.push_back(*t);
    return out;
  }
  template <class T>
  std::optional<T> Last(PeerId peer) const {
    auto all = All<T>(peer);
    if (all.empty()) return std::nullopt;
    return all.back();
  }
  SessionTick TickOf(PeerId peer, int32_t tick) const {
    for (const SessionTick& t : All<SessionTick>(peer))
      if (t.tick == tick) return t;
    // ADD_FAILURE does not return, so a missing tick is recorded as a failure and the caller goes
    // on with a default one.
    ADD_FAILURE() << "peer " << peer << " never got tick " << tick;
    return {};
  }
};

std::vector<uint8_t> Command(int32_t id, int32_t field = 0) {
  sim::BitWriter w(64);
  w.WriteInt32(id);
  w.WriteInt32(field);
  return {w.bytes().begin(), w.bytes().end()};
}

TEST(SessionHost, ConfirmsTickTAtItsOwnTimeWithoutDrift) {
  Harness h;
  const int64_t t0 = h.now;
  h.Start(1);
  // Tick 1 falls due 16'666.67 microseconds after the start: 16'666 * 60 / 1'000'000 gives 0,
  // while 16'667 gives 1.
  h.now = t0 + 16'666;
  h.host.Tick();
  EXPECT_EQ(h.host.ConfirmedTick(), 0);
  h.now = t0 + 16'667;
  h.host.Tick();
  EXPECT_EQ(h.host.ConfirmedTick(), 1);
  // Serviced at uneven moments, the count stays T = elapsed * rate.
  for (int64_t step : {3'000, 17'000, 900'000, 1, 41'333}) {
    h.now += step;
    h.host.Tick();
    // After the third step 936'667 microseconds have passed, which makes tick 56, reached from
    // tick 2 by a single Tick call. Adding up rounded tick lengths would drift away from this
    // formula.
    EXPECT_EQ(h.host.ConfirmedTick(), (h.now - t0) * 60 / 1'000'000);
  }
  h.now = t0 + 60'000'000;
  h.host.Tick();
  EXPECT_EQ(h.host.ConfirmedTick(), 3600);
}

TEST(SessionHost, SlotsGoLowestFreeFirstAndStayHeldForTheirId) {
  Harness h(SessionHostOptions{60, 600, 30'000});
  for (PeerId p = 1; p <= 6; ++p) {
    h.Start(p);
    ASSERT_EQ(h.Last<SessionJoined>(p)->slot, static_cast<int32_t>(p - 1));
  }
  // A spectator takes no slot, so it can join beside six players, and the ticks below are read
  // through it while players come and go.
  h.Start(7, /*spectate=*/true);
  EXPECT_EQ(h.Last<SessionJoined>(7)->slot, -1);
  h.Start(8);
  ASSERT_TRUE(h.Last<SessionEnded>(8).has_value());
  EXPECT_EQ(h.Last<SessionEnded>(8)->reason, "Session full");
  EXPECT_EQ(h.Last<SessionSlots>(7)->users,
            (std::vector<std::string>{"user1", "user2", "user3", "user4", "user5", "user6"}));

  // Slot 2's client drops: it is disconnected at the next tick and its slot
  // is held; the same id on a new link gets it back.
  h.RunTo(3);
  EXPECT_EQ(h.TickOf(7, 3).connected, 0b111111);
  h.host.Lost(3);
  h.RunTo(4);
  // Bit 2 is the one cleared, for slot 2, which user3 holds.
  EXPECT_EQ(h.TickOf(7, 4).connected, 0b111011);
  h.Start(8);
  // Peer 8 was already refused once, so the count is checked: the last notice alone could be the
  // old one.
  EXPECT_EQ(h.All<SessionEnded>(8).size(), 2u) << "a held slot is not free";
  // Goes to the host directly because the helper would name this peer user30; the slot is found by
  // user id, not by peer.
  h.host.Start(30, "user3", h.StartOf());
  h.Pump();
  EXPECT_EQ(h.Last<SessionJoined>(30)->slot, 2);
  h.RunTo(5);
  EXPECT_EQ(h.TickOf(7, 5).connected, 0b111111);

  // Past the player time-to-live a dropped slot is free again.
  h.host.Lost(30);
  // One microsecond more than the 30'000 milliseconds given in the options.
  h.now += 30'000'001;
  h.host.Tick();
  h.Pump();
  h.host.Start(9, "user9", h.StartOf());
  h.Pump();
  EXPECT_EQ(h.Last<SessionJoined>(9)->slot, 2);

  // Content of another digest never joins.
  h.Start(10, false, 99);
  // All six slots are taken again here, so this reason also shows that the digest is judged before
  // a free slot is looked for.
  EXPECT_EQ(h.Last<SessionEnded>(10)->reason, "Error: content differs");
  EXPECT_EQ(h.Last<SessionJoined>(10), std::nullopt);
}

TEST(SessionHost, EachTickHoldsTheInputReceivedElseTheLastOneAndTellsTheMargin) {
  Harness h;
  h.Start(1);
  h.Start(2);
  const int64_t t0 = h.now;
  // Slot 0 sends ticks 1 and 2 early (3 ms before tick 1 is due); slot 1 nothing.
  h.now = t0 + kTickUs - 3'000;
  // The packet names its first tick and the entries follow one by one, so {1, 1} is for tick 1 and
  // {2, 2} for tick 2.
  h.Send(1, SessionInput{1, {{1, 1}, {2, 2}}});
  h.RunTo(3);
  // There is one entry for each of the six slots; a slot that has never sent an input has an empty
  // one, as there is nothing to repeat.
  EXPECT_EQ(h.TickOf(1, 1).inputs, (std::vector<std::vector<uint8_t>>{{1, 1}, {}, {}, {}, {}, {}}));
  EXPECT_EQ(h.TickOf(1, 2).inputs[0], (std::vector<uint8_t>{2, 2}));
  EXPECT_EQ(h.TickOf(1, 3).inputs[0], (std::vector<uint8_t>{2, 2})) << "a missing input repeats the last";
  EXPECT_NEAR(h.TickOf(1, 1).marginUs, 3'000, 2);
  EXPECT_LT(h.TickOf(1, 3).marginUs, 0) << "no input for tick 3: late";
  // Tick 3's input arriving after its tick says how late it was.
  h.now += 5'000;
  // The entry for tick 3 comes too late to change that tick, but tick 4 is not due yet and still
  // takes {4, 4}.
  h.Send(1, SessionInput{3, {{3, 3}, {4, 4}}});
  h.RunTo(4);
  EXPECT_EQ(h.TickOf(1, 4).inputs[0], (std::vector<uint8_t>{4, 4}));
  // An input of the wrong size is not taken.
  h.Send(2, SessionInput{5, {{9}}});
  h.RunTo(5);
  // Slot 1 has sent nothing valid so far, so its entry stays empty.
  EXPECT_EQ(h.TickOf(1, 5).inputs[1], std::vector<uint8_t>{});
}

TEST(SessionHost, CommandsAreStampedWithTheSenderOnePerTickAndCheckedForRights) {
  Harness h;
  h.Start(1);  // slot 0, the master
  h.Start(2);  // slot 1
  h.Start(3, /*spectate=*/true);
  h.host.SetMaster("user1");
  struct Case {
    const char* name;
    PeerId from;
    std::vector<uint8_t> bytes;
    int32_t expectTick;  // 0: dropped
    // Not checked for a dropped command, which has no place to compare.
    int32_t expectSlot;
  };
  // All sent for tick 2, in this order.
  const std::vector<Case> cases = {
      {"stamped with the sender even when it names another slot", 2, Command(9, 0), 2, 1},
      {"a second one in the tick moves to the next", 2, Command(3, 5), 3, 1},
      {"the debug command is dropped", 1, Command(1), 0, 0},
      {"the compound command is dropped", 1, Command(2), 0, 0},
      {"a master-only command from a non-master is dropped", 2, Command(10, 1), 0, 1},
      {"a master-only command from the master is applied", 1, Command(11, 1), 2, 0},
      {"a spectator's is dropped", 3, Command(3), 0, -1},
  };
  // The order matters: slot 1's second command moves on because its first already holds tick 2,
  // while slot 0's command still fits in tick 2, since the limit is per slot.
  for (const Case& c : cases) h.Send(c.from, SessionCommand{2, c.bytes});
  h.RunTo(5);
  std::vector<SessionCommandPart> confirmed;
  std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> at;  // (tick, slot)
  for (int32_t t = 1; t <= 5; ++t)
    for (const SessionCommandPart& p : h.TickOf(3, t).commands) {
      EXPECT_FALSE(at.count({t, p.slot})) << "two commands of one slot in tick " << t;
      at[{t, p.slot}] = p.bytes;
    }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool found = false;
    // Commands are recognised by their bytes alone, so no two cases may share them; Command(3, 5)
    // and Command(3) differ just in the field.
    for (const auto& [where, bytes] : at)
      if (bytes == c.bytes) {
        found = true;
        EXPECT_EQ(where, (std::pair{c.expectTick, c.expectSlot}));
      }
    // Ticks start at 1, which leaves 0 free to mean dropped.
    EXPECT_EQ(found, c.expectTick != 0);
  }
  // A command for a tick already confirmed goes into the next one.
  h.Send(1, SessionCommand{2, Command(4)});
  h.RunTo(6);
  ASSERT_EQ(h.TickOf(3, 6).commands.size(), 1u);
  EXPECT_EQ(h.TickOf(3, 6).commands[0].bytes, Command(4));
  // Records: passed on unread with the sender's slot; one over the frame's size is dropped.
  h.Send(2, SessionRecord{7, {5, 5, 5}});
  h.Send(1, SessionRecord{7, std::vector<uint8_t>(17, 1)});
  h.RunTo(7);
  EXPECT_EQ(h.TickOf(3, 7).records, (std::vector<SessionCommandPart>{{1, {5, 5, 5}}}));
}

TEST(SessionHost, TheMajorityChecksumIsRightAndTheOthersGetAnAgreeingFrame) {
  struct Case {
    const char* name;
    std::vector<uint64_t> sums;   // of peers 1, 2, 3
    std::vector<PeerId> told;     // who gets the checksum error
    // 0 when no single source is expected: nobody is told, or each gets the other's frame.
    PeerId source;                // whose frame they get
  };
  const std::vector<Case> cases = {
      {"all agree", {5, 5, 5}, {}, 0},
      {"one differs", {5, 9, 5}, {2}, 1},
      {"the lowest slot differs", {9, 5, 5}, {1}, 2},
      {"two of two differ", {5, 9}, {1, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    for (PeerId p = 1; p <= c.sums.size(); ++p) h.Start(p);
    h.RunTo(10);
    for (PeerId p = 1; p <= c.sums.size(); ++p) h.Send(p, SessionChecksum{10, c.sums[p - 1]});
    std::set<PeerId> asked;
    for (PeerId p = 1; p <= c.sums.size(); ++p)
      if (auto r = h.Last<SessionFrameRequest>(p)) {
        EXPECT_EQ(r->tick, 10);
        asked.insert(p);
        // The first byte is the sender's number, which lets the checks below see whose frame was
        // passed on.
        h.Send(p, SessionFrame{10, {static_cast<uint8_t>(p), 42}});
      }
    for (PeerId p = 1; p <= c.sums.size(); ++p) {
      const bool told = std::find(c.told.begin(), c.told.end(), p) != c.told.end();
      auto error = h.Last<SessionChecksumError>(p);
      ASSERT_EQ(error.has_value(), told) << "peer " << p;
      if (!told) continue;
      EXPECT_EQ(error->tick, 10);
      EXPECT_EQ(error->ownChecksum, c.sums[p - 1]);
      EXPECT_NE(error->agreedChecksum, c.sums[p - 1]);
      ASSERT_EQ(error->agreedFrame.size(), 2u);
      if (c.source != 0) {
        EXPECT_EQ(error->agreedFrame[0], c.source);
      }
      // With the sums 5 and 9 there is no majority, so peer 1 has to get peer 2's frame and peer 2
      // that of peer 1.
      EXPECT_NE(error->agreedFrame[0], p) << "its own frame is no comparison";
    }
    // While the sums agree, no client is asked for a frame.
    if (c.told.empty()) {
      EXPECT_TRUE(asked.empty());
    }
  }
}

TEST(SessionHost, ALateJoinerReplaysWhileTheRingReachesTickOneElseGetsASnapshot) {
  // With a ring of 30 ticks, tick 1 is still held at tick 20, but at tick 45 the oldest one held
  // is about tick 16.
  Harness h(SessionHostOptions{60, 30, 0});
  h.Start(1);
  h.Start(2);
  h.RunTo(20);
  h.Start(3);
  auto joined = h.Last<SessionJoined>(3);
  ASSERT_TRUE(joined.has_value());
  EXPECT_FALSE(joined->snapshot);
  EXPECT_EQ(h.All<SessionTick>(3).size(), 20u) << "ticks 1 to 20 replayed";
  EXPECT_EQ(h.All<SessionTick>(3).front().tick, 1);

  // Ticks 10, 20, 30, 40 are agreed by peers 1 and 2 (peer 3 differs at 40).
  for (int32_t t : {10, 20, 30, 40}) {
    // Ticks 10 and 20 are confirmed already, so RunTo returns at once for them and just the
    // checksums go out.
    h.RunTo(t);
    h.Send(1, SessionChecksum{t, 100u + t});
    h.Send(2, SessionChecksum{t, 100u + t});
    h.Send(3, SessionChecksum{t, t == 40 ? 1u : 100u + t});
  }
  h.Send(1, SessionFrame{40, {4, 0}});  // the frame peer 3's report needs
  h.RunTo(45);
  h.Start(4);
  joined = h.Last<SessionJoined>(4);
  ASSERT_TRUE(joined->snapshot) << "the ring no longer reaches tick 1";
  EXPECT_TRUE(h.All<SessionTick>(4).empty()) << "no tick before the snapshot";
  auto request = h.Last<SessionFrameRequest>(1);
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->tick, 40) << "the latest agreed tick, from the lowest agreeing slot";
  h.RunTo(47);
  // These bytes differ from the {4, 0} sent earlier for the same tick, so the check below tells
  // which answer the joiner was given.
  h.Send(1, SessionFrame{40, {7, 7, 7}});
  auto snapshot = h.Last<SessionSnapshot>(4);
  ASSERT_TRUE(snapshot.has_value());
  EXPECT_EQ(snapshot->tick, 40);
  EXPECT_EQ(snapshot->checksum, 140u);
  EXPECT_EQ(snapshot->bytes, (std::vector<uint8_t>{7, 7, 7}));
  const auto ticks = h.All<SessionTick>(4);
  // Ticks 41 to 47 make seven: the joiner goes on right after the snapshot's tick and also gets
  // the ticks confirmed while it waited.
  ASSERT_EQ(ticks.size(), 7u);
  EXPECT_EQ(ticks.front().tick, 41);
  EXPECT_EQ(ticks.back().tick, 47);

  // When no agreeing client answers, the joiner is told the snapshot timed out.
  h.Start(5);
  h.now += 9'000'000;
  h.host.Tick();
  h.Pump();
  EXPECT_FALSE(h.Last<SessionEnded>(5).has_value()) << "asking the next agreeing client meanwhile";
  // Together with the 9'000'000 above this is just over ten seconds since peer 5 joined, with no
  // frame request answered in that time.
  h.now += 1'000'001;
  h.host.Tick();
  h.Pump();
  ASSERT_TRUE(h.Last<SessionEnded>(5).has_value());
  EXPECT_EQ(h.Last<SessionEnded>(5)->reason, "Error: snapshot timed out");
}

TEST(SessionHost, EndsWhenNoClientRunsIt) {
  Harness h;
  // A new host has no clients either, yet it does not count as ended before one has started.
  EXPECT_FALSE(h.host.Ended());
  h.Start(1);
  h.Start(2, true);
  h.Send(1, SessionLeave{});
  // Peer 2 only watches, but a spectator is enough to keep the session going.
  EXPECT_FALSE(h.host.Ended());
  h.host.Lost(2);
  // The end shows at once, without a Tick after the loss.
  EXPECT_TRUE(h.host.Ended());
}

}  // namespace
}  // namespace relay::server
