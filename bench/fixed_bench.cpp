// FP against the same operations in double, over the same inputs, so that
// each pair (BM_FP_Mul / BM_Double_Mul, ...) can be compared by name in one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sim/fp.h"
#include "platform/sim/fp_math.h"

namespace {

using sim::FP;

// Data fills matching FP and double arrays once, from a fixed seed, and RunBinary or RunUnary
// applies one operation to all their elements in each iteration. Time per iteration therefore
// covers 4,096 operations, while items per second gives the rate of single ones. Both halves of a
// pair read the same indices, so they see equal values in the same order.
constexpr size_t kCount = 4096;

// Deterministic inputs of game-like magnitudes: raw values within +-2^23
// (+-128 units), angles over several turns, divisors never zero.
struct Inputs {
  std::vector<FP> a, b, angles;
  std::vector<double> da, db, dangles;
};

const Inputs& Data() {
  static const Inputs data = [] {
    Inputs in;
    // The xorshift steps below need a non-zero start, since zero would only ever produce zero.
    uint64_t s = 0x9E3779B97F4A7C15ULL;
    auto next = [&s] {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      return s;
    };
    for (size_t i = 0; i < kCount; ++i) {
      // The remainder runs from 0 to 16,777,215, so a lies between -8,388,608 and 8,388,607 raw,
      // which is -128 to just under 128.
      int64_t a = static_cast<int64_t>(next() % (1u << 24)) - (1 << 23);
      // Raw values from 1,000 to 4,195,303, about 0.015 to 64.015. Being positive, b serves as
      // divisor and as the input of the square root.
      int64_t b = static_cast<int64_t>(next() % (1u << 22)) + 1000;
      // Up to 2,000,000 raw either way is about 30.5 radians, nearly five turns.
      int64_t angle = static_cast<int64_t>(next() % 4000000) - 2000000;
      in.a.push_back(FP::FromRaw(a));
      in.b.push_back(FP::FromRaw(b));
      in.angles.push_back(FP::FromRaw(angle));
      // Dividing by a power of two is exact for integers this small, so the double holds the very
      // value of the raw number over 65,536.
      in.da.push_back(a / 65536.0);
      in.db.push_back(b / 65536.0);
      in.dangles.push_back(angle / 65536.0);
    }
    return in;
  }();
  return data;
}

template <typename T, typename Op>
void RunBinary(benchmark::State& state, const std::vector<T>& a, const std::vector<T>& b, Op op) {
  for (auto _ : state) {
    for (size_t i = 0; i < kCount; ++i) {
      T r = op(a[i], b[i]);
      // Without this the compiler could drop an inlined operation whose result nobody reads.
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

template <typename T, typename Op>
void RunUnary(benchmark::State& state, const std::vector<T>& a, Op op) {
  for (auto _ : state) {
    for (size_t i = 0; i < kCount; ++i) {
      T r = op(a[i]);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

void BM_FP_Mul(benchmark::State& s) { RunBinary(s, Data().a, Data().b, [](FP x, FP y) { return x * y; }); }
void BM_Double_Mul(benchmark::State& s) { RunBinary(s, Data().da, Data().db, [](double x, double y) { return x * y; }); }
void BM_FP_Div(benchmark::State& s) { RunBinary(s, Data().a, Data().b, [](FP x, FP y) { return x / y; }); }
void BM_Double_Div(benchmark::State& s) { RunBinary(s, Data().da, Data().db, [](double x, double y) { return x / y; }); }
void BM_FP_Sqrt(benchmark::State& s) { RunUnary(s, Data().b, [](FP x) { return sim::FPMath::Sqrt(x); }); }
void BM_Double_Sqrt(benchmark::State& s) { RunUnary(s, Data().db, [](double x) { return std::sqrt(x); }); }
void BM_FP_Sin(benchmark::State& s) { RunUnary(s, Data().angles, [](FP x) { return sim::FPMath::Sin(x); }); }
void BM_Double_Sin(benchmark::State& s) { RunUnary(s, Data().dangles, [](double x) { return std::sin(x); }); }
// The first array is y and the second, always positive, is x, so the angles stay within a quarter
// turn of zero.
void BM_FP_Atan2(benchmark::State& s) { RunBinary(s, Data().a, Data().b, [](FP y, FP x) { return sim::FPMath::Atan2(y, x); }); }
void BM_Double_Atan2(benchmark::State& s) {
  RunBinary(s, Data().da, Data().db, [](double y, double x) { return std::atan2(y, x); });
}

BENCHMARK(BM_FP_Mul);
BENCHMARK(BM_Double_Mul);
BENCHMARK(BM_FP_Div);
BENCHMARK(BM_Double_Div);
BENCHMARK(BM_FP_Sqrt);
BENCHMARK(BM_Double_Sqrt);
BENCHMARK(BM_FP_Sin);
BENCHMARK(BM_Double_Sin);
BENCHMARK(BM_FP_Atan2);
BENCHMARK(BM_Double_Atan2);

}  // namespace
