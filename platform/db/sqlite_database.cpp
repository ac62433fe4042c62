/*
 * Migrates a SQLite file, then serves reads from pooled connections and writes from one thread.
 * Write queues a job; WriterLoop takes everything queued, runs it in one transaction and calls
 * each job's callback after the commit is settled. mutex_ guards the queue, the stop flag and the
 * commit count, while the writer connection belongs to the thread once that has started.
 */
#include "platform/db/sqlite_database.h"

namespace db {

namespace {

// The version sits in the file's header and is 0 in a new database, so no table is needed for it.
engine::Result<int> UserVersion(Connection& connection) {
  auto statement = connection.Prepare("PRAGMA user_version");
  if (!statement.ok()) return statement.error();
  auto row = statement.value()->Step();
  if (!row.ok()) return row.error();
  int version = static_cast<int>(statement.value()->Int(0));
  // Ends the read, which a statement left on its row would keep open.
  statement.value()->Reset();
  return version;
}

// Each migration commits by itself, so if the third fails the first two stay. The list must be in
// rising order, as the last entry is taken as the newest.
engine::Result<int> Migrate(Connection& connection, const std::vector<Migration>& migrations, const std::string& path) {
  auto current = UserVersion(connection);
  if (!current.ok()) return current.error();
  int version = current.value();
  int latest = migrations.empty() ? 0 : migrations.back().version;
  if (version > latest) {
    return engine::Error{path + " has schema version " + std::to_string(version) + ", newer than this program's " +
                         std::to_string(latest)};
  }
  for (const Migration& migration : migrations) {
    if (migration.version <= version) continue;
    std::string sql = "BEGIN IMMEDIATE;\n" + migration.sql + ";\nPRAGMA user_version=" +
                      std::to_string(migration.version) + ";\nCOMMIT;";
    auto done = connection.Execute(sql);
    if (!done.ok()) {
      (void)connection.Execute("ROLLBACK");
      return engine::Error{path + ": migration " + std::to_string(migration.version) + ": " + done.error().message};
    }
    version = migration.version;
  }
  return version;
}

}  // namespace

engine::Result<std::unique_ptr<Database>> SqliteDatabase::Open(const std::string& path,
                                                               const std::vector<Migration>& migrations) {
  std::unique_ptr<SqliteDatabase> database(new SqliteDatabase());
  auto writer = SqliteConnection::Open(path);
  if (!writer.ok()) return writer.error();
  database->writer_ = std::move(writer.value());
  auto version = Migrate(*database->writer_, migrations, path);
  if (!version.ok()) return version.error();
  database->version_ = version.value();
  for (int i = 0; i < kReaders; ++i) {
    auto reader = SqliteConnection::Open(path);
    if (!reader.ok()) return reader.error();
    database->readers_.Add(std::move(reader.value()));
  }
  // Started last, so the early returns above leave no thread; the destructor checks joinable for
  // that case.
  database->thread_ = std::thread([db = database.get()] { db->WriterLoop(); });
  return std::unique_ptr<Database>(std::move(database));
}

SqliteDatabase::~SqliteDatabase() {
  {
    std::lock_guard lock(mutex_);
    // The thread finishes the queue before it sees this as its end, so accepted writes still run.
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SqliteDatabase::Write(Job job, Done done) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      queue_.push_back({std::move(job), std::move(done)});
      wake_.notify_one();
      return;
    }
  }
  done(engine::Error{"the database is closing"});
}

engine::Result<void> SqliteDatabase::Read(const std::function<engine::Result<void>(Connection&)>& read) {
  return readers_.With([&](SqliteConnection& reader) {
    auto result = read(reader);
    // A statement left on a row would hold its old snapshot open after the connection returns to
    // the pool.
    reader.ResetAll();
    return result;
  });
}

std::int64_t SqliteDatabase::commits() const {
  std::lock_guard lock(mutex_);
  return commits_;
}

void SqliteDatabase::WriterLoop() {
  for (;;) {
    std::deque<Pending> batch;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and everything written
      // Takes the whole queue at once; writes arriving meanwhile form the next batch.
      batch.swap(queue_);
    }
    std::vector<engine::Result<void>> results;
    results.reserve(batch.size());
    auto begun = writer_->Execute("BEGIN IMMEDIATE");
    if (begun.ok()) {
      // With three jobs of which the second fails, the first and third are still committed, and
      // commits_ rises by one for the batch.
      for (Pending& pending : batch) {
        // A savepoint per write: a failing write takes back only itself.
        auto saved = writer_->Execute("SAVEPOINT write_job");
        engine::Result<void> result = saved.ok() ? pending.job(*writer_) : saved;
        writer_->ResetAll();
        // ROLLBACK TO undoes the work but keeps the savepoint, so RELEASE follows in both cases.
        if (!result.ok()) (void)writer_->Execute("ROLLBACK TO write_job");
        (void)writer_->Execute("RELEASE write_job");
        results.push_back(std::move(result));
      }
      auto committed = writer_->Execute("COMMIT");
      if (!committed.ok()) {
        (void)writer_->Execute("ROLLBACK");
        // Nothing was stored, so jobs that had succeeded must report the failure too.
        for (auto& result : results) result = committed;
      } else {
        std::lock_guard lock(mutex_);
        ++commits_;
      }
    } else {
      // No job ran; each gets the error from BEGIN.
      results.assign(batch.size(), begun);
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
      if (batch[i].done) batch[i].done(std::move(results[i]));
    }
  }
}

}  // namespace db
