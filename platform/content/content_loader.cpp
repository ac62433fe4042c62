#include "platform/content/content_loader.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "platform/content/field_reader.h"
#include "platform/content/json_tree.h"
#include "platform/sim/layer_table.h"

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTypeKey = "$type";

struct ContentFile {
  std::string path;  // asset path: relative, '/'-separated, without ".json"
  std::string file;  // for messages: relative path with ".json"
  JsonNode json;
  std::string typeName;
  std::unique_ptr<sim::Asset> asset;
};

// The JSON files under `folder`, sorted by path, skipping the top-level
// "client" folder and hidden entries.
std::vector<ContentFile> ListFiles(const fs::path& folder, std::vector<sim::AssetError>& errors) {
  std::vector<ContentFile> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string name = p.filename().string();
    const bool directory = it->is_directory(ec);
    if (!name.empty() && name[0] == '.') {
      if (directory) it.disable_recursion_pending();
      continue;
    }
    if (directory) {
      if (it.depth() == 0 && name == "client") it.disable_recursion_pending();
      continue;
    }
    if (p.extension() != ".json") continue;
    std::string relative = p.lexically_relative(folder).generic_string();
    ContentFile f;
    f.file = relative;
    f.path = relative.substr(0, relative.size() - 5);
    files.push_back(std::move(f));
  }
  if (ec) errors.push_back(sim::AssetError{folder.string(), "", "cannot be listed: " + ec.message()});
  std::sort(files.begin(), files.end(), [](const ContentFile& a, const ContentFile& b) { return a.path < b.path; });
  return files;
}

// Reads and parses one file and creates its (still default) asset.
void OpenFile(const fs::path& folder, const sim::AssetRegistry& types, ContentFile& f,
              std::vector<sim::AssetError>& errors) {
  auto fail = [&](std::string message) { errors.push_back(sim::AssetError{f.file, "", std::move(message)}); };
  const fs::path full = folder / f.file;
  std::error_code ec;
  const uintmax_t size = fs::file_size(full, ec);
  if (ec) return fail("cannot be read: " + ec.message());
  if (size > kMaxContentFileBytes) return fail("is larger than " + std::to_string(kMaxContentFileBytes) + " bytes");
  std::ifstream in(full, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) return fail("cannot be read");
  std::string error;
  if (!ParseJson(text.str(), f.json, error)) return fail("is not valid JSON: " + error);
  if (f.json.type != JsonNode::Type::kObject) return fail("must hold one JSON object");
  const int typeIndex = f.json.Find(kTypeKey);
  if (typeIndex < 0 || f.json.items[static_cast<size_t>(typeIndex)].type != JsonNode::Type::kString) {
    return fail("has no \"$type\" naming its asset type");
  }
  f.typeName = f.json.items[static_cast<size_t>(typeIndex)].text;
  f.asset = types.CreateAsset(f.typeName);
  if (!f.asset) fail("names the unknown asset type '" + f.typeName + "'");
}

}  // namespace

std::vector<sim::AssetError> LoadContent(const fs::path& folder, const sim::AssetRegistry& types, sim::AssetDB& into) {
  std::vector<sim::AssetError> errors;
  if (into.IsFrozen()) {
    errors.push_back(sim::AssetError{folder.string(), "", "cannot replace content that a match is using"});
    return errors;
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    errors.push_back(sim::AssetError{folder.string(), "", "is not a content folder (missing or not a directory)"});
    return errors;
  }

  std::vector<ContentFile> files = ListFiles(folder, errors);
  std::set<std::string, std::less<>> paths;
  for (ContentFile& f : files) {
    OpenFile(folder, types, f, errors);
    paths.insert(f.path);
  }

  // The layer table first: masks in every other file are written by layer name.
  const std::string_view skip[] = {kTypeKey};
  const sim::LayerTable* layers = nullptr;
  for (ContentFile& f : files) {
    auto* table = dynamic_cast<sim::LayerTable*>(f.asset.get());
    if (table == nullptr) continue;
    JsonFieldReader(f.file, nullptr, paths, errors).Read(f.json, *table, skip);
    if (layers == nullptr) layers = table;
  }
  for (ContentFile& f : files) {
    if (!f.asset || dynamic_cast<sim::LayerTable*>(f.asset.get())) continue;
    JsonFieldReader(f.file, layers, paths, errors).Read(f.json, *f.asset, skip);
  }
  if (!errors.empty()) return errors;

  sim::AssetDB db;
  for (ContentFile& f : files) {
    std::string error;
    if (db.Add(f.path, f.typeName, std::move(f.asset), &error).IsEmpty()) {
      errors.push_back(sim::AssetError{f.file, "", error});
    }
  }
  if (!errors.empty()) return errors;
  errors = db.Validate();
  if (!errors.empty()) return errors;
  into = std::move(db);
  return errors;
}

}  // namespace content
