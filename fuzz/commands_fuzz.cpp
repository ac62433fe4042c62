// Fuzzes the command decoder, DecodeCommand, with the match's registry: the
// engine's two kinds and the game's ten. The input is one wire command, any
// id and any fields, decoded as from the local device and as from a peer.
//
// Properties:
//  - a failed decode says why and leaves the caller's slot as it was, byte
//    for byte;
//  - a peer never gets the engine's kinds (ids 1 and 2) through, nobody gets
//    the compound one, and for every other id both sources agree;
//  - a decoded command re-encodes within the size it came in, to the very
//    same bytes when nothing was cut (a team name to 16 bytes of whole,
//    valid characters), and that decodes to an equal slot;
//  - a decoded team name is valid UTF-8 within 16 bytes, empty when absent.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/sim/commands.h"
#include "simulation/wire/commands.h"

namespace {

const sim::CommandRegistry& Registry() {
  static const std::shared_ptr<sim::CommandRegistry> registry = ts::MakeCommandRegistry();
  return *registry;
}

// The slot as the caller held it before the decode: an earlier command.
sim::CommandSlot Earlier() {
  ts::CommandSetTeamName earlier;
  earlier.team = 1;
  earlier.SetTeamName("Reds");
  std::vector<uint8_t> wire;
  fuzz::Check(sim::EncodeCommand(Registry(), earlier, wire).ok(), "the earlier command encodes");
  sim::CommandSlot slot;
  fuzz::Check(sim::DecodeCommand(Registry(), wire, sim::CommandSource::Peer, slot).ok(), "the earlier command decodes");
  return slot;
}

bool SameBytes(const sim::CommandSlot& a, const sim::CommandSlot& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Decoded {
  sim::CommandResult result;
  sim::CommandSlot slot;
};

Decoded Decode(std::span<const uint8_t> bytes, sim::CommandSource source) {
  static const sim::CommandSlot earlier = Earlier();
  Decoded d{{}, earlier};
  d.result = sim::DecodeCommand(Registry(), bytes, source, d.slot);
  if (!d.result.ok()) fuzz::Check(SameBytes(d.slot, earlier), "a failed decode leaves the caller's slot as it was");
  return d;
}

void CheckDecoded(std::span<const uint8_t> bytes, const Decoded& d) {
  const sim::CommandSlot& slot = d.slot;
  fuzz::Check(d.result.kind == slot.kind && Registry().Find(slot.kind) != nullptr, "a decoded command has its kind");
  fuzz::Check(slot.kind != sim::kCompoundCommandId, "the compound command is never decoded");

  std::vector<uint8_t> wire;
  fuzz::Check(sim::EncodeCommandOfKind(Registry(), slot.kind, slot.data, wire).ok(), "a decoded command re-encodes");
  fuzz::Check(wire.size() <= bytes.size(), "a decoded command re-encodes within the size it came in");
  if (wire.size() == bytes.size())
    fuzz::Check(std::equal(wire.begin(), wire.end(), bytes.begin()), "a command read without cuts is its own bytes");

  sim::CommandSlot again;
  fuzz::Check(sim::DecodeCommand(Registry(), wire, sim::CommandSource::Local, again).ok() && SameBytes(again, slot),
              "a re-encoded command decodes to an equal slot");

  if (const auto* named = slot.As<ts::CommandSetTeamName>(Registry())) {
    const std::string_view name = named->teamName.View();
    fuzz::Check(name.size() <= 16 && fuzz::IsValidUtf8(name), "a team name is valid UTF-8 within 16 bytes");
    fuzz::Check(named->hasTeamName || name.empty(), "an absent team name is empty");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const Decoded local = Decode(bytes, sim::CommandSource::Local);
  const Decoded peer = Decode(bytes, sim::CommandSource::Peer);

  if (peer.result.ok()) {
    fuzz::Check(peer.slot.kind != sim::kDebugCommandId, "a peer's debug command is refused");
    CheckDecoded(bytes, peer);
  }
  if (local.result.ok()) CheckDecoded(bytes, local);
  if (local.result.kind != sim::kDebugCommandId) {
    fuzz::Check(local.result.error == peer.result.error && local.result.bitError == peer.result.bitError &&
                    SameBytes(local.slot, peer.slot),
                "both sources decode a game command alike");
  } else if (local.result.ok()) {
    fuzz::Check(peer.result.error == sim::CommandError::EngineKind, "a debug command is refused from a peer");
  }
  return 0;
}

// ---------------------------------------------------------------- seeds

namespace {

template <class T>
std::vector<uint8_t> Wire(const T& command) {
  std::vector<uint8_t> wire;
  sim::EncodeCommand(Registry(), command, wire);
  return wire;
}

template <class Fill>
std::vector<uint8_t> Raw(Fill fill) {
  sim::BitWriter w(sim::kMaxCommandWireBytes);
  fill(w);
  return {w.bytes().begin(), w.bytes().end()};
}

std::vector<uint8_t> IdOnly(int32_t id) {
  return Raw([&](sim::BitWriter& w) { w.WriteInt32(id); });
}

// A team-name command whose text is written as raw declared bytes.
std::vector<uint8_t> TeamNameBytes(std::string_view text) {
  return Raw([&](sim::BitWriter& w) {
    w.WriteInt32(Registry().IdOf<ts::CommandSetTeamName>());
    w.WriteInt32(0);
    w.WriteText(text);
  });
}

}  // namespace

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  ts::CommandShowEmote emote;
  emote.emoteIndex = 4;
  emote.emoter = {7, 2};
  ts::CommandViewIsReady view;
  view.entityView = {3, 1};
  ts::CommandGiveMeATeam give;
  give.player = 2;
  give.team = 1;
  ts::CommandToggleReadyToPlay ready;
  ready.player = 5;
  ts::CommandUnlinkMe unlink;
  unlink.player = 3;
  ts::CommandRequestATeam request;
  request.player = 1;
  request.team = -1;
  ts::CommandSetTeamName named;
  named.team = 1;
  named.SetTeamName("Blue \xC3\x9C"
                    "ber");
  ts::CommandSetTeamName unnamed;
  unnamed.team = 0;
  ts::CommandKickPlayer kick;
  kick.player = 7;
  sim::DebugCommand debug;
  debug.code = 9;
  debug.entity = {1, 1};
  debug.value = sim::FP::FromInt(3);

  std::vector<uint8_t> shortEmote = Wire(emote);
  shortEmote.resize(shortEmote.size() - 2);
  std::vector<uint8_t> trailing = Wire(kick);
  trailing.push_back(0x80);
  std::vector<uint8_t> pastEnd = TeamNameBytes("abc");
  pastEnd[8] = 0xFE;  // the absent bit clear, a length past the end
  pastEnd[9] = 0xFF;

  return {
      {"seed-show-emote", Wire(emote)},
      {"seed-restart-match", Wire(ts::CommandRestartMatch{})},
      {"seed-view-is-ready", Wire(view)},
      {"seed-give-me-a-team", Wire(give)},
      {"seed-toggle-ready", Wire(ready)},
      {"seed-unlink-me", Wire(unlink)},
      {"seed-request-a-team", Wire(request)},
      {"seed-set-team-name", Wire(named)},
      {"seed-set-team-name-absent", Wire(unnamed)},
      {"seed-kick-player", Wire(kick)},
      {"seed-exhausted-dialogue", Wire(ts::CommandExhaustedDialogue{})},
      {"seed-debug-local-only", Wire(debug)},
      {"hostile-compound", IdOnly(sim::kCompoundCommandId)},
      {"hostile-id-zero", IdOnly(0)},
      {"hostile-id-past-last", IdOnly(13)},
      {"hostile-id-negative", IdOnly(INT32_MIN)},
      {"hostile-short-id", {3, 0}},
      {"hostile-short-fields", shortEmote},
      {"hostile-trailing-data", trailing},
      {"hostile-team-name-too-long", TeamNameBytes("Thunderous Lightning Hawks \xE2\x9A\xA1")},
      {"hostile-team-name-invalid-utf8", TeamNameBytes("a\xFF\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80z")},
      {"hostile-team-name-past-end", pastEnd},
  };
}
