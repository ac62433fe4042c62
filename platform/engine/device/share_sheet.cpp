/*
 * Exports a shared text or file into a folder, writing to a .part file first so that no
 * half-written share stands under its final name. Both share calls go the same way: NextPath picks
 * a free name, the content goes to that name plus .part, and Publish renames it. The caller gets
 * the final path. A failure after the name is chosen removes the .part file and returns an Error.
 */
#include "platform/engine/device/share_sheet.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/engine/application.h"
#include "platform/engine/device/desktop_share_sheet.h"
#include "platform/engine/device/device_backend.h"
#include "platform/engine/device/null_share_sheet.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace engine {

namespace fs = std::filesystem;
using ShareSlot = DeviceSlot<ShareSheet, DesktopShareSheet, NullShareSheet>;

ShareSheet& ShareSheet::Instance() { return ShareSlot::Get(); }
void ShareSheet::SetInstance(std::unique_ptr<ShareSheet> sheet) { ShareSlot::Set(std::move(sheet)); }

namespace {

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(Time::UtcNow());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  // For a four-digit year the stamp is 16 characters, well within the 32, and stamps sort by time
  // as plain text.
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Gives a short lower-case extension without its dot: "Photo.PNG" gives "png" and "a.tar.gz" gives
// "gz". A missing one, one over 8 characters or one with other signs, as in "x.c++", gives "bin".
std::string ExtensionOf(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  if (ext.empty() || ext.size() > 8) return "bin";
  for (char& c : ext) {
    // The cast matters because isalnum is undefined for a negative char.
    if (!std::isalnum(static_cast<unsigned char>(c))) return "bin";
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return ext;
}

// Moves the finished copy into place; removes it when that fails.
Result<void> Publish(const fs::path& part, const fs::path& path) {
  std::error_code ec;
  // Both names lie in the same folder, so the rename does not have to cross file systems.
  fs::rename(part, path, ec);
  if (!ec) return {};
  fs::remove(part, ec);
  return Error{"cannot export to " + path.string()};
}

}  // namespace

std::string DesktopShareSheet::exportsFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv("TURFSTORM_EXPORTS_DIR"); dir && *dir) return dir;
  return Application::persistentDataPath() + "/exports";
}

Result<std::string> DesktopShareSheet::NextPath(const std::string& extension) {
  const fs::path folder = exportsFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Stands in for checking ec above: it also catches a plain file in the folder's place.
  if (!fs::is_directory(folder, ec)) return Error{"cannot make the exports folder " + folder.string()};
  const std::string stamp = UtcStamp();
  for (int tries = 0; tries < 1000; ++tries) {
    // count_ rises with each try and is never set back, so two shares within one second differ. If
    // -1 and -2 are taken, the third try gives -3.
    fs::path path = folder / ("share-" + stamp + "-" + std::to_string(++count_) + "." + extension);
    if (!fs::exists(path, ec)) return path.string();
  }
  return Error{"no free name in " + folder.string()};
}

Result<std::string> DesktopShareSheet::ShareText(std::string_view text) {
  auto path = NextPath("txt");
  if (!path.ok()) return path.error();
  const fs::path part = path.value() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the last bytes, so a full disk shows in the stream's state below; the
    // destructor would hide it. A failed open ends in the same check.
    out.close();
    if (!out) {
      std::error_code ec;
      fs::remove(part, ec);
      return Error{"cannot write " + path.value()};
    }
  }
  if (auto done = Publish(part, path.value()); !done.ok()) return done.error();
  Log::Info("[Share] Exported " + path.value());
  return path;
}

Result<std::string> DesktopShareSheet::ShareFile(const std::string& source) {
  std::error_code ec;
  if (source.empty() || !fs::is_regular_file(source, ec)) return Error{"no file to share at \"" + source + "\""};
  auto path = NextPath(ExtensionOf(source));
  if (!path.ok()) return path.error();
  const fs::path part = path.value() + ".part";
  // NextPath looks only at the final name, so a .part file left from before may be in the way and
  // is overwritten.
  if (!fs::copy_file(source, part, fs::copy_options::overwrite_existing, ec)) {
    fs::remove(part, ec);
    return Error{"cannot copy \"" + source + "\" to " + path.value()};
  }
  if (auto done = Publish(part, path.value()); !done.ok()) return done.error();
  Log::Info("[Share] Exported " + path.value());
  return path;
}

}  // namespace engine
