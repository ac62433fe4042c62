/*
 * Checks the command kinds from three sides: their ids and names in the registry, their exact
 * bytes through EncodeCommand and DecodeCommand, and their handling in a running PredictiveSession
 * when a peer sends a damaged one. The first tests need just a registry from MakeCommandRegistry.
 * The last one drives a session tick by tick, feeding it the remote slot's packets by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/session/predictive_session.h"
#include "simulation/wire/commands.h"
#include "simulation/session/match_test_fixture.h"

namespace ts {
namespace {

// Looks the kind up both ways, from type to id and from id to name. The ASSERT keeps a missing
// kind from being dereferenced; it leaves this helper alone, so the calling test still checks the
// kinds after it.
template <class T>
void ExpectKind(const sim::CommandRegistry& r, int32_t id, const char* name) {
  EXPECT_EQ(r.IdOf<T>(), id) << name;
  ASSERT_NE(r.Find(id), nullptr) << name;
  EXPECT_EQ(r.Find(id)->name, name);
}

TEST(GameCommands, IdsFollowTheEngineKinds) {
  const auto r = MakeCommandRegistry();
  EXPECT_EQ(r->Count(), 12);
  ExpectKind<CommandShowEmote>(*r, 3, "CommandShowEmote");
  ExpectKind<CommandRestartMatch>(*r, 4, "CommandRestartMatch");
  ExpectKind<CommandViewIsReady>(*r, 5, "CommandViewIsReady");
  ExpectKind<CommandGiveMeATeam>(*r, 6, "CommandGiveMeATeam");
  ExpectKind<CommandToggleReadyToPlay>(*r, 7, "CommandToggleReadyToPlay");
  ExpectKind<CommandUnlinkMe>(*r, 8, "CommandUnlinkMe");
  ExpectKind<CommandRequestATeam>(*r, 9, "CommandRequestATeam");
  ExpectKind<CommandSetTeamName>(*r, 10, "CommandSetTeamName");
  ExpectKind<CommandKickPlayer>(*r, 11, "CommandKickPlayer");
  ExpectKind<CommandExhaustedDialogue>(*r, 12, "CommandExhaustedDialogue");
  EXPECT_TRUE(CommandSetup::CreateCommands().empty());
}

// Encodes a command, checks its size with the 4-byte id included, and decodes it as a peer's.
// ASSERT cannot be used in a function that returns a value, so a failed decode is recorded by
// EXPECT and a default command is returned in place of a null dereference.
template <class T>
T RoundTrip(const sim::CommandRegistry& r, const T& command, size_t expectedBytes) {
  std::vector<uint8_t> wire;
  EXPECT_TRUE(sim::EncodeCommand(r, command, wire).ok());
  EXPECT_EQ(wire.size(), expectedBytes) << r.Find(r.IdOf<T>())->name;
  sim::CommandSlot slot;
  const sim::CommandResult result = sim::DecodeCommand(r, wire, sim::CommandSource::Peer, slot);
  EXPECT_TRUE(result.ok()) << sim::CommandErrorName(result.error);
  const T* back = slot.As<T>(r);
  EXPECT_NE(back, nullptr);
  return back != nullptr ? *back : T{};
}

TEST(GameCommands, FieldsRoundTrip) {
  const auto r = MakeCommandRegistry();
  // The id, then each field: 32 bits each, an entity as index then version.
  EXPECT_EQ(RoundTrip(*r, CommandShowEmote{-2, {5, 7}}, 16), (CommandShowEmote{-2, {5, 7}}));
  EXPECT_EQ(RoundTrip(*r, CommandRestartMatch{}, 4), CommandRestartMatch{});
  EXPECT_EQ(RoundTrip(*r, CommandViewIsReady{{INT32_MAX, -1}}, 12), (CommandViewIsReady{{INT32_MAX, -1}}));
  EXPECT_EQ(RoundTrip(*r, CommandGiveMeATeam{7, -1}, 12), (CommandGiveMeATeam{7, -1}));
  EXPECT_EQ(RoundTrip(*r, CommandToggleReadyToPlay{3}, 8), CommandToggleReadyToPlay{3});
  EXPECT_EQ(RoundTrip(*r, CommandUnlinkMe{-8}, 8), CommandUnlinkMe{-8});
  EXPECT_EQ(RoundTrip(*r, CommandRequestATeam{2, 1}, 12), (CommandRequestATeam{2, 1}));
  EXPECT_EQ(RoundTrip(*r, CommandKickPlayer{INT32_MIN}, 8), CommandKickPlayer{INT32_MIN});
  EXPECT_EQ(RoundTrip(*r, CommandExhaustedDialogue{}, 4), CommandExhaustedDialogue{});

  std::vector<uint8_t> wire;
  ASSERT_TRUE(sim::EncodeCommand(*r, CommandShowEmote{-2, {5, 7}}, wire).ok());
  // Each 32-bit value goes low byte first: id 3, emote -2 as FE FF FF FF, index 5, version 7.
  EXPECT_EQ(wire, (std::vector<uint8_t>{3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0, 7, 0, 0, 0}));

  CommandSetTeamName named;
  named.team = 1;
  named.SetTeamName("Les Bleus");
  // Id and team take 4 bytes each. The presence bit and the 16-bit length make 17 bits, counted as
  // 3 bytes, and the text has 9.
  EXPECT_EQ(RoundTrip(*r, named, 4 + 4 + 3 + 9), named);
  const CommandSetTeamName unnamed;  // an absent text: 1 bit
  EXPECT_EQ(RoundTrip(*r, unnamed, 9), unnamed);
}

// A team name from the wire is cut to 16 bytes of whole characters, invalid
// bytes dropped, and every declared byte is consumed.
TEST(GameCommands, TeamNamesAreCutOnRead) {
  const auto r = MakeCommandRegistry();
  sim::BitWriter w(256);
  w.WriteInt32(10);
  w.WriteInt32(1);
  w.WriteText("ÉquipeÉtoilesÉclair");  // É is two bytes; bytes 16 and 17 hold the third
  sim::CommandSlot slot;
  ASSERT_TRUE(sim::DecodeCommand(*r, w.bytes(), sim::CommandSource::Peer, slot).ok());
  const CommandSetTeamName* c = slot.As<CommandSetTeamName>(*r);
  ASSERT_NE(c, nullptr);
  // "Équipe" is 7 bytes and "Étoiles" 8, so 15 are kept. The third É would end at byte 17, past
  // the cap, and goes whole, leaving the sixteenth byte unused.
  EXPECT_EQ(c->teamName.View(), "ÉquipeÉtoiles");
  EXPECT_TRUE(c->hasTeamName);

  sim::BitWriter bad(256);
  bad.WriteInt32(10);
  bad.WriteInt32(0);
  // FF never occurs in UTF-8, and C3 opens a two-byte character that the text ends before
  // completing. The literal is split because e and d are hex digits and would otherwise join the
  // escape.
  bad.WriteText("R\xFF" "ed\xC3");
  // The slot still holds the first command, so this decode also has to replace it.
  ASSERT_TRUE(sim::DecodeCommand(*r, bad.bytes(), sim::CommandSource::Peer, slot).ok());
  EXPECT_EQ(slot.As<CommandSetTeamName>(*r)->teamName.View(), "Red");
}

// A peer's command that does not decode is dropped with a warning; the tick
// is simulated all the same, and the peer's next command works.
TEST(GameCommands, UndecodableCommandIsDroppedAndTheTickGoesOn) {
  test::TestMatch match;
  test::RosterSystem* roster = nullptr;
  sim::SessionSetup setup = test::SetupWithRoster(match.setup, roster);
  std::vector<std::string> warnings;
  setup.onWarning = [&](std::string_view w) { warnings.emplace_back(w); };
  // Bit 0 makes slot 0 local and bit 1 makes slot 1 the remote peer, whose packets the test
  // supplies.
  sim::PredictiveSession device(std::move(setup), {.localSlots = 0b01, .remoteSlots = 0b10});
  int32_t emotes = 0;
  device.Events().Listen<EventShowEmote>([&](const EventShowEmote&) { ++emotes; });

  const auto kinds = MakeCommandRegistry();
  // Plays the connected peer: one packet for slot 1 at the given tick, where empty bytes mean no
  // command.
  auto packet = [&](int32_t tick, std::vector<uint8_t> command) {
    sim::PlayerPacket p;
    p.tick = tick;
    p.slot = 1;
    p.connected = true;
    p.command = std::move(command);
    device.Receive(p);
  };
  // This tick has to come first, because the emote below names a character that the roster creates
  // in it.
  ASSERT_TRUE(device.Tick()) << sim::Describe(device.Error());  // tick 1: the roster appears
  packet(1, {});

  std::vector<uint8_t> wire;
  ASSERT_TRUE(sim::EncodeCommand(*kinds, CommandShowEmote{4, roster->characters[1]}, wire).ok());
  // 13 of the 16 bytes remain, so the id is intact but the entity's version breaks off after one
  // byte.
  std::vector<uint8_t> truncated(wire.begin(), wire.end() - 3);
  packet(2, truncated);
  ASSERT_TRUE(device.Tick()) << sim::Describe(device.Error()) << " stalled " << device.Stalled();
  packet(3, wire);
  ASSERT_TRUE(device.Tick());
  packet(4, {});
  ASSERT_TRUE(device.Tick());

  // Reaching tick 3 covers both the tick whose command was dropped and the one whose command
  // worked.
  EXPECT_GE(device.VerifiedTick(), 3) << sim::Describe(device.Error());
  EXPECT_FALSE(device.Stopped());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("command of slot 1 for tick 2 dropped"), std::string::npos) << warnings[0];
  // Two emote commands were sent but just the whole one may raise an event, and the roster must
  // hear it at tick 3, the tick it was sent for.
  EXPECT_EQ(emotes, 1);
  ASSERT_EQ(roster->heard.size(), 1u);
  EXPECT_EQ(roster->heard[0].tick, 3);
}

}  // namespace
}  // namespace ts
