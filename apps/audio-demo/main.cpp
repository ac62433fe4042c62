// audio-demo [--out demo.wav] [--seconds N]: the audio library's demo.
#include <CLI/CLI.hpp>

#include "apps/audio-demo/demo.h"

// Each option writes straight into `options`, so an absent flag keeps the struct's default.
// CLI11_PARSE itself returns from main on a bad argument or --help, before the demo starts.
int main(int argc, char** argv) {
  CLI::App app{"Plays the demo cues and cross-fades the demo playlist on a real engine loop"};
  audio_demo::DemoOptions options;
  app.add_option("--out", options.out, "Write the mix to this WAV file (through the capture sink) instead of the device");
  app.add_option("--seconds", options.seconds, "How long the demo runs")->capture_default_str();
  app.add_option("--content", options.content, "The client content folder");
  CLI11_PARSE(app, argc, argv);
  return audio_demo::RunAudioDemo(options);
}
