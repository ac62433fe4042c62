// ProfanityData: the pattern of the characters a name may hold, and the
// listed words. The authored list (client asset "Systems/ProfanityData") is
// a short test list; the real list arrives as the remote key
// "encoded_profanity" and replaces it in memory.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/result.h"

namespace ts {

struct ProfanityData {
  // ECMAScript regular expression: ASCII letters, digits and white space.
  std::string pattern = R"(^[a-zA-Z0-9\s]+$)";
  std::vector<std::string> profanityArray;

  // The pattern must compile.
  engine::Result<void> OnLoaded() const;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("pattern", self.pattern);
    v("profanityArray", self.profanityArray);
  }
};

}  // namespace ts
