// The text rules every stored user name keeps, whether typed, generated or
// read back from storage: no control characters, and no longer than the
// name screening reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ts {

// What the screening reads of a name at most (ProfanityFilter::kMaxInputBytes).
inline constexpr size_t kMaxUserNameBytes = 64;

// Whether the text holds a control character: C0 (below U+0020), DEL or C1
// (U+0080 to U+009F), newlines and tabs included.
bool HasControlCharacters(std::string_view text);

// A stored name as it may be kept: valid UTF-8 with the control characters
// dropped, cut to kMaxUserNameBytes on a whole character.
std::string StoredUserName(std::string_view text);

}  // namespace ts
