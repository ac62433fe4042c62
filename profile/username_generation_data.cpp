/*
 * Builds a name from randomly drawn parts and fills the remaining room with a number. Lengths are
 * counted in code points, so an accented letter takes one place, not two.
 */
#include "profile/username_generation_data.h"

#include <algorithm>

#include "platform/engine/random.h"

namespace ts {

int CodePointCount(const std::string& text) {
  // Every byte that is not a continuation byte starts a character.
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

int UsernameGenerationData::SharedDraw(int n) { return engine::Random::Range(0, n); }

std::string UsernameGenerationData::GenerateUsername(const Draw& draw) const {
  if (namePart1.empty() || namePart2.empty()) return std::string();
  auto pick = [&draw](const std::vector<std::string>& parts) -> const std::string& {
    int i = draw(static_cast<int>(parts.size()));
    return parts[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(parts.size()) - 1))];
  };
  // The second part is drawn first; a scripted draw depends on this order.
  const std::string& second = pick(namePart2);
  const std::string& first = pick(namePart1);
  // The - 1 keeps room for a digit: 4 + 4 fits and leaves 2 digits, while 5 + 6 uses the second
  // part alone.
  std::string name = CodePointCount(first) + CodePointCount(second) <= maxUsernameLength - 1 ? first + second : second;
  int room = maxUsernameLength - CodePointCount(name);
  if (room <= 0) return name;
  return name + std::to_string(GetNumberWithDigitCount(std::min(room, 4), draw));
}

int UsernameGenerationData::GetNumberWithDigitCount(int digits, const Draw& draw) {
  int limit = 1;
  // At most 9 digits, since 10^9 still fits a 32-bit int.
  for (int i = 0; i < std::clamp(digits, 0, 9); ++i) limit *= 10;
  return std::clamp(draw(limit), 0, limit - 1);
}

engine::Result<void> UsernameGenerationData::OnLoaded() const {
  if (namePart1.empty() || namePart2.empty()) return engine::Error{"namePart1 and namePart2 must not be empty"};
  for (const auto* list : {&namePart1, &namePart2})
    for (const std::string& part : *list)
      if (part.empty()) return engine::Error{"a name part is empty"};
  return {};
}

}  // namespace ts
