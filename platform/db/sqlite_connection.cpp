/*
 * Opens SQLite connections and keeps their prepared statements for reuse. SQL written with $1
 * parameters is translated once, when Prepare first meets it, and then found again by its original
 * text. The connection owns the statements, so the pointers it hands out last as long as it does.
 */
#include "platform/db/sqlite_connection.h"

#include <sqlite3.h>

namespace db {

engine::Result<std::unique_ptr<Connection>> Connection::Open(const std::string& path) {
  auto opened = SqliteConnection::Open(path);
  if (!opened.ok()) return opened.error();
  return std::unique_ptr<Connection>(std::move(opened.value()));
}

engine::Result<std::unique_ptr<SqliteConnection>> SqliteConnection::Open(const std::string& path) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite usually hands back a handle even when opening fails; owning it before the check closes
  // it on that path too.
  std::unique_ptr<SqliteConnection> connection(new SqliteConnection(raw));
  if (rc != SQLITE_OK) return engine::Error{"cannot open " + path + ": " + sqlite3_errmsg(raw)};
  sqlite3_busy_timeout(raw, 5000);
  // SQLite keeps foreign_keys per connection, so each one must turn it on.
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
    auto done = connection->Execute(pragma);
    if (!done.ok()) return engine::Error{path + ": " + done.error().message};
  }
  return connection;
}

SqliteConnection::~SqliteConnection() {
  // Statements go first: sqlite3_close refuses to close while any is still unfinalised.
  statements_.clear();
  sqlite3_close(db_);
}

namespace {

// "$1" becomes "?1" outside quoted text: SQLite would take "$1" for a named
// parameter numbered by first use, not by its digits.
std::string NumberedParameters(const std::string& sql) {
  std::string out;
  out.reserve(sql.size());
  char quote = 0;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    char c = sql[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '$' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') {
      c = '?';
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace

// The same text yields the same statement, reset: preparing it again while still walking its rows
// ends that walk.
engine::Result<Statement*> SqliteConnection::Prepare(const std::string& sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) {
    found->second->Reset();
    return found->second.get();
  }
  std::string text = NumberedParameters(sql);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
      SQLITE_OK) {
    return engine::Error{std::string("SQLite cannot prepare: ") + sqlite3_errmsg(db_)};
  }
  // Stored only after success, so a failed text leaves no empty entry behind.
  auto& slot = statements_[sql];
  slot = std::make_unique<SqliteStatement>(db_, stmt);
  return slot.get();
}

engine::Result<void> SqliteConnection::Execute(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // The message is copied before sqlite3_free releases it.
    std::string text = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return engine::Error{"SQLite: " + text};
  }
  return {};
}

int SqliteConnection::Changes() const { return sqlite3_changes(db_); }

void SqliteConnection::ResetAll() {
  for (auto& [sql, statement] : statements_) statement->Reset();
}

}  // namespace db
