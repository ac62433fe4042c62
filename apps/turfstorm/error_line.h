// The runner's lines about bad input: one line on stderr, exit status 2.
// Whatever of the input a line quotes (a file name, a script's word, an
// option's value) is written escaped, so that it can not move the cursor,
// clear the terminal or end the line early: control bytes, NUL included,
// and bytes that are no valid UTF-8 become \xNN.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace runner {

std::string EscapedLine(std::string_view text);

// Prints "turfstorm match: <problem>" escaped; returns 2.
int BadInput(std::FILE* err, const std::string& problem);

}  // namespace runner
