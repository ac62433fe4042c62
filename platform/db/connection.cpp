/*
 * Opens and configures a SQLite handle and keeps its prepared statements in a map keyed by their
 * SQL text. Prepare hands out pointers into that map, so two users of the same text share one
 * statement, and the pointers end with the connection.
 */
#include "platform/db/connection.h"

#include <sqlite3.h>

namespace db {

engine::Result<std::unique_ptr<Connection>> Connection::Open(const std::string& path) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite can leave a handle even when opening fails, so it gets its owner before rc is checked;
  // every return then closes it.
  std::unique_ptr<Connection> connection(new Connection(raw));
  if (rc != SQLITE_OK) return engine::Error{"cannot open " + path + ": " + sqlite3_errmsg(raw)};
  sqlite3_busy_timeout(raw, 5000);
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
    auto done = connection->Execute(pragma);
    if (!done.ok()) return engine::Error{path + ": " + done.error().message};
  }
  return connection;
}

Connection::~Connection() {
  // The statements go first: sqlite3_close refuses to close a handle that still has unfinalised
  // ones.
  statements_.clear();
  sqlite3_close(db_);
}

engine::Result<Statement*> Connection::Prepare(const std::string& sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) {
    found->second->Reset();
    return found->second.get();
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
      SQLITE_OK) {
    return engine::Error{std::string("SQLite cannot prepare: ") + sqlite3_errmsg(db_)};
  }
  // Reached only after a successful prepare, so failed SQL leaves no entry behind.
  auto& slot = statements_[sql];
  slot = std::make_unique<Statement>(db_, stmt);
  return slot.get();
}

engine::Result<void> Connection::Execute(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errmsg(db_);
    // SQLite allocated the message; text already holds a copy.
    sqlite3_free(message);
    return engine::Error{"SQLite: " + text};
  }
  return {};
}

int Connection::Changes() const { return sqlite3_changes(db_); }

void Connection::ResetAll() {
  for (auto& [sql, statement] : statements_) statement->Reset();
}

}  // namespace db
