// Database: a SQLite file with versioned migrations, reads on a connection of
// their own and every write through one writer thread.
//
// The writer takes all the writes queued at that moment, runs each inside a
// savepoint of one transaction and commits them together: under
// synchronous=FULL a commit waits for the disk, so grouping is what lets many
// callers write at once. Each write is answered only after its commit (or
// with its own error, which rolls back that write alone).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

  static engine::Result<std::unique_ptr<Database>> Open(const std::string& path,
                                                        const std::vector<Migration>& migrations);
  // Finishes the queued writes first.
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Queues a write; `done` runs on the writer thread after the commit.
  void Write(Job job, Done done);
  // Queues a write and waits for its commit.
  engine::Result<void> WriteNow(Job job);
  // Runs `read` on the read connection (one reader at a time).
  engine::Result<void> Read(const std::function<engine::Result<void>(Connection&)>& read);

  int schemaVersion() const { return version_; }
  // Commits made so far (each may carry many writes).
  std::int64_t commits() const;

 private:
  Database() = default;
  void WriterLoop();

  struct Pending {
    Job job;
    Done done;
  };

  std::unique_ptr<Connection> writer_;
  std::unique_ptr<Connection> reader_;
  std::mutex readMutex_;
  int version_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Pending> queue_;
  bool stopping_ = false;
  std::int64_t commits_ = 0;
  std::thread thread_;
};

}  // namespace db
