// LinkShaper: the admin switches that make links worse on purpose, so that
// tests and developers can try the game on a slow or lossy network against
// the real relay: added latency per region, a share of datagrams dropped per
// region or per user id, and a user id black-holed for a while.
//
// The relay asks it about every datagram a region's host receives, before
// the transport reads it: dropped, passed now, or held until a later time.
// Shaping what arrives is enough to shape both directions of a round trip:
// a held datagram holds its acknowledgement, so a round trip grows by the
// added latency, and a dropped command is resent by its sender.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace relay::server {

struct Verdict {
  bool drop = false;
  int64_t releaseAtMs = 0;  // when the datagram may be read
};

class LinkShaper {
 public:
  explicit LinkShaper(uint64_t seed);

  // 0 clears a switch.
  void SetLatency(const std::string& region, int64_t ms);
  void SetRegionDrop(const std::string& region, int percent);
  void SetUserDrop(const std::string& userId, int percent);
  // Every datagram from the user's links is dropped until then.
  void BlackHole(const std::string& userId, int64_t untilMs);

  // A datagram arriving at `now` on the region's host from the user (empty
  // before its hello, when only the region's switches apply).
  Verdict Judge(const std::string& region, const std::string& userId, int64_t now);
  // Whether anything is switched on.
  bool active(int64_t now) const;
  // The switches that are on, for the admin stats.
  nlohmann::json Describe(int64_t now) const;

 private:
  bool Lose(int percent);

  uint64_t random_;
  std::map<std::string, int64_t> latency_;
  std::map<std::string, int> regionDrop_;
  std::map<std::string, int> userDrop_;
  std::map<std::string, int64_t> blackHoles_;
};

}  // namespace relay::server
