/*
 * Renders one frame of the demo stage into an off-screen texture and saves it as a PNG.
 * AddScreenshotCommand ties the command line to a ScreenshotOptions, which RunScreenshot then
 * validates and acts on. The order there matters: the engine and display exist before the stage is
 * built, and one zero-length step runs before the frame is drawn. Each failure prints one line to
 * `err` and returns 1.
 */
#include "apps/demo-stage/screenshot.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <regex>

#include "apps/demo-stage/demo_stage.h"
#include "platform/engine/engine.h"
#include "platform/engine/render/display.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/render_pipeline.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/texture_2d.h"

namespace demo {

// The options are bound by reference, so `options` must outlive the parsing of the command line.
CLI::App* AddScreenshotCommand(CLI::App& app, ScreenshotOptions& options) {
  auto* command = app.add_subcommand("screenshot", "Draw the demo stage with OpenGL and write it as a PNG");
  command->add_option("--out", options.out, "The PNG file to write")->required();
  command->add_option("--size", options.size, "WIDTHxHEIGHT in pixels")->capture_default_str();
  return command;
}

int RunScreenshot(const ScreenshotOptions& options, std::FILE* out, std::FILE* err) {
  std::smatch m;
  // At most five digits per side keeps std::stoi well within int. "0x720" still matches here and
  // is turned down by the range check below.
  if (!std::regex_match(options.size, m, std::regex(R"((\d{1,5})x(\d{1,5}))"))) {
    std::fprintf(err, "turfstorm screenshot: --size %s is not WIDTHxHEIGHT\n", options.size.c_str());
    return 1;
  }
  const int width = std::stoi(m[1]), height = std::stoi(m[2]);
  if (width < 1 || height < 1 || width > 8192 || height > 8192) {
    std::fprintf(err, "turfstorm screenshot: --size %s is outside 1x1 to 8192x8192\n", options.size.c_str());
    return 1;
  }
  engine::Engine engine(engine::EngineOptions{engine::AudioOutput::Null});
  engine::DisplayOptions display_options;
  display_options.width = width;
  display_options.height = height;
  display_options.hidden = true;
  display_options.vsync = false;
  display_options.allowOffscreen = true;
  auto display = engine::Display::Open(display_options);
  if (!display.ok()) {
    std::fprintf(err, "turfstorm screenshot: %s\n", display.error().message.c_str());
    return 1;
  }
  auto stage = BuildDemoStage();
  if (!stage.ok()) {
    std::fprintf(err, "turfstorm screenshot: %s\n", stage.error().message.c_str());
    return 1;
  }
  engine.Step(0);  // wakes and starts everything, as a first frame would
  engine::RenderTexture target(width, height, 24);
  engine::RenderPipeline::RenderFrame(&target);
  engine::RenderPipeline::RemoveHook(stage.value().scoreOverlay);
  // The target is made active so that ReadPixels takes its picture, and is deactivated before the
  // result is checked, so neither return path leaves a destroyed texture active.
  engine::RenderTexture::SetActive(&target);
  engine::Texture2D shot(width, height);
  bool read = shot.ReadPixels(0, 0, width, height);
  engine::RenderTexture::SetActive(nullptr);
  if (!read) {
    std::fprintf(err, "turfstorm screenshot: the frame could not be read back\n");
    return 1;
  }
  auto png = shot.EncodeToPNG();
  std::error_code ec;
  std::filesystem::path path(options.out);
  // A bare file name has no parent to create. An error from create_directories is not reported
  // here; if the folder is missing, the write below fails and prints the message.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream file(path, std::ios::binary);
  // An empty PNG is tested first, so a failed encoding ends in the same message and no write is
  // attempted.
  if (png.empty() || !file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
    std::fprintf(err, "turfstorm screenshot: cannot write %s\n", options.out.c_str());
    return 1;
  }
  std::fprintf(out, "%s: %dx%d, OpenGL %s on %s\n", options.out.c_str(), width, height,
               display.value()->glVersion().c_str(), display.value()->glRenderer().c_str());
  return 0;
}

}  // namespace demo
