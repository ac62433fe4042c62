/*
 * Gives the fuzz targets a way to silence stderr, a failure exit, text checks and a seed writer.
 * Muting swaps descriptor 2 between two descriptors opened once per process. The UTF-8 functions
 * share one character decoder. With the seed folder set, the initializer writes the target's seeds
 * and ends the process before any input runs.
 */
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

QuietLog::QuietLog() {
  // /dev/null is no directory, so nothing can be created below this path. Only code that reads the
  // variable after the first Quiet() call sees it.
  setenv("TURFSTORM_DATA_DIR", "/dev/null/turfstorm-fuzz", 1);
  stderr_ = dup(STDERR_FILENO);
  null_ = open("/dev/null", O_WRONLY);
  // Sanitizer reports go to the saved copy, so they still appear while stderr is muted.
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(stderr_)));
}

void QuietLog::Mute() const { dup2(null_, STDERR_FILENO); }
void QuietLog::Unmute() const { dup2(stderr_, STDERR_FILENO); }

const QuietLog& Quiet() {
  static const QuietLog quiet;
  return quiet;
}

// Call this unmuted, or the message is lost and only the abort shows.
void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "property failed at %s:%d: %s\n", file, line, what);
  std::abort();
}

namespace {

// Byte length of the character that starts `s`, or 0 when none does.
size_t CharLength(std::string_view s) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  auto cont = [&](size_t i) { return i < s.size() && (byte(i) & 0xC0) == 0x80; };
  auto in = [&](size_t i, uint8_t lo, uint8_t hi) { return i < s.size() && byte(i) >= lo && byte(i) <= hi; };
  // Reads the first byte unchecked, so `s` must not be empty; both callers test that.
  const uint8_t b = byte(0);
  if (b <= 0x7F) return 1;
  if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
  // A second byte below 0xA0 would be an overlong form; after 0xED, one above 0x9F would be a
  // surrogate.
  if (b == 0xE0) return in(1, 0xA0, 0xBF) && cont(2) ? 3 : 0;
  if (b == 0xED) return in(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
  if (b >= 0xE1 && b <= 0xEF) return cont(1) && cont(2) ? 3 : 0;
  if (b == 0xF0) return in(1, 0x90, 0xBF) && cont(2) && cont(3) ? 4 : 0;
  if (b >= 0xF1 && b <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  // 0xF4 0x8F is the last start within U+10FFFF.
  if (b == 0xF4) return in(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  return 0;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    size_t n = CharLength(text);
    if (n == 0) return false;
    text.remove_prefix(n);
  }
  return true;
}

// Cuts only between characters: "a\xC3\xA9" with a limit of 2 gives "a", as 1 + 2 exceeds 2.
std::string_view Utf8PrefixWithin(std::string_view valid, size_t maxBytes) {
  size_t end = 0;
  while (end < valid.size()) {
    size_t n = CharLength(valid.substr(end));
    if (n == 0 || end + n > maxBytes) break;
    end += n;
  }
  return valid.substr(0, end);
}

// Taking the earliest match for each character is enough; an empty `part` always passes.
bool IsSubsequence(std::string_view part, std::string_view whole) {
  size_t i = 0;
  for (char c : whole)
    if (i < part.size() && part[i] == c) ++i;
  return i == part.size();
}

}  // namespace fuzz

// Writes the target's seeds when TURFSTORM_FUZZ_SEEDS names a folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* folder = std::getenv("TURFSTORM_FUZZ_SEEDS");
  if (folder == nullptr || *folder == '\0') return 0;
  std::filesystem::create_directories(folder);
  std::vector<fuzz::Seed> seeds = fuzz::MakeSeeds();
  for (const fuzz::Seed& seed : seeds) {
    std::ofstream out(std::filesystem::path(folder) / seed.name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
    // A failed open also ends here, as the stream stays failed through the write.
    if (!out) {
      std::fprintf(stderr, "cannot write seed %s in %s\n", seed.name.c_str(), folder);
      std::exit(1);
    }
  }
  std::printf("wrote %zu seeds to %s\n", seeds.size(), folder);
  std::exit(0);
}
