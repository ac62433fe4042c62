/*
 * Writes and reads a player record through one field list, so both directions keep the same order.
 * The byte-array functions reach that list through Serialize, which passes straight on to
 * SerializeUserData.
 */
#include "simulation/wire/runtime_player.h"

namespace ts {
namespace {

template <class Stream, class Player>
void Fields(Stream& s, Player& p) {
  // The cap acts on reading alone: the writer sends the whole text, and the reader consumes all of
  // it but keeps at most 64 bytes.
  wire::Text(s, p.username, RuntimePlayer::kMaxUsernameBytes);
  wire::Text(s, p.nakamaID, RuntimePlayer::kMaxNakamaIDBytes);
  wire::Field(s, p.characterIndex);
  wire::Field(s, p.trailIndex);
  wire::Field(s, p.ballIndex);
  wire::Field(s, p.crowdIndex);
  wire::Field(s, p.preferredTeam);
  wire::Field(s, p.isSpectator);
  wire::Field(s, p.isSignedIn);
  wire::Field(s, p.rankRating);
}

}  // namespace

void RuntimePlayer::Serialize(sim::BitWriter& w) const { SerializeUserData(w); }
void RuntimePlayer::Serialize(sim::BitReader& r) { SerializeUserData(r); }
void RuntimePlayer::SerializeUserData(sim::BitWriter& w) const { Fields(w, *this); }
void RuntimePlayer::SerializeUserData(sim::BitReader& r) { Fields(r, *this); }

WireResult<std::vector<uint8_t>> RuntimePlayer::ToByteArray(const RuntimePlayer& player, size_t capacity) {
  return wire::ToBytes(player, capacity, "RuntimePlayer");
}

WireResult<RuntimePlayer> RuntimePlayer::FromByteArray(std::span<const uint8_t> bytes) {
  return wire::FromBytes<RuntimePlayer>(bytes, "RuntimePlayer");
}

}  // namespace ts
