// Counts the heap allocations a program makes while counting is on, by
// replacing the global allocation functions: for the tests and benchmarks
// that show a loop allocates nothing. Include it in exactly one source file
// of a program; a second one is a link error, on purpose.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace sim::allocations {

inline std::atomic<bool> counting{false};
inline std::atomic<long> count{0};

inline void* Allocate(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) count.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

// Counts the allocations made while it is alive.
struct Counting {
  Counting() { counting = true; }
  ~Counting() { counting = false; }
  Counting(const Counting&) = delete;
  Counting& operator=(const Counting&) = delete;
};

}  // namespace sim::allocations

void* operator new(std::size_t n) { return sim::allocations::Allocate(n); }
void* operator new[](std::size_t n) { return sim::allocations::Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too (the standard library's temporary buffers use them),
// so that every block these functions free came from them.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (sim::allocations::counting.load(std::memory_order_relaxed))
    sim::allocations::count.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
