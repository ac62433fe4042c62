/*
 * Looks up a bot's display name by index, answering with a default outside the list.
 */
#include "simulation/match/bot_names.h"

namespace ts {

std::string_view BotNames::GetName(int32_t index) const {
  if (index < 0 || index >= Count()) return GetDefaultName();
  return Names[static_cast<size_t>(index)];
}

void BotNames::VisitFields(sim::FieldVisitor& v) {
  v.Field("Names", Names);
}

}  // namespace ts
