// Signal dispatch and the system list: order, nesting, the enabled check at
// call time, argument copies, and the engine's own signals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/engine_signals.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/session/toy_game.h"
#include "platform/sim/signals.h"

namespace sim {
namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

struct Note {
  int32_t value;
};

struct ISignalPing : Signal<ISignalPing> {
  virtual void Ping(Frame& f, Note note, toy::Score& score) = 0;
};
struct ISignalPong : Signal<ISignalPong> {
  virtual void Pong(Frame& f, int32_t depth) = 0;
};
// Implemented by nobody.
struct ISignalNobody : Signal<ISignalNobody> {
  virtual void Nobody(Frame& f) = 0;
};

// Logs what it hears; the first ping also bounces a pong.
class Echo : public System, public ISignalPing, public ISignalPong {
 public:
  explicit Echo(std::string_view name, bool startsEnabled = true) : System(name, startsEnabled) {}
  void Ping(Frame&, Note note, toy::Score& score) override {
    Log().push_back(std::string(Name()) + " ping " + std::to_string(note.value) + " " + std::to_string(score.kicks));
    note.value = 99;  // the caller's value and the next handler's copy stay as they were
    ++score.kicks;    // the component in the frame: the next handler sees it
  }
  void Pong(Frame&, int32_t depth) override {
    Log().push_back(std::string(Name()) + " pong " + std::to_string(depth));
  }
  void Update(Frame& f) override { Log().push_back(std::string(Name()) + " update " + std::to_string(f.Tick())); }
};

// A derived system keeps the handlers of its base.
class LoudEcho : public Echo {
 public:
  LoudEcho() : Echo("loud") {}
};

// Its ping bounces a pong, whose handler bounces once more; it disables the
// system named `victim` during its ping.
class Bouncer : public Echo {
 public:
  explicit Bouncer(std::string_view victim) : Echo("bouncer"), victim_(victim) {}
  void Ping(Frame& f, Note note, toy::Score& score) override {
    Echo::Ping(f, note, score);
    Raise(f, &ISignalPong::Pong, 1);
    for (int i = 0; i < SystemsOf(f).Count(); ++i)
      if (SystemsOf(f).At(i).Name() == victim_) SetSystemEnabled(f, SystemsOf(f).At(i), false);
  }
  void Pong(Frame& f, int32_t depth) override {
    Echo::Pong(f, depth);
    if (depth == 1) Raise(f, &ISignalPong::Pong, 2);
  }

 private:
  std::string_view victim_;
};

// Raises one ping at tick 1, with a Score component of a new entity.
class Trigger : public System {
 public:
  Trigger() : System("trigger") {}
  void Update(Frame& f) override {
    if (f.Tick() != 1) return;
    const EntityRef e = f.Create();
    toy::Score& score = *f.Add<toy::Score>(e);
    Note note{1};
    Raise(f, &ISignalPing::Ping, note, score);
    Raise(f, &ISignalNobody::Nobody);
    Log().push_back("after " + std::to_string(note.value) + " " + std::to_string(score.kicks));
  }
};

LocalSession MakeSession(std::vector<std::unique_ptr<System>> systems, SessionSetup setup = toy::Setup()) {
  Log().clear();
  setup.systems = std::move(systems);
  return LocalSession(std::move(setup));
}

template <class... Ts>
std::vector<std::unique_ptr<System>> List(std::unique_ptr<Ts>... s) {
  std::vector<std::unique_ptr<System>> v;
  (v.push_back(std::move(s)), ...);
  return v;
}

TEST(Signals, DispatchInListOrderDepthFirstWithTheEnabledCheckAtCallTime) {
  LocalSession s = MakeSession(List(std::make_unique<Trigger>(), std::make_unique<Echo>("first"),
                                    std::make_unique<Bouncer>("third"), std::make_unique<Echo>("third"),
                                    std::make_unique<LoudEcho>()));
  ASSERT_TRUE(s.Tick());
  const std::vector<std::string> want = {
      "first ping 1 0",
      "bouncer ping 1 1",
      // The bouncer's pong, and the pong inside it, run to completion before the ping goes on.
      "first pong 1", "bouncer pong 1", "first pong 2", "bouncer pong 2", "third pong 2", "loud pong 2",
      "third pong 1", "loud pong 1",
      // "third" was disabled by the bouncer's ping after its pongs: the ping skips it.
      "loud ping 1 2",
      "after 1 3",
      // The trigger raised inside its own update, the first in the list.
      "first update 1", "bouncer update 1", "loud update 1",
  };
  EXPECT_EQ(Log(), want);
}

// A disabled system neither updates nor hears signals, and what it missed is
// not replayed when it is enabled again.
class Switcher : public System, public ISignalPong {
 public:
  Switcher() : System("switcher") {}
  void Update(Frame& f) override {
    const System& late = *FindSystem<Echo>(f);
    if (f.Tick() == 3) SetSystemEnabled(f, late, true);
    if (f.Tick() == 5) SetSystemEnabled(f, late, false);
    Raise(f, &ISignalPong::Pong, f.Tick());
  }
  void Pong(Frame&, int32_t) override {}
};

TEST(Signals, ADisabledSystemNeitherUpdatesNorHearsAndMissesWhatWasRaisedMeanwhile) {
  LocalSession s = MakeSession(List(std::make_unique<Switcher>(), std::make_unique<Echo>("late", false)));
  EXPECT_FALSE(IsSystemEnabled(s.Verified(), s.Systems().At(1)));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(s.Tick());
  const std::vector<std::string> want = {"late pong 3", "late update 3", "late pong 4", "late update 4"};
  EXPECT_EQ(Log(), want);
  EXPECT_FALSE(IsSystemEnabled(s.Verified(), s.Systems().At(1)));
}

TEST(SystemList, FindsSystemsByTypeAndRefusesTooMany) {
  auto echo = std::make_unique<Echo>("one");
  Echo* raw = echo.get();
  SystemList list(List(std::move(echo)));
  EXPECT_EQ(raw->Index(), 0);
  EXPECT_EQ(list.Find<Echo>(), raw);
  EXPECT_EQ(list.Find<Switcher>(), nullptr);

  std::vector<std::unique_ptr<System>> many;
  for (int i = 0; i <= kMaxSystems; ++i) many.push_back(std::make_unique<Echo>("many"));
  EXPECT_THROW(SystemList{std::move(many)}, SimError);
}

// Component notices reach the systems handling that component type, in list
// order, when it is added, removed, and when its entity is destroyed.
class ScoreWatcher : public System,
                     public ISignalOnComponentAdded<toy::Score>,
                     public ISignalOnComponentRemoved<toy::Score>,
                     public ISignalOnComponentRemoved<toy::Body> {
 public:
  explicit ScoreWatcher(std::string_view name) : System(name) {}
  void OnAdded(Frame& f, EntityRef e, toy::Score& s) override {
    Log().push_back(std::string(Name()) + " +score " + std::to_string(e.index) + " kicks " +
                    std::to_string(s.kicks) + " tick " + std::to_string(f.Tick()));
  }
  void OnRemoved(Frame& f, EntityRef e, toy::Score& s) override {
    Log().push_back(std::string(Name()) + " -score " + std::to_string(e.index) + " kicks " +
                    std::to_string(s.kicks) + " has " + std::to_string(f.Has<toy::Score>(e)));
  }
  void OnRemoved(Frame&, EntityRef e, toy::Body&) override {
    Log().push_back(std::string(Name()) + " -body " + std::to_string(e.index));
  }
};

class Builder : public System {
 public:
  Builder() : System("builder") {}
  void Update(Frame& f) override {
    if (f.Tick() == 1) {
      const EntityRef a = f.Create();
      f.Add<toy::Score>(a, {0, 7});
      f.Add<toy::Body>(a);
      const EntityRef b = f.Create();
      f.Add<toy::Score>(b);
      f.Remove<toy::Score>(b);
    }
    if (f.Tick() == 2) {
      f.Destroy(f.EntityAt(0));
      Log().push_back("destroy marked");
    }
  }
};

TEST(Signals, ComponentNoticesFollowTheTypeAndTheListIncludingDestruction) {
  LocalSession s = MakeSession(
      List(std::make_unique<Builder>(), std::make_unique<ScoreWatcher>("w1"), std::make_unique<ScoreWatcher>("w2")));
  ASSERT_TRUE(s.Tick());
  ASSERT_TRUE(s.Tick());
  const std::vector<std::string> want = {
      "w1 +score 0 kicks 7 tick 1", "w2 +score 0 kicks 7 tick 1",  // added with a value: handlers see it
      "w1 +score 1 kicks 0 tick 1", "w2 +score 1 kicks 0 tick 1",
      "w1 -score 1 kicks 0 has 0",  "w2 -score 1 kicks 0 has 0",
      "destroy marked",
      // At the end of the tick, in type order: Body was registered before Score.
      "w1 -body 0", "w2 -body 0", "w1 -score 0 kicks 7 has 0", "w2 -score 0 kicks 7 has 0",
  };
  EXPECT_EQ(Log(), want);
}

// The engine's player signals.
class PlayerWatcher : public System,
                      public ISignalOnPlayerConnected,
                      public ISignalOnPlayerDisconnected,
                      public ISignalOnPlayerDataSet {
 public:
  PlayerWatcher() : System("players") {}
  void OnPlayerConnected(Frame& f, int32_t p) override { Note(f, "connected", p); }
  void OnPlayerDisconnected(Frame& f, int32_t p) override { Note(f, "disconnected", p); }
  void OnPlayerDataSet(Frame& f, int32_t p) override {
    Note(f, "data " + std::to_string(f.PlayerRecord(p).size()) + " bytes", p);
  }
  void Update(Frame& f) override { Log().push_back("update " + std::to_string(f.Tick())); }

 private:
  static void Note(Frame& f, const std::string& what, int32_t p) {
    Log().push_back(what + " " + std::to_string(p) + " at " + std::to_string(f.Tick()));
  }
};

TEST(Signals, PlayerConnectionAndRecordsAtTheirTickBeforeTheSystemsRun) {
  SessionSetup setup = toy::Setup();
  std::vector<std::string> warnings;
  setup.onWarning = [&](std::string_view w) { warnings.emplace_back(w); };
  setup.checkPlayerRecord = [](std::span<const uint8_t> r, std::string& error) {
    if (r[0] == 0xFF) error = "bad version";
    return r[0] != 0xFF;
  };
  LocalSession s = MakeSession(List(std::make_unique<PlayerConnectionSystem>(), std::make_unique<PlayerWatcher>()),
                               std::move(setup));
  s.SetConnected(4, true);
  s.SetConnected(1, true);
  const std::vector<uint8_t> record = {1, 2, 3};
  EXPECT_TRUE(s.SetPlayerRecord(1, record));
  ASSERT_TRUE(s.Tick());
  // Refused records leave the slot's earlier one in place.
  EXPECT_FALSE(s.SetPlayerRecord(1, std::vector<uint8_t>{0xFF, 0}));
  EXPECT_FALSE(s.SetPlayerRecord(1, std::vector<uint8_t>(65, 1)));  // beyond the frame's room
  EXPECT_FALSE(s.SetPlayerRecord(1, {}));
  s.SetConnected(4, false);
  ASSERT_TRUE(s.Tick());
  const std::vector<std::string> log = {
      "data 3 bytes 1 at 1",  // before any system updates, the connection system included
      "connected 1 at 1", "connected 4 at 1", "update 1",
      "disconnected 4 at 2", "update 2",
  };
  EXPECT_EQ(Log(), log);
  const std::span<const uint8_t> kept = s.Verified().PlayerRecord(1);
  EXPECT_EQ(std::vector<uint8_t>(kept.begin(), kept.end()), record);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("bad version"), std::string::npos);
}

}  // namespace
}  // namespace sim
