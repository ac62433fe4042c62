// SqliteStatement: a prepared SQLite statement.
#pragma once

#include "platform/db/statement.h"

// Declared here so that includers do not need sqlite3.h.
struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteStatement final : public Statement {
 public:
  // Takes over stmt, which the destructor finalises, but only borrows db.
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~SqliteStatement() override;
  // A copy would finalise the same handle twice.
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  using Statement::Bind;
  Statement& Bind(int index, std::int64_t value) override;
  Statement& Bind(int index, std::string_view text) override;
  Statement& BindNull(int index) override;
  engine::Result<bool> Step() override;
  std::int64_t Int(int column) const override;
  std::string Text(int column) const override;
  bool IsNull(int column) const override;
  void Reset() override;

 private:
  // Used for error texts; the connection must outlive the statement.
  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

}  // namespace db
