#include "profile/user_name_text.h"

#include <vector>

#include "platform/sim/utf8.h"

namespace ts {

namespace {

bool IsControlAt(std::string_view text, size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x20 || byte == 0x7f) return true;
  return byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[i + 1]) <= 0x9f;
}

}  // namespace

bool HasControlCharacters(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (IsControlAt(text, i)) return true;
  return false;
}

std::string StoredUserName(std::string_view text) {
  // Valid UTF-8 first, so that a C1 pair is never half of something else.
  std::vector<char> valid(text.size());
  valid.resize(sim::CopyUtf8Prefix(text, valid.data(), valid.size()));
  const std::string_view clean(valid.data(), valid.size());
  std::string kept;
  for (size_t i = 0; i < clean.size(); ++i) {
    if (!IsControlAt(clean, i)) {
      kept += clean[i];
    } else if (static_cast<unsigned char>(clean[i]) == 0xc2) {
      ++i;  // both bytes of a C1 control
    }
  }
  std::string cut(kMaxUserNameBytes, '\0');
  cut.resize(sim::CopyUtf8Prefix(kept, cut.data(), cut.size()));
  return cut;
}

}  // namespace ts
