// The engine's JSON parser on one object of 10k, 100k and 1M members
// ("k<i>": i, in a shuffled order of keys), the shape of a padded stored
// profile or hosted configuration: BM_Json_ParseObject counts members, so
// its items_per_second is the parse rate per key, which should hold as the
// object grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/json.h"

namespace {

std::string ObjectOf(int64_t members) {
  std::vector<int64_t> order(static_cast<size_t>(members));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(3));
  std::string text = "{";
  for (int64_t i : order) text += (text.size() > 1 ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}";
}

void BM_Json_ParseObject(benchmark::State& state) {
  const std::string text = ObjectOf(state.range(0));
  const engine::JsonLimits limits{text.size()};
  for (auto _ : state) {
    auto parsed = engine::ParseJson(text, limits);
    if (!parsed.ok() || parsed.value().size() != static_cast<size_t>(state.range(0))) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(parsed);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Json_ParseObject)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
