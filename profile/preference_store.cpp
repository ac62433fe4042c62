/*
 * Passes preference calls on to the store in use, which at start is the one that forwards to
 * engine::Preferences. Get and Override share a single pointer for the whole process.
 */
#include "profile/preference_store.h"

#include "platform/engine/preferences.h"

namespace ts {

namespace {

class LocalPreferences final : public PreferenceStore {
 public:
  std::string GetString(std::string_view key) override { return engine::Preferences::GetString(key); }
  bool HasKey(std::string_view key) override { return engine::Preferences::HasKey(key); }
  void SetString(std::string_view key, std::string_view value) override { engine::Preferences::SetString(key, value); }
  void DeleteKey(std::string_view key) override { engine::Preferences::DeleteKey(key); }
  std::vector<std::string> KeysWithPrefix(std::string_view prefix) override {
    return engine::Preferences::KeysWithPrefix(prefix);
  }
  bool Save() override { return engine::Preferences::Save(); }
};

LocalPreferences local;
PreferenceStore* current = &local;

}  // namespace

PreferenceStore& PreferenceStore::Get() { return *current; }

// The store is not owned: it has to live until another call replaces it, and nullptr restores the
// local one.
void PreferenceStore::Override(PreferenceStore* store) { current = store ? store : &local; }

}  // namespace ts
