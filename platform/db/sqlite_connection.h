// SqliteConnection: one SQLite connection with its prepared statements.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/sqlite_statement.h"

struct sqlite3;

namespace db {

class SqliteConnection final : public Connection {
 public:
  // WAL journal, synchronous=FULL, foreign keys on, 5 s busy wait.
  static engine::Result<std::unique_ptr<SqliteConnection>> Open(const std::string& path);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  engine::Result<Statement*> Prepare(const std::string& sql) override;
  engine::Result<void> Execute(const std::string& sql) override;
  int Changes() const override;
  void ResetAll() override;
  // The one writer runs one transaction at a time: nothing to wait for.
  engine::Result<void> LockKey(std::string_view) override { return {}; }

 private:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  std::map<std::string, std::unique_ptr<SqliteStatement>> statements_;
};

}  // namespace db
