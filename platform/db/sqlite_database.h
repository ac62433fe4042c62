// SqliteDatabase: a SQLite file; reads on connections of their own (WAL lets
// them run beside the writer and each other), every
// write through one writer thread that commits the queued writes together,
// each in a savepoint of its own (see Database).
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/db/connection_pool.h"
#include "platform/db/database.h"
#include "platform/db/sqlite_connection.h"

namespace db {

class SqliteDatabase final : public Database {
 public:
  static engine::Result<std::unique_ptr<Database>> Open(const std::string& path,
                                                        const std::vector<Migration>& migrations);
  ~SqliteDatabase() override;

  void Write(Job job, Done done) override;
  engine::Result<void> Read(const std::function<engine::Result<void>(Connection&)>& read) override;
  std::int64_t commits() const override;

 private:
  SqliteDatabase() = default;
  void WriterLoop();

  struct Pending {
    Job job;
    Done done;
  };

  std::unique_ptr<SqliteConnection> writer_;
  static constexpr int kReaders = 4;
  ConnectionPool<SqliteConnection> readers_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Pending> queue_;
  bool stopping_ = false;
  std::int64_t commits_ = 0;
  std::thread thread_;
};

}  // namespace db
