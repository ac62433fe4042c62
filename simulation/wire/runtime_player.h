// RuntimePlayer: the record each device sends for its local player when the
// game starts (and again whenever it changes). Its wire order is also its
// declaration order. Everything in it is the sender's claim: nakamaID,
// isSignedIn and rankRating are self-asserted, and the indices are checked
// by whoever uses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/sim/bit_stream.h"
#include "simulation/wire/wire_io.h"

namespace ts {

struct RuntimePlayer {
  // Texts are cut to whole characters within these caps when read.
  static constexpr size_t kMaxUsernameBytes = 64;
  static constexpr size_t kMaxNakamaIDBytes = 64;

  std::optional<std::string> username;  // display name
  std::optional<std::string> nakamaID;  // game-backend user id
  int32_t characterIndex = 0;
  int32_t trailIndex = 0;
  int32_t ballIndex = 0;
  int32_t crowdIndex = 0;
  int32_t preferredTeam = 0;  // 0 red, 1 blue, 2 spectator, -1 any
  bool isSpectator = false;
  bool isSignedIn = false;
  int32_t rankRating = 0;

  void Serialize(sim::BitWriter& w) const;
  void Serialize(sim::BitReader& r);
  void SerializeUserData(sim::BitWriter& w) const;
  void SerializeUserData(sim::BitReader& r);

  static WireResult<std::vector<uint8_t>> ToByteArray(const RuntimePlayer& player, size_t capacity);
  static WireResult<RuntimePlayer> FromByteArray(std::span<const uint8_t> bytes);
  static std::string Dump(const RuntimePlayer&) { return {}; }

  friend bool operator==(const RuntimePlayer&, const RuntimePlayer&) = default;
};

}  // namespace ts
