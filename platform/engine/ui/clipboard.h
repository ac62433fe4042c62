// Clipboard: the system clipboard while SDL's video runs, else a text kept
// in this process (tests, headless runs).
#pragma once

#include <string>

namespace engine {

struct Clipboard {
  static void SetText(const std::string& text);
  static std::string GetText();
};

}  // namespace engine
