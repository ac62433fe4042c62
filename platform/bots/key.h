// AIKey: a blackboard or configuration key. Authored content names keys by
// text; the simulation compares only the 64-bit hash of that text, so keys
// cost one integer compare and never put a string into the frame.
#pragma once

#include <cstdint>
#include <string_view>

namespace bots {

struct AIKey {
  uint64_t hash = 0;  // 0: no key

  // FNV-1a over the UTF-8 bytes: fixed by its definition, the same on every
  // device and build, and usable at compile time (constexpr AIKey k{"Weight"}).
  static constexpr AIKey FromName(std::string_view name) {
    uint64_t h = 14695981039346656037ULL;
    for (char c : name) {
      h ^= static_cast<uint8_t>(c);
      h *= 1099511628211ULL;
    }
    // 0 is reserved for "no key"; no real name is expected to hash there, but
    // keep the reservation exact.
    return AIKey{h == 0 ? 1 : h};
  }

  constexpr bool IsSet() const { return hash != 0; }
  friend constexpr bool operator==(AIKey a, AIKey b) { return a.hash == b.hash; }
  friend constexpr auto operator<=>(AIKey a, AIKey b) { return a.hash <=> b.hash; }
};

}  // namespace bots
