// The audio demo: plays the demo cues and cross-fades the demo playlist of
// content/client/audio on a real engine loop.
#pragma once

#include <span>
#include <string>
#include <utility>

namespace audio_demo {

struct DemoOptions {
  std::string out;       // a WAV file to write the mix to, through the capture sink; "" plays on the device
  double seconds = 30;   // how long the demo runs
  std::string content;   // the client content folder; "" for the default
};

// One step of the demo's script, at a time in seconds from the start.
struct DemoStep {
  double at;
  const char* what;
};
std::span<const DemoStep> Script();
// Spans (seconds) of the script in which nothing sounds.
std::span<const std::pair<double, double>> QuietSpans();

// Runs the demo; returns the process exit code.
int RunAudioDemo(const DemoOptions& options);

}  // namespace audio_demo
