// Commands inside a session: one per slot and tick, read by the systems on
// that tick only, with the sender known; the engine's kinds from peers and
// commands that do not decode are dropped while the tick goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/engine_signals.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/sim/session/toy_game.h"

namespace sim {
namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class CommandReader : public System, public ISignalOnDebugCommand {
 public:
  CommandReader() : System("CommandReader") {}
  void Update(Frame& f) override {
    for (int32_t slot = 0; slot < PlayerCount(f); ++slot) {
      const CommandSlot* c = GetPlayerCommand(f, slot);
      if (c == nullptr) continue;
      std::string line = "tick " + std::to_string(f.Tick()) + " slot " + std::to_string(slot);
      if (const auto* t = GetPlayerCommand<toy::CommandTeleport>(f, slot))
        line += " teleport " + std::to_string(t->x.AsInt());
      else
        line += " kind " + std::to_string(c->kind);
      Log().push_back(line);
    }
  }
  void OnDebugCommand(Frame& f, int32_t player, DebugCommand c) override {
    Log().push_back("debug tick " + std::to_string(f.Tick()) + " slot " + std::to_string(player) + " code " +
                    std::to_string(c.code));
  }
};

SessionSetup ReaderSetup(bool developer) {
  SessionSetup s = toy::Setup();
  s.developer = developer;
  s.systems.push_back(std::make_unique<CommandReader>());
  return s;
}

TEST(PlayerCommands, OnePerSlotAndTickReadOnlyOnThatTickWithTheSender) {
  for (bool developer : {true, false}) {
    SCOPED_TRACE(developer ? "developer" : "release");
    Log().clear();
    LocalSession s(ReaderSetup(developer));
    EXPECT_EQ(s.Commands().IdOf<toy::CommandTeleport>(), 3);
    EXPECT_TRUE(s.SendCommand(2, toy::CommandTeleport{FP::FromInt(3), FP::FromInt(4)}).ok());
    EXPECT_EQ(s.SendCommand(2, toy::CommandTeleport{FP::FromInt(5), {}}).error, CommandError::SlotBusy);
    EXPECT_TRUE(s.SendCommand(0, DebugCommand{7, {}, {}}).ok());
    ASSERT_TRUE(s.Tick());
    ASSERT_TRUE(s.Tick());
    std::vector<std::string> want;
    if (developer) want.push_back("debug tick 1 slot 0 code 7");
    want.push_back("tick 1 slot 0 kind 1");
    want.push_back("tick 1 slot 2 teleport 3");
    EXPECT_EQ(Log(), want);
  }
}

TEST(PlayerCommands, APredictingDeviceDropsWhatItsPeersWouldRefuse) {
  Log().clear();
  SessionSetup setup = ReaderSetup(true);
  std::vector<std::string> warnings;
  setup.onWarning = [&](std::string_view w) { warnings.emplace_back(w); };
  PredictionOptions o;
  o.localSlots = 0b001;
  o.remoteSlots = 0b110;
  PredictiveSession s(std::move(setup), o);

  // Its peers refuse the engine's kinds, so this device may not send them.
  EXPECT_EQ(s.SendCommand(0, DebugCommand{1, {}, {}}).error, CommandError::EngineKind);
  ASSERT_TRUE(s.SendCommand(0, toy::CommandTeleport{FP::FromInt(1), {}}).ok());

  auto packet = [](int32_t slot, std::vector<uint8_t> command) {
    toy::WireInput in;
    in.moveX = 40;
    PlayerPacket p = toy::Packet(1, slot, in);
    p.command = std::move(command);
    return p;
  };
  std::vector<uint8_t> debug, teleport;
  EncodeCommand(s.Commands(), DebugCommand{2, {}, {}}, debug);
  EncodeCommand(s.Commands(), toy::CommandTeleport{FP::FromInt(2), {}}, teleport);
  teleport.resize(teleport.size() - 3);  // cut short on the way
  s.Receive(packet(1, debug));
  s.Receive(packet(2, teleport));
  ASSERT_TRUE(s.Tick());
  EXPECT_EQ(s.VerifiedTick(), 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"tick 1 slot 0 teleport 1"}));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("engine command refused"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("fields do not decode"), std::string::npos) << warnings[1];
  // The inputs of both packets still count.
  EXPECT_EQ(s.Verified().PlayerInput<toy::FrameInput>(1).moveX, 40);
  EXPECT_EQ(s.Verified().PlayerInput<toy::FrameInput>(2).moveX, 40);
  // The sent command went out with the local packet, in its wire form.
  ASSERT_EQ(s.Outgoing().size(), 1u);
  EXPECT_FALSE(s.Outgoing()[0].command.empty());
}

}  // namespace
}  // namespace sim
