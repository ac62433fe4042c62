/*
 * Sets FFmpeg's process-wide log level once, however many threads ask, and turns its numeric error
 * codes into readable text.
 */
#include "platform/engine/device/video_libraries.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <mutex>

namespace engine {

void QuietVideoLibraries() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

std::string VideoLibraryError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace engine
