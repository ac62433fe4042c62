// The video code's per-frame costs at 640 x 360: decoding one H.264 frame and
// converting it to RGBA (aim: a tenth of its display time at 30 fps, 3.3 ms),
// and converting and encoding one (aim: a fifth, 6.7 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "apps/splash-clip/splash_clip.h"
#include "platform/engine/device/clip_decoder.h"
#include "platform/engine/device/clip_encoder.h"
#include "platform/engine/resources.h"

namespace {

using namespace engine;

// The committed splash clip, 640 x 360 H.264, round and round.
void BM_DecodeAndConvertFrame(benchmark::State& state) {
  auto decoder = ClipDecoder::Open(Resources::root() + "/video/splash.mp4");
  if (!decoder.ok()) {
    state.SkipWithError(decoder.error().message.c_str());
    return;
  }
  std::vector<std::uint8_t> rgba;
  for (auto _ : state) {
    auto next = decoder.value()->Next(rgba);
    if (next.ok() && !next.value()) {
      decoder.value()->Rewind();
      next = decoder.value()->Next(rgba);
    }
    if (!next.ok()) {
      state.SkipWithError(next.error().message.c_str());
      return;
    }
    benchmark::DoNotOptimize(rgba.data());
  }
}
BENCHMARK(BM_DecodeAndConvertFrame)->Unit(benchmark::kMillisecond);

// The splash's frames (bottom row first, as read back) into a clip.
void BM_ConvertAndEncodeFrame(benchmark::State& state) {
  std::vector<std::vector<std::uint8_t>> frames;
  for (int i = 0; i < splash::kFrames; i += 6) frames.push_back(splash::DrawFrame(i));
  const std::string path = std::filesystem::temp_directory_path() / "turfstorm-video-bench.mp4";
  auto encoder = ClipEncoder::Open(path, splash::kWidth, splash::kHeight, 30);
  if (!encoder.ok()) {
    state.SkipWithError(encoder.error().message.c_str());
    return;
  }
  std::size_t n = 0;
  for (auto _ : state) {
    auto written = encoder.value()->Write(frames[n++ % frames.size()], splash::kWidth, splash::kHeight);
    if (!written.ok()) {
      state.SkipWithError(written.error().message.c_str());
      return;
    }
  }
  state.SetLabel(encoder.value()->codecName());
  encoder.value().reset();  // abandoned: no file is left
}
BENCHMARK(BM_ConvertAndEncodeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
