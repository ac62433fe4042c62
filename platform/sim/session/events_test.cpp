// Events: raise order, listeners by class, and what a predicting device
// delivers, confirms and cancels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/events.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/sim/session/toy_game.h"

namespace sim {
namespace {

struct EventPing : Event<EventPing, 10, kUnsyncedEvent> {
  int32_t value;
  int32_t Hash() const { return 53 * 31 + value; }
};
struct EventChime : Event<EventChime, 11, kSyncedEvent> {};
struct EventFamily : Event<EventFamily, 20, kEventAbstract> {
  int32_t member;
};
struct EventChild : Event<EventChild, 21, kSyncedEvent, EventFamily> {};
struct EventReady : Event<EventReady, 22, kSyncedEvent> {};

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}
int& Violations() {
  static int n = 0;
  return n;
}

// Announces what slot 1 does: a moving stick raises a ping keyed by the
// stick's y and two identical chimes.
class Announcer : public System {
 public:
  Announcer() : System("announcer") {}
  void Init(Frame& f) override { RaiseEvent<EventReady>(f); }
  void Update(Frame& f) override {
    const toy::FrameInput& in = f.PlayerInput<toy::FrameInput>(1);
    if (in.moveX < 1) return;
    if (auto* e = RaiseEvent<EventPing>(f)) e->value = in.moveY;
    for (int i = 0; i < 2; ++i)
      if ((RaiseEvent<EventChime>(f) == nullptr) == IsVerified(f)) ++Violations();
  }
};

void ListenForTheLog(Session& s) {
  s.Events().Listen<EventPing>([](const EventPing& e) {
    Log().push_back("ping " + std::to_string(e.tick) + (e.verified ? " verified" : " predicted"));
  });
  s.Events().Listen<EventChime>([](const EventChime& e) {
    EXPECT_TRUE(e.verified);
    Log().push_back("chime " + std::to_string(e.tick));
  });
  s.Events().Listen<EventReady>([](const EventReady& e) { Log().push_back("ready " + std::to_string(e.tick)); });
  s.Events().ListenOutcome<EventPing>([](const EventKey& k, EventOutcome o) {
    Log().push_back((o == EventOutcome::Confirmed ? "confirm " : "cancel ") + std::to_string(k.tick));
  });
}

SessionSetup AnnouncerSetup() {
  SessionSetup setup = toy::Setup();
  setup.systems.clear();
  setup.systems.push_back(std::make_unique<Announcer>());
  return setup;
}

PlayerPacket Remote(int32_t tick, int8_t x, int8_t y) {
  toy::WireInput in;
  in.moveX = x;
  in.moveY = y;
  return toy::Packet(tick, 1, in);
}

std::vector<std::string> Take() {
  std::vector<std::string> out;
  out.swap(Log());
  return out;
}

using Lines = std::vector<std::string>;

TEST(Events, PredictedThenVerifiedDeliversOnceConfirmsAndCancels) {
  Log().clear();
  Violations() = 0;
  PredictionOptions o;
  o.localSlots = 0b01;
  o.remoteSlots = 0b10;
  PredictiveSession s(AnnouncerSetup(), o);
  ListenForTheLog(s);

  s.Receive(Remote(1, 1, 5));
  ASSERT_TRUE(s.Tick());
  // Init's events first, as verified, then tick 1, verified from the start:
  // both identical chimes are delivered.
  EXPECT_EQ(Take(), (Lines{"ready 0", "ping 1 verified", "chime 1", "chime 1"}));

  // Ticks 2 to 4 repeat slot 1's last input: the pings come at once, the
  // synced chimes are not raised at all.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.Tick());
  EXPECT_EQ(Take(), (Lines{"ping 2 predicted", "ping 3 predicted", "ping 4 predicted"}));

  // Tick 2 differs from its prediction but raises the same ping: confirmed in
  // its place. Ticks 3 and 4 are re-simulated and raise their pings again,
  // which are not delivered twice.
  s.Receive(Remote(2, 2, 5));
  ASSERT_TRUE(s.Tick());
  EXPECT_EQ(Take(), (Lines{"confirm 2", "chime 2", "chime 2", "ping 5 predicted"}));
  EXPECT_EQ(s.Rollbacks(), 1);
  EXPECT_EQ(s.ResimulatedTicks(), 2);

  // Tick 3's stick was still: its ping is withdrawn, and ticks 4 to 6 now
  // repeat a still stick.
  s.Receive(Remote(3, 0, 0));
  ASSERT_TRUE(s.Tick());
  EXPECT_EQ(Take(), (Lines{"cancel 3"}));
  // Tick 4's ping survived a re-simulation that did not raise it and is
  // confirmed by the verified run; tick 5's is raised again by the next
  // re-simulation (not delivered again), tick 6's for the first time.
  s.Receive(Remote(4, 1, 5));
  ASSERT_TRUE(s.Tick());
  EXPECT_EQ(Take(), (Lines{"confirm 4", "chime 4", "chime 4", "ping 6 predicted", "ping 7 predicted"}));
  EXPECT_EQ(Violations(), 0);
}

// Raises one event of each kind in a fixed order, and the same ping twice.
class Sequencer : public System {
 public:
  Sequencer() : System("sequencer") {}
  void Update(Frame& f) override {
    RaiseEvent<EventPing>(f)->value = 1;
    RaiseEvent<EventChild>(f)->member = 7;
    RaiseEvent<EventChime>(f);
    RaiseEvent<EventPing>(f)->value = 1;
  }
};

TEST(Events, DeliveredInRaiseOrderToTheBaseThenEachAncestorThenTheClass) {
  Log().clear();
  SessionSetup setup = toy::Setup();
  setup.systems.clear();
  setup.systems.push_back(std::make_unique<Sequencer>());
  LocalSession s(std::move(setup));
  s.Events().Listen<EventChild>([](const EventChild& e) { Log().push_back("child " + std::to_string(e.member)); });
  s.Events().Listen<EventBase>([](const EventBase& e) {
    Log().push_back("base " + std::to_string(e.id) + " tick " + std::to_string(e.tick));
  });
  s.Events().Listen<EventFamily>([](const EventFamily& e) { Log().push_back("family " + std::to_string(e.member)); });
  s.Events().Listen<EventPing>([&s](const EventPing& e) {
    EXPECT_EQ(e.session, &s);
    EXPECT_EQ(e.frame, &s.Verified());  // the frame it was raised on, current while it is delivered
    Log().push_back("ping");
  });
  ASSERT_TRUE(s.Tick());
  // Two identical non-synced raises in one simulation are two events.
  EXPECT_EQ(Take(), (Lines{"base 10 tick 1", "ping", "base 21 tick 1", "family 7", "child 7", "base 11 tick 1",
                           "base 10 tick 1", "ping"}));
}

TEST(EventDispatcher, ListenersAddedOrRemovedDuringACallTakeEffectFromTheNextEvent) {
  EventDispatcher d;
  std::vector<std::string> log;
  EventDispatcher::ListenerId second = 0;
  d.Listen<EventPing>([&](const EventPing& e) {
    log.push_back("first " + std::to_string(e.value));
    if (e.value == 1) {
      d.Remove(second);
      d.Listen<EventPing>([&](const EventPing& p) { log.push_back("late " + std::to_string(p.value)); });
    }
  });
  second = d.Listen<EventPing>([&](const EventPing& e) { log.push_back("second " + std::to_string(e.value)); });
  EventPing ping{};
  for (int32_t v : {1, 2}) {
    ping.value = v;
    d.Deliver(ping, EventInfoOf<EventPing>());
  }
  EXPECT_EQ(log, (Lines{"first 1", "first 2", "late 2"}));
}

TEST(EventClasses, ChainsRunFromTheRootAndKeysFoldTheFields) {
  const EventClassInfo& child = EventInfoOf<EventChild>();
  ASSERT_EQ(child.chainLength, 2);
  EXPECT_EQ(child.chain[0], 20);
  EXPECT_EQ(child.chain[1], 21);
  EXPECT_EQ(child.hash, nullptr);  // synced: never keyed
  EventPing ping{};
  ping.tick = 9;
  ping.value = 4;
  EXPECT_EQ(KeyOf(ping), (EventKey{9, 10, 53 * 31 + 4}));
}

}  // namespace
}  // namespace sim
