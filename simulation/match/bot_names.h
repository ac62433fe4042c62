// BotNames: the authored list of bot display names. A bot's name is the entry
// at its Bot.NameIndex; the bot fill spreads the indices over the list, so
// the number of names is part of the match set-up.
//   {"$type": "BotNames", "Names": ["Mika", "Jo", ...]}
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/asset.h"

namespace ts {

class BotNames : public sim::Asset {
 public:
  std::vector<std::string> Names;

  // The name at `index`, or the default name outside the list (a negative
  // index, one past the end, an empty list).
  std::string_view GetName(int32_t index) const;
  static std::string_view GetDefaultName() { return "Bot"; }
  int32_t Count() const { return static_cast<int32_t>(Names.size()); }

  void VisitFields(sim::FieldVisitor& v) override;
};

}  // namespace ts
