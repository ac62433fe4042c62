#include "platform/bots/value.h"

namespace bots {

namespace {
constexpr std::string_view kNames[] = {"none", "fp", "vector2", "int", "bool", "entity"};
}

std::string_view ValueTypeName(ValueType type) {
  auto i = static_cast<size_t>(type);
  return i < std::size(kNames) ? kNames[i] : kNames[0];
}

ValueType ValueTypeFromName(std::string_view name) {
  for (size_t i = 1; i < std::size(kNames); ++i) {
    if (kNames[i] == name) return static_cast<ValueType>(i);
  }
  return ValueType::None;
}

}  // namespace bots
