// Connection: one connection to the database with its prepared statements,
// kept for reuse. Used by one thread at a time (the Database hands them out,
// each inside a transaction).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/db/statement.h"
#include "platform/engine/result.h"

namespace db {

class Connection {
 public:
  // A SQLite connection: WAL journal, synchronous=FULL, foreign keys on, 5 s
  // busy wait.
  static engine::Result<std::unique_ptr<Connection>> Open(const std::string& path);
  virtual ~Connection() = default;

  // The statement for this SQL text, prepared once and reset for new
  // bindings. Fails on SQL that does not prepare (a programming error).
  // Parameters are written $1..$n (SQLite also takes ?1..?n); the same text
  // serves both engines.
  virtual engine::Result<Statement*> Prepare(const std::string& sql) = 0;
  // Runs fixed SQL of the program itself (schema, transactions); never
  // anything built from outside input.
  virtual engine::Result<void> Execute(const std::string& sql) = 0;
  // Rows changed by the last statement.
  virtual int Changes() const = 0;
  // Resets every kept statement: one left stepping would hold its read
  // snapshot open, and later reads would not see newer commits.
  virtual void ResetAll() = 0;
  // Until the transaction ends, another transaction naming the same key
  // waits. SQLite's one writer serialises every write already; PostgreSQL
  // takes an advisory lock.
  virtual engine::Result<void> LockKey(std::string_view key) = 0;
};

}  // namespace db
