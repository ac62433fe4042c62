/*
 * Runs one I/O context on its own threads; a work guard keeps them running until the destructor
 * stops them.
 */
#include "platform/backend/testing/wire_loop.h"

namespace backend::testing {

WireLoop::WireLoop(int threads) {
  work_.emplace(io_.get_executor());
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { io_.run(); });
}

WireLoop::~WireLoop() {
  work_.reset();
  io_.stop();
  for (auto& thread : threads_) thread.join();
}

}  // namespace backend::testing
