// PreferenceStore: where the profile and the session counters are kept. It
// is the local preferences (engine::Preferences) unless a test puts its own
// store in between, such as a spy that counts writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ts {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual std::string GetString(std::string_view key) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Every key that starts with the prefix, in byte order.
  virtual std::vector<std::string> KeysWithPrefix(std::string_view prefix) = 0;
  // Writes the changes to storage at once, atomically; false when it could not.
  virtual bool Save() = 0;

  // The store in use.
  static PreferenceStore& Get();
  // Puts `store` in place of the local preferences; nullptr goes back to them.
  static void Override(PreferenceStore* store);
};

}  // namespace ts
