// What the video code shares about FFmpeg's libraries.
#pragma once

#include <string>

namespace engine {

// Lets only FFmpeg's errors reach stderr (its notes and warnings stay out
// of the game's log). Safe to call often.
void QuietVideoLibraries();

// The text of an FFmpeg error code.
std::string VideoLibraryError(int code);

}  // namespace engine
