// MainThread: the one way work crosses threads. Post() may be called from any
// thread; the engine drains the queue once per frame, first in first out, and
// work posted during a drain runs in the next frame.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
 public:
  static void Post(std::function<void()> work);
  // The thread that created the engine (or the first to ask, before that).
  static bool IsMainThread();

  // Engine side: runs what was queued before the call. Exceptions are logged.
  static void Drain();
  // Drops everything queued (the engine's shutdown).
  static void Clear();
  static std::size_t pending();
  static void SetMainThreadToCurrent();
};

}  // namespace engine
