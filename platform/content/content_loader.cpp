/*
 * Turns content files into assets in passes: LoadContent walks the folder and reads the texts,
 * then LoadContentFiles parses them, fills the fields, adds the assets to a fresh database and
 * validates it. Parsed records carry each file's JSON and asset from pass to pass. The set of
 * asset paths and the layer table must be settled before other assets' fields are read, since
 * references and masks are checked against them. Errors are gathered over all files before a pass
 * gives up, so one run can report many.
 */
#include "platform/content/content_loader.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "platform/content/field_reader.h"
#include "platform/content/json_tree.h"
#include "platform/sim/layer_table.h"

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTypeKey = "$type";
constexpr std::string_view kExtension = ".json";

// A file on its way to becoming an asset.
struct Parsed {
  std::string file;  // for messages: relative path with ".json"
  std::string path;  // the asset's path: without ".json"
  JsonNode json;
  std::string typeName;
  // Null when the file was refused. Each refusal also adds an error, so LoadContentFiles returns
  // before a null asset could reach the database.
  std::unique_ptr<sim::Asset> asset;
};

// Parses one file and creates its (still default) asset; null asset on failure.
void Open(const sim::AssetRegistry& types, const std::string& text, Parsed& p, std::vector<sim::AssetError>& errors) {
  auto fail = [&](std::string message) { errors.push_back(sim::AssetError{p.file, "", std::move(message)}); };
  std::string error;
  if (!ParseJson(text, p.json, error)) return fail("is not valid JSON: " + error);
  if (p.json.type != JsonNode::Type::kObject) return fail("must hold one JSON object");
  const int typeIndex = p.json.Find(kTypeKey);
  if (typeIndex < 0 || p.json.items[static_cast<size_t>(typeIndex)].type != JsonNode::Type::kString) {
    return fail("has no \"$type\" naming its asset type");
  }
  p.typeName = p.json.items[static_cast<size_t>(typeIndex)].text;
  p.asset = types.CreateAsset(p.typeName);
  if (!p.asset) fail("names the unknown asset type '" + p.typeName + "'");
}

// Reads a file of at most kMaxContentFileBytes; false with a reason otherwise.
bool ReadText(const fs::path& full, std::string& text, std::string& why) {
  std::error_code ec;
  // The size is checked before opening, so an oversized file is not pulled into memory; one of
  // exactly the limit passes.
  const uintmax_t size = fs::file_size(full, ec);
  if (ec) {
    why = "cannot be read: " + ec.message();
    return false;
  }
  if (size > kMaxContentFileBytes) {
    why = "is larger than " + std::to_string(kMaxContentFileBytes) + " bytes";
    return false;
  }
  std::ifstream in(full, std::ios::binary);
  if (!in.is_open()) {
    why = "cannot be opened";
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = std::move(bytes).str();
  return true;
}

}  // namespace

std::vector<sim::AssetError> LoadContent(const fs::path& folder, const sim::AssetRegistry& types, sim::AssetDB& into) {
  std::vector<sim::AssetError> errors;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    errors.push_back(sim::AssetError{folder.string(), "", "is not a content folder (missing or not a directory)"});
    return errors;
  }
  std::vector<ContentFile> files;
  fs::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string name = p.filename().string();
    const bool directory = it->is_directory(ec);
    // Only a top-level "client" is skipped: "modes/client" has depth 1 and is read. The continue
    // alone would still descend into the folder, hence disable_recursion_pending.
    if (directory && ((!name.empty() && name[0] == '.') || (it.depth() == 0 && name == "client"))) {
      it.disable_recursion_pending();
      continue;
    }
    if (directory || name.empty() || name[0] == '.' || p.extension() != kExtension) continue;
    ContentFile f;
    // generic_string writes "/" on every platform, so asset paths and the ids hashed from them
    // agree everywhere.
    f.file = p.lexically_relative(folder).generic_string();
    std::string why;
    if (!ReadText(p, f.text, why)) {
      errors.push_back(sim::AssetError{f.file, "", why});
      continue;
    }
    files.push_back(std::move(f));
  }
  if (ec) errors.push_back(sim::AssetError{folder.string(), "", "cannot be listed: " + ec.message()});
  // Going on with some files unread would report references to them as dangling.
  if (!errors.empty()) return errors;
  return LoadContentFiles(std::move(files), types, into);
}

std::vector<sim::AssetError> LoadContentFiles(std::vector<ContentFile> files, const sim::AssetRegistry& types,
                                              sim::AssetDB& into) {
  std::vector<sim::AssetError> errors;
  if (into.IsFrozen()) {
    errors.push_back(sim::AssetError{"content", "", "cannot replace content that a match is using"});
    return errors;
  }
  // Directory order is unspecified. Sorting fixes the order of errors and insertions, and which
  // layer table counts as the first.
  std::sort(files.begin(), files.end(), [](const ContentFile& a, const ContentFile& b) { return a.file < b.file; });

  std::vector<Parsed> parsed(files.size());
  std::set<std::string, std::less<>> paths;
  for (size_t i = 0; i < files.size(); ++i) {
    Parsed& p = parsed[i];
    p.file = files[i].file;
    if (!p.file.ends_with(kExtension)) {
      errors.push_back(sim::AssetError{p.file, "", "is not a .json file"});
      continue;
    }
    // "modes/football.json" has 19 characters; dropping 5 leaves "modes/football".
    p.path = p.file.substr(0, p.file.size() - kExtension.size());
    // Recorded before Open, so a file that fails to parse does not also turn every reference to it
    // into an error.
    paths.insert(p.path);
    Open(types, files[i].text, p, errors);
  }

  // The layer table first: masks in every other file are written by layer name.
  const std::string_view skip[] = {kTypeKey};
  const sim::LayerTable* layers = nullptr;
  for (Parsed& p : parsed) {
    auto* table = dynamic_cast<sim::LayerTable*>(p.asset.get());
    if (table == nullptr) continue;
    JsonFieldReader(p.file, types, nullptr, paths, errors).Read(p.json, *table, skip);
    if (layers == nullptr) layers = table;
  }
  for (Parsed& p : parsed) {
    if (!p.asset || dynamic_cast<sim::LayerTable*>(p.asset.get())) continue;
    JsonFieldReader(p.file, types, layers, paths, errors).Read(p.json, *p.asset, skip);
  }
  if (!errors.empty()) return errors;

  sim::AssetDB db;
  for (Parsed& p : parsed) {
    std::string error;
    if (db.Add(p.path, p.typeName, std::move(p.asset), &error).IsEmpty()) {
      errors.push_back(sim::AssetError{p.file, "", error});
    }
  }
  if (!errors.empty()) return errors;
  // Ranges, required references and the types of referenced assets are checked here, on the
  // complete set; the field reader does not look at them.
  errors = db.Validate();
  if (!errors.empty()) return errors;
  // The only write to the caller's database, reached with no errors, which is what makes loading
  // all or nothing.
  into = std::move(db);
  return errors;
}

}  // namespace content
