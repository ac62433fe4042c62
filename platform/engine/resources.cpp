/*
 * Finds the asset folder, reads files from it and keeps loaded assets for sharing. Load asks
 * Cached first and calls Remember only after a successful load, so a failed one is tried again
 * next time. The folder and the cache sit together in one static object.
 */
#include "platform/engine/resources.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

struct Cache {
  std::string root;  // "" is the default
  // The type is part of the key, so one path loaded as two types gives two assets.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

std::string Resources::root() {
  const Cache& c = TheCache();
  if (!c.root.empty()) return c.root;
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv("TURFSTORM_CLIENT_CONTENT"); dir && *dir) return dir;
  if (const char* src = std::getenv("TURFSTORM_SOURCE_DIR"); src && *src) return std::string(src) + "/content/client";
  return "content/client";
}

void Resources::SetRoot(std::string folder) {
  TheCache().root = std::move(folder);
  // Keys do not hold the folder, so entries from the old one would still answer.
  UnloadAll();
}

// Assets held elsewhere live on; the cache just lets go of its share.
void Resources::UnloadAll() { TheCache().assets.clear(); }

std::shared_ptr<void> Resources::Cached(const Key& key) {
  auto& assets = TheCache().assets;
  auto it = assets.find(key);
  return it == assets.end() ? nullptr : it->second;
}

void Resources::Remember(const Key& key, std::shared_ptr<void> asset) { TheCache().assets[key] = std::move(asset); }

Result<std::string> Resources::ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{file + ": cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return Error{file + ": cannot be read"};
  return text.str();
}

Result<std::shared_ptr<AudioClip>> Resources::LoadClip(std::string_view path) {
  std::string base = root() + "/" + std::string(path);
  std::error_code ec;
  // The first match wins: kick.wav hides kick.ogg.
  for (const char* extension : {".wav", ".flac", ".ogg", ""}) {
    std::string file = base + extension;
    if (std::filesystem::is_regular_file(file, ec)) {
      return AudioClip::FromFile(file, std::filesystem::path(std::string(path)).filename().stem().string());
    }
  }
  return Error{base + ".wav|.flac|.ogg: no such audio file"};
}

}  // namespace engine
