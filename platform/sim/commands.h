// Player commands: one-off requests a player's device sends for a tick (show
// an emote, choose a team), beside the per-tick input record.
//
// A command kind is a plain record that writes and reads its own fields, in
// wire order, through the bit stream:
//
//   struct CommandShowEmote {
//     int32_t emoteIndex = 0;
//     sim::EntityRef emoter;
//     void Write(sim::BitWriter& w) const;
//     void Read(sim::BitReader& r);
//   };
//
// Kinds are registered in a fixed order, and a kind's id is one more than the
// number registered before it: the engine's debug command is 1, its compound
// command 2, the game's kinds follow from 3. On the wire a command is its id
// (a 32-bit integer) followed by its fields. A tick carries at most one
// command per player slot, readable by the systems only during that tick
// through GetPlayerCommand (tick_context.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/sim/bit_stream.h"
#include "platform/sim/entity.h"
#include "platform/sim/fp.h"

namespace sim {

// The largest decoded command record, and the largest encoded command.
inline constexpr size_t kMaxCommandBytes = 120;
inline constexpr size_t kMaxCommandWireBytes = 256;

template <class T>
concept CommandRecord = std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T> &&
                        sizeof(T) <= kMaxCommandBytes && alignof(T) <= 8 &&
                        requires(const T& c, T& m, BitWriter& w, BitReader& r) {
                          c.Write(w);
                          m.Read(r);
                        };

// The engine's debug command (id 1). In a developer session the debug-command
// system hands it to the systems implementing ISignalOnDebugCommand; in any
// other session it is ignored. Never accepted from a peer.
struct DebugCommand {
  int32_t code = 0;
  EntityRef entity;
  FP value;
  void Write(BitWriter& w) const;
  void Read(BitReader& r);
};

// The engine's compound command (id 2). Its id is reserved so that the game's
// ids start at 3; it is never sent, and refused wherever it arrives.
struct CompoundCommand {
  void Write(BitWriter&) const {}
  void Read(BitReader&) {}
};

inline constexpr int32_t kDebugCommandId = 1;
inline constexpr int32_t kCompoundCommandId = 2;

struct CommandKind {
  std::string_view name;
  int32_t id = 0;
  const void* tag = nullptr;  // identifies the C++ type
  void (*write)(BitWriter&, const void*) = nullptr;
  void (*read)(BitReader&, void*) = nullptr;  // constructs the record in place, then reads
};

namespace command_detail {
template <class T>
inline constexpr char kTag = 0;
}

class CommandRegistry {
 public:
  // Holds the engine's two kinds, ids 1 and 2.
  CommandRegistry();

  // The kind's id; a kind registered again keeps its first id.
  template <CommandRecord T>
  int32_t Register(std::string_view name) {
    if (int32_t id = IdOf<T>(); id != 0) return id;
    CommandKind k;
    k.name = name;
    k.id = static_cast<int32_t>(kinds_.size()) + 1;
    k.tag = &command_detail::kTag<T>;
    k.write = [](BitWriter& w, const void* c) { static_cast<const T*>(c)->Write(w); };
    k.read = [](BitReader& r, void* c) { (new (c) T{})->Read(r); };
    kinds_.push_back(k);
    return k.id;
  }

  // The id of kind T; 0 when it is not registered.
  template <class T>
  int32_t IdOf() const {
    for (const CommandKind& k : kinds_)
      if (k.tag == &command_detail::kTag<T>) return k.id;
    return 0;
  }

  // The kind of an id; null for an unknown id.
  const CommandKind* Find(int32_t id) const {
    if (id < 1 || id > static_cast<int32_t>(kinds_.size())) return nullptr;
    return &kinds_[static_cast<size_t>(id) - 1];
  }
  int Count() const { return static_cast<int>(kinds_.size()); }

 private:
  std::vector<CommandKind> kinds_;
};

// One decoded command, or none (kind 0). The record is stored zero-filled
// beyond its own bytes, so two slots holding equal commands compare equal.
struct CommandSlot {
  int32_t kind = 0;
  uint32_t pad_ = 0;
  alignas(8) std::byte data[kMaxCommandBytes] = {};

  bool Empty() const { return kind == 0; }
  // The record when it is of kind T in `registry`; null otherwise.
  template <class T>
  const T* As(const CommandRegistry& registry) const {
    if (kind == 0 || kind != registry.IdOf<T>()) return nullptr;
    return reinterpret_cast<const T*>(data);
  }
  friend bool operator==(const CommandSlot& a, const CommandSlot& b) {
    return a.kind == b.kind && std::memcmp(a.data, b.data, sizeof(a.data)) == 0;
  }
};

enum class CommandError : uint8_t {
  None,
  UnknownKind,    // no kind has this id
  EngineKind,     // ids 1 and 2 from a peer, or a compound command from anyone
  BadFields,      // the fields did not decode (see the bit error)
  TrailingData,   // bytes left after the fields
  NotRegistered,  // encoding a kind the registry does not hold
  TooLarge,       // the encoded command exceeds kMaxCommandWireBytes
  SlotBusy,       // the slot already has a command for that tick
};

const char* CommandErrorName(CommandError e);

struct CommandResult {
  CommandError error = CommandError::None;
  BitError bitError = BitError::None;  // set with BadFields
  int32_t kind = 0;                    // the id read, when one was read
  bool ok() const { return error == CommandError::None; }
};

// Who handed a command over: the local device may send the debug command
// (where its session allows it); a peer may send only the game's kinds.
enum class CommandSource : uint8_t { Local, Peer };

// The wire form of a command record of a registered kind.
template <CommandRecord T>
CommandResult EncodeCommand(const CommandRegistry& registry, const T& command,
                            std::vector<uint8_t>& out) {
  const int32_t id = registry.IdOf<T>();
  if (id == 0) return {CommandError::NotRegistered, BitError::None, 0};
  return EncodeCommandOfKind(registry, id, &command, out);
}

CommandResult EncodeCommandOfKind(const CommandRegistry& registry, int32_t kind, const void* record,
                                  std::vector<uint8_t>& out);

// Decodes a wire command into `out`. On any failure `out` is left as it was.
CommandResult DecodeCommand(const CommandRegistry& registry, std::span<const uint8_t> bytes,
                            CommandSource source, CommandSlot& out);

}  // namespace sim
