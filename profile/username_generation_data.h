// UsernameGenerationData: random user names from two lists of name parts,
// authored as the "usernameGenerationData" of "Systems/UserProfile".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/result.h"

namespace ts {

struct UsernameGenerationData {
  static constexpr int maxUsernameLength = 10;

  std::vector<std::string> namePart1;  // first halves
  std::vector<std::string> namePart2;  // second halves

  // Draws an integer in [0, n). The default uses the client's shared generator.
  using Draw = std::function<int(int n)>;
  static int SharedDraw(int n);

  // part2 then part1 are drawn; both together when they add up to at most 9
  // characters, else part2 alone; then a number of up to 4 digits fills the
  // room left below maxUsernameLength.
  std::string GenerateUsername(const Draw& draw = SharedDraw) const;
  // An integer from 0 to 10^digits - 1.
  static int GetNumberWithDigitCount(int digits, const Draw& draw = SharedDraw);

  // Both lists non-empty, no part empty.
  engine::Result<void> OnLoaded() const;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("namePart1", self.namePart1);
    v("namePart2", self.namePart2);
  }
};

// Characters (UTF-8 code points) in the text; a stray byte counts as one.
int CodePointCount(const std::string& text);

}  // namespace ts
