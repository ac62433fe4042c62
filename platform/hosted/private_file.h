// WritePrivateFile: replaces a file atomically with text that only this
// user may read: a temporary file of mode 0600, written and synced, renamed
// over the old one. False (the old file untouched) when any step fails.
#pragma once

#include <string>

namespace hosted {

bool WritePrivateFile(const std::string& path, const std::string& text);

}  // namespace hosted
