// Database: storage with versioned migrations, read and write transactions.
//
// Open("sqlite:PATH") (or a plain path) gives SQLite: reads on four
// connections of their own and every write through one writer thread, which takes all
// the writes queued at that moment, runs each inside a savepoint of one
// transaction and commits them together (under synchronous=FULL a commit
// waits for the disk, so grouping is what lets many callers write at once).
// Open("postgres://user@127.0.0.1:PORT/name") gives PostgreSQL: a pool of
// connections, each write its own transaction, tried again when it lost a
// race on a unique key or a serialisation.
//
// Each write is answered only after its commit (or with its own error, which
// rolls back that write alone).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/engine/result.h"

namespace db {

// Schema step `version` (1, 2, ...): applied once, in order, in a transaction.
struct Migration {
  int version;
  std::string sql;
};

class Database {
 public:
  using Job = std::function<engine::Result<void>(Connection&)>;
  using Done = std::function<void(engine::Result<void>)>;

  static engine::Result<std::unique_ptr<Database>> Open(const std::string& location,
                                                        const std::vector<Migration>& migrations);
  // Finishes the queued writes first.
  virtual ~Database() = default;

  // Queues a write; `done` runs on a writer thread after the commit. A job
  // may run more than once (PostgreSQL tries a lost race again), so it keeps
  // its effects inside the transaction.
  virtual void Write(Job job, Done done) = 0;
  // Queues a write and waits for its commit.
  engine::Result<void> WriteNow(Job job);
  // Runs `read` in a read transaction.
  virtual engine::Result<void> Read(const std::function<engine::Result<void>(Connection&)>& read) = 0;

  int schemaVersion() const { return version_; }
  // Commits made so far (on SQLite each may carry many writes).
  virtual std::int64_t commits() const = 0;

 protected:
  int version_ = 0;
};

}  // namespace db
