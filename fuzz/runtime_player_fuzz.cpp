// Fuzzes the player record's decoder, RuntimePlayer::FromByteArray, with the
// shared record properties (wire_record.h); a decoded record's texts are
// valid UTF-8 within their caps.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/wire_record.h"
#include "platform/sim/bit_stream.h"
#include "simulation/wire/runtime_player.h"

namespace {

// An absent text has nothing to check. The cap counts bytes, not characters, so a two-byte
// character uses up two of it.
void CheckText(const std::optional<std::string>& text, size_t cap) {
  if (!text) return;
  fuzz::Check(text->size() <= cap, "a text is within its cap");
  fuzz::Check(fuzz::IsValidUtf8(*text), "a text is valid UTF-8");
}

}  // namespace

// CheckByteArrayRecord has already tested a refused input for the default record when it returns
// nothing, so there is no more to do then. The text checks need a record that decoded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<ts::RuntimePlayer> player = fuzz::CheckByteArrayRecord<ts::RuntimePlayer>({data, size});
  if (!player) return 0;
  CheckText(player->username, ts::RuntimePlayer::kMaxUsernameBytes);
  CheckText(player->nakamaID, ts::RuntimePlayer::kMaxNakamaIDBytes);
  return 0;
}

// ---------------------------------------------------------------- seeds

namespace {

std::vector<uint8_t> Bytes(const ts::RuntimePlayer& p) { return ts::RuntimePlayer::ToByteArray(p, 1024).value; }

ts::RuntimePlayer Full() {
  ts::RuntimePlayer p;
  // Five characters in nine bytes, with one character of two bytes and one of four, so byte and
  // character counts differ.
  p.username = "Zo\xC3\xAB \xF0\x9F\xA6\x8A";
  p.nakamaID = "6f1c2a9e-1d2b-4c3d-9e8f-0a1b2c3d4e5f";
  p.characterIndex = 4;
  p.trailIndex = 2;
  p.ballIndex = 1;
  p.crowdIndex = 3;
  p.preferredTeam = -1;
  p.isSpectator = false;
  p.isSignedIn = true;
  p.rankRating = 1450;
  return p;
}

// A record whose two texts are written as raw declared bytes.
std::vector<uint8_t> WithTexts(std::string_view username, std::string_view nakamaID) {
  // Writes the fields straight to the bit stream, so texts that a RuntimePlayer should not hold
  // can reach the decoder. The order and widths must follow the record's wire layout: two texts,
  // six integers, two flags and one integer. If the record changes, this has to change with it.
  sim::BitWriter w(1024);
  w.WriteText(username);
  w.WriteText(nakamaID);
  for (int i = 0; i < 6; ++i) w.WriteInt32(i);
  w.WriteBool(true);
  w.WriteBool(true);
  w.WriteInt32(0);
  return {w.bytes().begin(), w.bytes().end()};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  ts::RuntimePlayer absent = Full();
  // Absent and empty are different values of an optional text, and this seed holds one of each.
  absent.username.reset();
  absent.nakamaID = "";
  std::vector<uint8_t> truncated = Bytes(Full());
  truncated.resize(truncated.size() - 3);
  std::vector<uint8_t> trailing = Bytes(Full());
  trailing.insert(trailing.end(), {0, 0});
  std::vector<uint8_t> pastEnd = Bytes(Full());
  pastEnd[0] = 0xFE;  // present, and a length far past the end
  pastEnd[1] = 0xFF;
  // In the long name, 63 one-byte letters put the two-byte character on bytes 64 and 65, so a cut
  // after 64 bytes would split it. The invalid texts hold a byte UTF-8 does not use, an overlong
  // form, a surrogate and a sequence that ends early.
  return {
      {"seed-default", Bytes(ts::RuntimePlayer{})},
      {"seed-full", Bytes(Full())},
      {"seed-absent-and-empty", Bytes(absent)},
      {"hostile-long-name-cut-mid-character", WithTexts(std::string(63, 'a') + "\xC3\xA9" + "tail", "id")},
      {"hostile-invalid-utf8", WithTexts("ab\xFF\xC0\xAF\xED\xA0\x80z", "\xE2\x82")},
      {"hostile-truncated", truncated},
      {"hostile-trailing-bytes", trailing},
      {"hostile-text-past-end", pastEnd},
      {"hostile-empty", {}},
  };
}
