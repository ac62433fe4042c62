// Connection: one SQLite connection with its prepared statements, kept for
// reuse. Used by one thread at a time (the Database hands them out).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/db/statement.h"
#include "platform/engine/result.h"

struct sqlite3;

namespace db {

class Connection {
 public:
  // WAL journal, synchronous=FULL, foreign keys on, 5 s busy wait.
  static engine::Result<std::unique_ptr<Connection>> Open(const std::string& path);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The statement for this SQL text, prepared once and reset for new
  // bindings. Fails on SQL that does not prepare (a programming error).
  // Parameters are written $1..$n (or ?1..?n), in quoted text neither.
  engine::Result<Statement*> Prepare(const std::string& sql);
  // Runs fixed SQL of the program itself (schema, transactions); never
  // anything built from outside input.
  engine::Result<void> Execute(const std::string& sql);
  // Rows changed by the last statement.
  int Changes() const;
  // Resets every kept statement: one left stepping would hold its read
  // snapshot open, and later reads would not see newer commits.
  void ResetAll();

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  std::map<std::string, std::unique_ptr<Statement>> statements_;
};

}  // namespace db
