// SimError: a broken invariant inside the simulation (an exhausted capacity,
// an index outside a fixed array, a Get on a component that is not there).
// A valid match never raises one; when one is raised anyway it carries a clear
// message naming what broke, and the session stops on it (the same on every
// device) instead of going on with a half-simulated frame.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace sim {

class SimError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
// "<what>: index <index> outside 0..<count - 1>"
[[noreturn]] void ThrowIndexError(const char* what, int64_t index, int64_t count);
}  // namespace detail

}  // namespace sim
