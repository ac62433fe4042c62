/*
 * Keeps typed key-value preferences in memory, backed by a SQLite table. The first access opens
 * the database and loads every row of a known kind; reads are then answered from the map. Setters
 * and deletes change the map and note the key as dirty or deleted, and nothing reaches the file
 * until Save writes those changes in one transaction. A corrupt file is moved aside and replaced
 * by an empty store. If the database cannot be used, preferences still work in memory, but Save
 * fails once there are changes to write.
 */
#include "platform/engine/preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The numbers are written to the kind column and matched by the literals in Load, so existing ones
// must not change.
enum class Kind { String = 0, Int = 1, Float = 2 };

constexpr int kBusyTimeoutMs = 2000;

struct Value {
  Kind kind = Kind::String;
  std::string text;
  long long integer = 0;
  double real = 0;
};

// Every dirty key is present in values, and no key is both dirty and deleted. Put, DeleteKey and
// DeleteAll keep this, and Save relies on it.
struct Store {
  bool open = false;
  sqlite3* db = nullptr;  // nullptr: memory only (the folder could not be used)
  std::string path;
  std::map<std::string, Value, std::less<>> values;
  std::set<std::string, std::less<>> dirty;
  std::set<std::string, std::less<>> deleted;
  bool delete_all = false;

  ~Store() {
    if (db) sqlite3_close(db);
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

// One statement with bound parameters, finalised on every path.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;

  bool ok() const { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE; }
  int rc() const { return rc_; }
  sqlite3_stmt* get() { return stmt_; }

  void BindText(int i, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the text need not outlive the call.
    if (ok()) rc_ = sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void BindInt(int i, long long v) {
    if (ok()) rc_ = sqlite3_bind_int64(stmt_, i, v);
  }
  void BindReal(int i, double v) {
    if (ok()) rc_ = sqlite3_bind_double(stmt_, i, v);
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() {
    // A failed prepare or bind is held in rc_ and returned here without running anything, so
    // callers need to check only the result of Step.
    if (!ok()) return rc_;
    rc_ = sqlite3_step(stmt_);
    return rc_;
  }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    rc_ = SQLITE_OK;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

// Runs a fixed statement; SQLITE_OK on success, else the error code.
int Run(sqlite3* db, const char* sql) {
  Statement s(db, sql);
  int rc = s.Step();
  while (rc == SQLITE_ROW) rc = s.Step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool IsCorrupt(int rc) {
  // Extended codes carry the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string UtcStamp() {
  // yyyyMMddHHmmssfffffff: the stamp format of preference values.
  auto now = Time::UtcNow();
  auto ticks = std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(
                   now.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ticks / 10000000);
  long long fraction = ticks % 10000000;
  // Division rounds toward zero, so a time before 1970 leaves a negative fraction: -1 tick gives 0
  // seconds and -1, corrected to -1 second and 9999999.
  if (fraction < 0) {
    fraction += 10000000;
    --seconds;
  }
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d%02d%07lld", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, fraction);
  return buffer;
}

// Loads every row into the store; the SQLite code of the first failure.
int Load(Store& s) {
  int rc = Run(s.db, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return rc;
  rc = Run(s.db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
  if (rc != SQLITE_OK) return rc;
  {
    Statement check(s.db, "PRAGMA quick_check");
    if (check.Step() != SQLITE_ROW) return check.rc();
    auto result = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    // quick_check reports damage as row text, not as an error code, so it is turned into a code
    // that IsCorrupt recognises.
    if (!result || std::string_view(result) != "ok") return SQLITE_CORRUPT;
  }
  Statement select(s.db, "SELECT key, kind, value FROM prefs");
  int step;
  while ((step = select.Step()) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    // Read as bytes with a length, so a key with a zero byte inside comes back whole.
    auto key_bytes = static_cast<const char*>(sqlite3_column_blob(row, 0));
    std::string key(key_bytes ? key_bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    Value v;
    switch (sqlite3_column_int(row, 1)) {
      case 0: {
        v.kind = Kind::String;
        auto bytes = static_cast<const char*>(sqlite3_column_blob(row, 2));
        v.text.assign(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
        break;
      }
      case 1:
        v.kind = Kind::Int;
        v.integer = sqlite3_column_int64(row, 2);
        break;
      case 2:
        v.kind = Kind::Float;
        v.real = sqlite3_column_double(row, 2);
        break;
      default:
        continue;  // a kind this build does not know: leave it alone
    }
    s.values[key] = std::move(v);
  }
  return step == SQLITE_DONE ? SQLITE_OK : step;
}

void CloseDb(Store& s) {
  if (s.db) sqlite3_close(s.db);
  s.db = nullptr;
}

// Moves an unreadable file (and its journal) aside; never deletes it.
void MoveAside(const std::string& path) {
  std::string aside = path + ".corrupt-" + UtcStamp();
  std::error_code ec;
  // If the name is taken, a counter is added, so the rename does not overwrite a file set aside
  // earlier.
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    Log::Error("[Preferences] Could not move the unreadable store " + path + " aside: " + ec.message() +
               "; preferences are kept in memory only");
    return;
  }
  // These belong to the moved database; left behind, they could be taken for those of the new one
  // at the same path.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
  }
  Log::Error("[Preferences] The store " + path + " could not be read; it was moved to " + aside +
             " and an empty store replaces it");
}

// Returns false only for a corrupt file, which tells Opened to consider a second try. True also
// covers a store left in memory only, with db null.
bool OpenDb(Store& s) {
  // The store holds the device's credential: only this user may read it
  // (SQLite gives its journals the file's mode).
  int fd = ::open(s.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  int rc = sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Another process on the same data folder holds the file for a moment
  // (its own save): wait for it rather than fail.
  if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(s.db, kBusyTimeoutMs);
  if (rc == SQLITE_OK) rc = Load(s);
  if (rc == SQLITE_OK) return true;
  // Taken before CloseDb, since the text belongs to the connection.
  std::string message = s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc);
  CloseDb(s);
  s.values.clear();
  if (IsCorrupt(rc)) {
    MoveAside(s.path);
    return false;
  }
  Log::Error("[Preferences] Cannot open " + s.path + ": " + message + "; preferences are kept in memory only");
  return true;  // not worth a second try
}

Store& Opened() {
  Store& s = TheStore();
  if (s.open) return s;
  // Set before the attempt, so a failed open is not repeated on every access.
  s.open = true;
  std::string dir = Application::persistentDataPath();
  s.path = dir + "/prefs.sqlite3";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!OpenDb(s) && !fs::exists(s.path, ec)) OpenDb(s);  // moved aside: start afresh
  return s;
}

const Value* Find(std::string_view key, Kind kind) {
  Store& s = Opened();
  auto it = s.values.find(key);
  // A key stored under another kind counts as missing: GetInt on a string gives the fallback.
  if (it == s.values.end() || it->second.kind != kind) return nullptr;
  return &it->second;
}

void Put(std::string_view key, Value v) {
  Store& s = Opened();
  std::string k(key);
  s.values[k] = std::move(v);
  s.deleted.erase(k);
  s.dirty.insert(std::move(k));
}

}  // namespace

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  const Value* v = Find(key, Kind::String);
  return v ? v->text : std::string(fallback);
}

int Preferences::GetInt(std::string_view key, int fallback) {
  const Value* v = Find(key, Kind::Int);
  return v ? static_cast<int>(v->integer) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
  const Value* v = Find(key, Kind::Float);
  return v ? static_cast<float>(v->real) : fallback;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Put(key, Value{Kind::String, std::string(value), 0, 0});
}

void Preferences::SetInt(std::string_view key, int value) { Put(key, Value{Kind::Int, {}, value, 0}); }

void Preferences::SetFloat(std::string_view key, float value) { Put(key, Value{Kind::Float, {}, 0, value}); }

bool Preferences::HasKey(std::string_view key) {
  Store& s = Opened();
  return s.values.find(key) != s.values.end();
}

std::vector<std::string> Preferences::KeysWithPrefix(std::string_view prefix) {
  Store& s = Opened();
  std::vector<std::string> keys;
  // Keys are sorted, so those sharing a prefix sit together: with "a", "a.x", "a.y" and "b", the
  // prefix "a." starts at "a.x" and stops at "b".
  for (auto it = s.values.lower_bound(prefix); it != s.values.end() && it->first.starts_with(prefix); ++it)
    keys.push_back(it->first);
  return keys;
}

void Preferences::DeleteKey(std::string_view key) {
  Store& s = Opened();
  std::string k(key);
  s.values.erase(k);
  s.dirty.erase(k);
  // Recorded even when values lacks the key, so a row Load skipped for its unknown kind is removed
  // too.
  s.deleted.insert(std::move(k));
}

void Preferences::DeleteAll() {
  Store& s = Opened();
  s.values.clear();
  s.dirty.clear();
  s.deleted.clear();
  // Save empties the table first and then writes the dirty keys, so values set after this call
  // survive.
  s.delete_all = true;
}

bool Preferences::Save() {
  Store& s = Opened();
  if (s.dirty.empty() && s.deleted.empty() && !s.delete_all) return true;
  if (!s.db) {
    Log::Error("[Preferences] Not saved: the store " + s.path + " is not open");
    return false;
  }
  auto fail = [&](const char* what) {
    // The message is read before ROLLBACK, which would replace it.
    Log::Error(std::string("[Preferences] Save failed (") + what + "): " + sqlite3_errmsg(s.db));
    Run(s.db, "ROLLBACK");
    return false;
  };
  // Takes the write lock at once, so any wait for another process happens here, before the first
  // change.
  if (Run(s.db, "BEGIN IMMEDIATE") != SQLITE_OK) return fail("begin");
  if (s.delete_all && Run(s.db, "DELETE FROM prefs") != SQLITE_OK) return fail("delete all");
  {
    Statement erase(s.db, "DELETE FROM prefs WHERE key = ?1");
    for (const std::string& key : s.deleted) {
      erase.BindText(1, key);
      if (erase.Step() != SQLITE_DONE) return fail("delete");
      erase.Reset();
    }
    Statement write(s.db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
    for (const std::string& key : s.dirty) {
      const Value& v = s.values.at(key);
      write.BindText(1, key);
      write.BindInt(2, static_cast<int>(v.kind));
      switch (v.kind) {
        case Kind::String: write.BindText(3, v.text); break;
        case Kind::Int: write.BindInt(3, v.integer); break;
        case Kind::Float: write.BindReal(3, v.real); break;
      }
      if (write.Step() != SQLITE_DONE) return fail("write");
      write.Reset();
    }
  }
  if (Run(s.db, "COMMIT") != SQLITE_OK) return fail("commit");
  // Cleared only after the commit, so a failed save leaves every change pending for the next call.
  s.dirty.clear();
  s.deleted.clear();
  s.delete_all = false;
  return true;
}

// Unsaved changes are dropped, so call Save first to keep them. The next access asks for the data
// path again and reloads.
void Preferences::Close() {
  Store& s = TheStore();
  CloseDb(s);
  s.open = false;
  s.path.clear();
  s.values.clear();
  s.dirty.clear();
  s.deleted.clear();
  s.delete_all = false;
}

}  // namespace engine
