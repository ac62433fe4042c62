/*
 * Passes text to and from SDL's clipboard when its video subsystem is up, and otherwise uses a
 * string held in the process.
 */
#include "platform/engine/ui/clipboard.h"

#include <SDL.h>

namespace engine {

namespace {
std::string& Local() {
  static std::string text;
  return text;
}
bool SdlVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

void Clipboard::SetText(const std::string& text) {
  if (SdlVideo() && SDL_SetClipboardText(text.c_str()) == 0) return;
  Local() = text;
}

std::string Clipboard::GetText() {
  if (SdlVideo() && SDL_HasClipboardText()) {
    char* raw = SDL_GetClipboardText();
    std::string text = raw ? raw : "";
    // SDL allocated this buffer, so it is released with SDL_free once copied.
    SDL_free(raw);
    return text;
  }
  return Local();
}

}  // namespace engine
