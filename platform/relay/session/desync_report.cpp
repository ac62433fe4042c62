/*
 * Finds where two states of one tick part and writes the result as a text file. CompareStates
 * loads both byte strings into frames of one layout and compares their text dumps; a step that
 * cannot go on leaves a note instead of lines. WriteDesyncReport prints either the note or the two
 * lines, so an empty note has to mean that the lines are filled in.
 */
#include "platform/relay/session/desync_report.h"

#include <filesystem>
#include <fstream>

namespace relay {

namespace {

// Lines count from 0. When the last line has no newline, find gives npos and substr takes the rest
// of the text.
std::string LineAt(const std::string& text, size_t line) {
  size_t start = 0;
  for (size_t i = 0; i < line; ++i) {
    start = text.find('\n', start);
    if (start == std::string::npos) return "<end of dump>";
    ++start;
  }
  if (start >= text.size()) return "<end of dump>";
  return text.substr(start, text.find('\n', start) - start);
}

std::string Hex(uint64_t v) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = kDigits[v & 15];
  return out;
}

}  // namespace

DesyncReport CompareStates(const std::shared_ptr<const sim::FrameLayout>& layout, int32_t tick, uint64_t ownChecksum,
                           std::span<const uint8_t> own, uint64_t agreedChecksum, std::span<const uint8_t> agreed) {
  DesyncReport report{tick, ownChecksum, agreedChecksum, {}, {}, {}};
  sim::Frame mine(layout), theirs(layout);
  std::string why;
  if (own.empty()) {
    report.note = "this device no longer had its frame of the tick";
    return report;
  }
  if (agreed.empty()) {
    report.note = "no agreeing device sent its frame";
    return report;
  }
  if (!mine.Restore(own, why)) {
    report.note = "this device's frame does not load: " + why;
    return report;
  }
  if (!theirs.Restore(agreed, why)) {
    report.note = "the agreeing frame does not load: " + why;
    return report;
  }
  const std::string a = mine.Dump(), b = theirs.Dump();
  size_t line = 0;
  // Counts the newlines in the common start: dumps that first differ in their third line give 2.
  // When one dump ends early, LineAt names its end instead of a line.
  for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
    if (a[i] == '\n') ++line;
  if (a == b) {
    report.note = "the dumps are equal: the difference is in bytes the dump does not show";
    return report;
  }
  report.ownLine = LineAt(a, line);
  report.agreedLine = LineAt(b, line);
  return report;
}

engine::Result<std::string> WriteDesyncReport(const DesyncReport& report, const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error code is not read: a folder that could not be made shows up as a failed write below.
  fs::create_directories(folder, ec);
  const std::string path = (fs::path(folder) / ("desync-" + std::to_string(report.tick) + ".txt")).string();
  std::ofstream out(path, std::ios::trunc);
  out << "tick " << report.tick << "\n";
  out << "checksum " << Hex(report.ownChecksum) << " (this device)\n";
  out << "agreed " << Hex(report.agreedChecksum) << "\n";
  if (!report.note.empty()) {
    out << "no comparison: " << report.note << "\n";
  } else {
    out << "first difference:\n";
    out << "  this device: " << report.ownLine << "\n";
    out << "  agreed:      " << report.agreedLine << "\n";
  }
  // Closing flushes, so the check that follows also sees a write that fails only then.
  out.close();
  if (!out) return engine::Error{"cannot write " + path};
  return path;
}

}  // namespace relay
