/*
 * Sends sample commands through a registry, the encoder and the decoder, and checks ids, refusals
 * and slot equality. Two small records serve as game kinds, one with a single integer and one with
 * text. Each test builds its own registry, so ids depend only on what that test registers.
 */
#include "platform/sim/commands.h"

#include <gtest/gtest.h>

#include <vector>

namespace sim {
namespace {

struct CommandWave {
  int32_t strength = 0;
  void Write(BitWriter& w) const { w.WriteInt32(strength); }
  void Read(BitReader& r) { strength = r.ReadInt32(); }
};
struct CommandRename {
  char name[16] = {};
  void Write(BitWriter& w) const { w.WriteText(std::string_view(name)); }
  void Read(BitReader& r) {
    // Stops at 15 bytes so that name[15] stays zero and the array remains a terminated string;
    // copy adds no terminator.
    const auto text = r.ReadText(15);
    if (text) text->copy(name, 15);
  }
};

TEST(CommandRegistry, IdsFollowRegistrationAfterTheEngineKinds) {
  CommandRegistry r;
  EXPECT_EQ(r.IdOf<DebugCommand>(), kDebugCommandId);
  EXPECT_EQ(r.IdOf<CompoundCommand>(), kCompoundCommandId);
  EXPECT_EQ(r.IdOf<CommandWave>(), 0);
  EXPECT_EQ(r.Register<CommandWave>("CommandWave"), 3);
  EXPECT_EQ(r.Register<CommandRename>("CommandRename"), 4);
  EXPECT_EQ(r.Register<CommandWave>("CommandWave"), 3);  // again: keeps its first id
  EXPECT_EQ(r.Count(), 4);
  EXPECT_EQ(r.Find(4)->name, "CommandRename");
  // Ids start at 1, so 0 and 5 are the neighbours just outside the four kinds.
  EXPECT_EQ(r.Find(0), nullptr);
  EXPECT_EQ(r.Find(5), nullptr);
}

// Builds wire bytes by hand from 32-bit integers: {3, -12} is kind 3 with strength -12.
std::vector<uint8_t> Wire(std::initializer_list<int32_t> ints) {
  BitWriter w(64);
  for (int32_t i : ints) w.WriteInt32(i);
  return {w.bytes().begin(), w.bytes().end()};
}

TEST(Commands, RoundTripAndTheRefusals) {
  CommandRegistry r;
  r.Register<CommandWave>("CommandWave");
  std::vector<uint8_t> wire;
  ASSERT_TRUE(EncodeCommand(r, CommandWave{-12}, wire).ok());
  EXPECT_EQ(wire, Wire({3, -12}));
  CommandSlot slot;
  ASSERT_TRUE(DecodeCommand(r, wire, CommandSource::Peer, slot).ok());
  EXPECT_EQ(slot.As<CommandWave>(r)->strength, -12);
  EXPECT_EQ(slot.As<DebugCommand>(r), nullptr);
  EXPECT_EQ(EncodeCommand(r, CommandRename{}, wire).error, CommandError::NotRegistered);

  std::vector<uint8_t> debug;
  ASSERT_TRUE(EncodeCommand(r, DebugCommand{5, {1, 2}, FP::FromInt(3)}, debug).ok());
  // Kind 3 reads one integer, so 4 bytes are left over here. Without the last byte of {3, 7} the
  // id still decodes, but only 24 of the 32 field bits remain.
  std::vector<uint8_t> trailing = Wire({3, 7, 0});
  std::vector<uint8_t> truncated = Wire({3, 7});
  truncated.pop_back();

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    CommandSource source;
    CommandError error;
  };
  const Case cases[] = {
      {"debug from a peer", debug, CommandSource::Peer, CommandError::EngineKind},
      {"debug from this device", debug, CommandSource::Local, CommandError::None},
      {"compound from anyone", Wire({2}), CommandSource::Local, CommandError::EngineKind},
      {"unknown id", Wire({9, 1}), CommandSource::Peer, CommandError::UnknownKind},
      {"negative id", Wire({-1}), CommandSource::Peer, CommandError::UnknownKind},
      {"no bytes", {}, CommandSource::Peer, CommandError::BadFields},
      {"fields cut short", truncated, CommandSource::Peer, CommandError::BadFields},
      {"bytes after the fields", trailing, CommandSource::Peer, CommandError::TrailingData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandSlot out;
    out.kind = 77;  // a failed decode leaves it alone
    const CommandResult result = DecodeCommand(r, c.bytes, c.source, out);
    EXPECT_EQ(result.error, c.error) << CommandErrorName(result.error);
    // The debug command is the only case here that decodes, so success means its id.
    EXPECT_EQ(out.kind, c.error == CommandError::None ? kDebugCommandId : 77);
  }
}

TEST(Commands, EqualCommandsDecodeToEqualSlots) {
  CommandRegistry r;
  r.Register<CommandRename>("CommandRename");
  CommandRename a;
  std::string_view("keepers").copy(a.name, 15);
  std::vector<uint8_t> wire;
  ASSERT_TRUE(EncodeCommand(r, a, wire).ok());
  CommandSlot x, y;
  // Byte 40 lies beyond the 16-byte record. It is cleared only because decoding replaces the whole
  // slot; otherwise the comparison over all 120 bytes would differ.
  y.data[40] = std::byte{9};  // stale bytes from an earlier command
  ASSERT_TRUE(DecodeCommand(r, wire, CommandSource::Peer, x).ok());
  ASSERT_TRUE(DecodeCommand(r, wire, CommandSource::Peer, y).ok());
  EXPECT_TRUE(x == y);
  EXPECT_STREQ(x.As<CommandRename>(r)->name, "keepers");
}

}  // namespace
}  // namespace sim
