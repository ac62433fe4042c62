/*
 * Builds the out-of-range message from the last valid index: a count of 8 prints 0..7.
 */
#include "platform/sim/sim_error.h"

#include <string>

namespace sim::detail {

void ThrowIndexError(const char* what, int64_t index, int64_t count) {
  throw SimError(std::string(what) + ": index " + std::to_string(index) + " outside 0.." + std::to_string(count - 1));
}

}  // namespace sim::detail
