/*
 * Turns command records into bytes and back. The registry maps an id to a pair of functions that
 * know the record's type, so encoding and decoding work on untyped memory: the id goes first and
 * picks the functions, and these handle the fields. Failures come back as a CommandError, and the
 * caller's output changes only on success.
 */
#include "platform/sim/commands.h"

namespace sim {

void DebugCommand::Write(BitWriter& w) const {
  w.WriteInt32(code);
  w.WriteInt32(entity.index);
  w.WriteInt32(entity.version);
  w.WriteFP(value);
}

void DebugCommand::Read(BitReader& r) {
  code = r.ReadInt32();
  entity.index = r.ReadInt32();
  entity.version = r.ReadInt32();
  value = r.ReadFP();
}

// The order fixes the ids: these two must come first to match kDebugCommandId and
// kCompoundCommandId.
CommandRegistry::CommandRegistry() {
  Register<DebugCommand>("DebugCommand");
  Register<CompoundCommand>("CompoundCommand");
}

const char* CommandErrorName(CommandError e) {
  switch (e) {
    case CommandError::None: return "none";
    case CommandError::UnknownKind: return "unknown command id";
    case CommandError::EngineKind: return "engine command refused";
    case CommandError::BadFields: return "fields do not decode";
    case CommandError::TrailingData: return "trailing data";
    case CommandError::NotRegistered: return "command kind not registered";
    case CommandError::TooLarge: return "command too large";
    case CommandError::SlotBusy: return "one command per player and tick";
  }
  return "?";
}

CommandResult EncodeCommandOfKind(const CommandRegistry& registry, int32_t kind, const void* record,
                                  std::vector<uint8_t>& out) {
  const CommandKind* k = registry.Find(kind);
  if (k == nullptr) return {CommandError::NotRegistered, BitError::None, kind};
  BitWriter w(kMaxCommandWireBytes);
  w.WriteInt32(kind);
  // The function casts record to the kind's own type without a check, so kind and record must
  // belong together.
  k->write(w, record);
  if (!w.ok())
    return {w.error() == BitError::CapacityExceeded ? CommandError::TooLarge : CommandError::BadFields, w.error(),
            kind};
  out.assign(w.bytes().begin(), w.bytes().end());
  return {CommandError::None, BitError::None, kind};
}

CommandResult DecodeCommand(const CommandRegistry& registry, std::span<const uint8_t> bytes, CommandSource source,
                            CommandSlot& out) {
  BitReader r(bytes);
  const int32_t kind = r.ReadInt32();
  if (!r.ok()) return {CommandError::BadFields, r.error(), 0};
  const CommandKind* k = registry.Find(kind);
  if (k == nullptr) return {CommandError::UnknownKind, BitError::None, kind};
  // Peers never send engine commands; nobody sends the compound one.
  if (kind == kCompoundCommandId || (kind == kDebugCommandId && source == CommandSource::Peer))
    return {CommandError::EngineKind, BitError::None, kind};

  // Reading into a zeroed scratch slot keeps the bytes past the record at zero, which the memcmp
  // in the slot comparison relies on.
  CommandSlot decoded;
  decoded.kind = kind;
  k->read(r, decoded.data);
  if (!r.ok()) return {CommandError::BadFields, r.error(), kind};
  // Runs after the field check so that leftover bytes are told apart from fields that failed to
  // decode.
  r.ExpectEnd();
  if (!r.ok()) return {CommandError::TrailingData, r.error(), kind};
  out = decoded;
  return {CommandError::None, BitError::None, kind};
}

}  // namespace sim
