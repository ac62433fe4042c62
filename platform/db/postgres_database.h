// PostgresDatabase: a pool of PostgreSQL connections (see Database). Writes
// queue for the writer threads, each with a connection of its own; reads
// borrow one of the reading connections on the caller's thread. Every job is
// its own transaction, tried up to five times when it lost a race.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/db/connection_pool.h"
#include "platform/db/database.h"
#include "platform/db/postgres_connection.h"

namespace db {

class PostgresDatabase final : public Database {
 public:
  static constexpr int kPoolSize = 16;

  static engine::Result<std::unique_ptr<Database>> Open(const std::string& url,
                                                        const std::vector<Migration>& migrations);
  ~PostgresDatabase() override;

  void Write(Job job, Done done) override;
  engine::Result<void> Read(const std::function<engine::Result<void>(Connection&)>& read) override;
  std::int64_t commits() const override;

 private:
  PostgresDatabase() = default;
  void WriterLoop(PostgresConnection& connection);
  engine::Result<void> Run(PostgresConnection& connection, const Job& job, bool write);

  struct Pending {
    Job job;
    Done done;
  };

  std::vector<std::unique_ptr<PostgresConnection>> writers_;
  ConnectionPool<PostgresConnection> readers_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Pending> queue_;
  bool stopping_ = false;
  std::int64_t commits_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace db
