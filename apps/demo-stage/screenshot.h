// `turfstorm screenshot --out FILE.png [--size 1280x720]`: draws the demo
// stage once with OpenGL (a hidden window, or SDL's offscreen driver) and
// writes the picture as a PNG.
#pragma once

#include <cstdio>
#include <string>

namespace CLI {
class App;
}

namespace demo {

struct ScreenshotOptions {
  std::string out;
  std::string size = "1280x720";
};

// Adds the subcommand to the program's command line.
CLI::App* AddScreenshotCommand(CLI::App& app, ScreenshotOptions& options);
// 0 when the file was written; 1 with a line on `err` otherwise.
int RunScreenshot(const ScreenshotOptions& options, std::FILE* out, std::FILE* err);

}  // namespace demo
