// For tests of the authored content: the files of content/ read into memory,
// so that a test can edit one and load the lot with the match's asset types.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/content_loader.h"
#include "platform/sim/asset_db.h"
#include "simulation/asset_types.h"

namespace ts::test {

class ContentFiles {
 public:
  // content/ of the source tree, without the client assets the loader skips.
  ContentFiles() {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(TURFSTORM_SOURCE_DIR) / "content";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const fs::path relative = entry.path().lexically_relative(root);
      if (!entry.is_regular_file() || entry.path().extension() != ".json" || *relative.begin() == "client") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      files_.push_back({relative.generic_string(), text.str()});
    }
    RegisterAssetTypes(types_);
  }

  // Replaces the first `from` in the file by `to`.
  void Edit(const std::string& file, const std::string& from, const std::string& to) {
    for (content::ContentFile& f : files_) {
      if (f.file != file) continue;
      const size_t at = f.text.find(from);
      ASSERT_NE(at, std::string::npos) << file << " holds no " << from;
      f.text.replace(at, from.size(), to);
      return;
    }
    ADD_FAILURE() << "no content file " << file;
  }

  // A file of the test's own, e.g. "characters/other.json".
  void Add(std::string file, std::string text) { files_.push_back({std::move(file), std::move(text)}); }

  std::vector<sim::AssetError> Load(sim::AssetDB& into) const {
    return content::LoadContentFiles(files_, types_, into);
  }

  const sim::AssetRegistry& Types() const { return types_; }

 private:
  std::vector<content::ContentFile> files_;
  sim::AssetRegistry types_;
};

inline std::string Joined(const std::vector<sim::AssetError>& errors) {
  std::string all;
  for (const sim::AssetError& e : errors) all += e.Text() + "\n";
  return all;
}

}  // namespace ts::test
