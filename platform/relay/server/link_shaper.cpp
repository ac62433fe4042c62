/*
 * Keeps the link switches in maps by region or user id and judges each datagram against them. The
 * setters store only positive values, so an empty map means its switch is off, which active()
 * relies on; black holes instead carry an end time that is checked against `now`. Judge() tries
 * the user's switches before the region's and adds latency to what survives.
 */
#include "platform/relay/server/link_shaper.h"

namespace relay::server {

namespace {

template <class Map, class Value>
void SetOrClear(Map& map, const std::string& key, Value value) {
  // Zero or less erases the entry rather than storing it, which keeps the emptiness test in
  // active() valid.
  if (value > 0) map[key] = value;
  else map.erase(key);
}

template <class Map>
typename Map::mapped_type ValueOr0(const Map& map, const std::string& key) {
  auto found = map.find(key);
  return found == map.end() ? typename Map::mapped_type{} : found->second;
}

}  // namespace

LinkShaper::LinkShaper(uint64_t seed) : random_(seed) {}

void LinkShaper::SetLatency(const std::string& region, int64_t ms) { SetOrClear(latency_, region, ms); }
void LinkShaper::SetRegionDrop(const std::string& region, int percent) { SetOrClear(regionDrop_, region, percent); }
void LinkShaper::SetUserDrop(const std::string& userId, int percent) { SetOrClear(userDrop_, userId, percent); }
void LinkShaper::BlackHole(const std::string& userId, int64_t untilMs) { blackHoles_[userId] = untilMs; }

// The remainder runs from 0 to 99, so 0 percent never loses, 100 always does, and 30 loses on 0 to
// 29. The state advances even at 0 percent.
bool LinkShaper::Lose(int percent) {
  // SplitMix64: cheap, and a seed repeats a run in the tests.
  uint64_t z = (random_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return static_cast<int>(z % 100) < percent;
}

Verdict LinkShaper::Judge(const std::string& region, const std::string& userId, int64_t now) {
  if (!userId.empty()) {
    auto hole = blackHoles_.find(userId);
    if (hole != blackHoles_.end()) {
      if (now < hole->second) return {true, now};
      // Ended holes are removed only here, when their user next sends, so active() and Describe()
      // compare times themselves.
      blackHoles_.erase(hole);
    }
    if (Lose(ValueOr0(userDrop_, userId))) return {true, now};
  }
  // A separate draw from the user's: 50 percent on each loses about 75 percent in all.
  if (Lose(ValueOr0(regionDrop_, region))) return {true, now};
  // Without latency this is `now` itself, which the relay passes on at once.
  return {false, now + ValueOr0(latency_, region)};
}

bool LinkShaper::active(int64_t now) const {
  if (!latency_.empty() || !regionDrop_.empty() || !userDrop_.empty()) return true;
  for (const auto& [id, until] : blackHoles_)
    if (now < until) return true;
  return false;
}

nlohmann::json LinkShaper::Describe(int64_t now) const {
  nlohmann::json holes = nlohmann::json::object();
  for (const auto& [id, until] : blackHoles_)
    if (now < until) holes[id] = until - now;
  return {{"latency_ms", latency_}, {"region_drop_percent", regionDrop_}, {"user_drop_percent", userDrop_},
          {"black_hole_ms_left", holes}};
}

}  // namespace relay::server
