/*
 * Compiles the pattern and discards the result, turning a regex exception into an error that
 * carries its message.
 */
#include "profile/profanity_data.h"

#include <regex>

namespace ts {

engine::Result<void> ProfanityData::OnLoaded() const {
  try {
    std::regex compiled(pattern, std::regex::ECMAScript);
  } catch (const std::regex_error& e) {
    return engine::Error{"pattern: " + std::string(e.what())};
  }
  return {};
}

}  // namespace ts
