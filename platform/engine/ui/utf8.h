// UTF-8 to code points and back. Malformed input (a stray continuation
// byte, a cut sequence, an overlong form, a surrogate, a value past
// U+10FFFF) becomes U+FFFD, one per bad sequence.
#pragma once

#include <string>
#include <string_view>

namespace engine::utf8 {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t cp);

}  // namespace engine::utf8
