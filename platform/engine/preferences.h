// Preferences: the local key-value store, kept in SQLite as prefs.sqlite3 in
// Application::persistentDataPath(), mode 0600 (it holds a credential).
//
// Changes are held in memory until Save(), which writes all of them in one
// transaction with synchronous=FULL, so a crash leaves either every old or
// every new value. The engine also saves on pause, on focus loss and on quit.
// A store that another process holds (its own save) is waited for up to 2 s
// before an open or a save gives up.
// A file that cannot be read is renamed aside to
// "prefs.sqlite3.corrupt-<UTC stamp>", logged, and replaced by an empty store;
// it is never deleted. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Preferences {
 public:
  // A key holding another kind of value reads as the default.
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);

  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);

  static bool HasKey(std::string_view key);
  // Every key that starts with the prefix, in byte order (unsaved changes included).
  static std::vector<std::string> KeysWithPrefix(std::string_view prefix);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes every change since the last save. False (and an error logged) when
  // the store could not be written; the changes stay held for the next try.
  static bool Save();

  // Forgets unsaved changes and closes the file; the next call opens the file
  // in the data folder of that moment. For tests that switch data folders.
  static void Close();
};

}  // namespace engine
