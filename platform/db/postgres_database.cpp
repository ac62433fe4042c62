/*
 * Opens and migrates a pool of connections, then feeds queued writes to writer threads and lends
 * the remaining connections out for reads. Write puts a job in queue_, a WriterLoop takes it and
 * Run wraps it in a transaction; Read sends its callback through the same Run on the calling
 * thread. mutex_ guards the queue, the stop flag and the commit count, and is not held while a job
 * or its callback runs. The schema is up to date before the first writer thread starts.
 */
#include "platform/db/postgres_database.h"

#include "platform/engine/result.h"

namespace db {

namespace {

// Counts the first try, so a job is run again at most four times.
constexpr int kAttempts = 5;
// Held while migrating, so two servers starting at once migrate one after the other.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(4782001)";

// Runs the pending migrations in one transaction: if the third fails, the first two are taken back
// as well. The advisory lock comes before the version is read, so a second server waits and then
// reads the version the first one committed. The lock ends with the transaction.
engine::Result<int> Migrate(PostgresConnection& c, const std::vector<Migration>& migrations) {
  auto begun = c.Begin();
  if (!begun.ok()) return begun.error();
  auto fail = [&](const engine::Error& error) {
    c.Abort();
    return error;
  };
  for (const char* sql : {kMigrationLock, "CREATE TABLE IF NOT EXISTS turfstorm_schema (version INTEGER NOT NULL)"}) {
    auto done = c.Execute(sql);
    if (!done.ok()) return fail(done.error());
  }
  auto read = c.Prepare("SELECT version FROM turfstorm_schema");
  if (!read.ok()) return fail(read.error());
  auto row = read.value()->Step();
  if (!row.ok()) return fail(row.error());
  int version = row.value() ? static_cast<int>(read.value()->Int(0)) : 0;
  bool hasRow = row.value();
  read.value()->Reset();
  // A new table has no row, and the UPDATE below would match nothing without one.
  if (!hasRow) {
    auto inserted = c.Execute("INSERT INTO turfstorm_schema (version) VALUES (0)");
    if (!inserted.ok()) return fail(inserted.error());
  }
  // The last entry counts as the newest, so the list must be in rising order: with 1, 3, 2 the
  // loop below would skip 2.
  int latest = migrations.empty() ? 0 : migrations.back().version;
  if (version > latest) {
    return fail(engine::Error{"the database has schema version " + std::to_string(version) +
                              ", newer than this program's " + std::to_string(latest)});
  }
  for (const Migration& migration : migrations) {
    if (migration.version <= version) continue;
    auto done = c.Execute(migration.sql);
    if (!done.ok())
      return fail(engine::Error{"migration " + std::to_string(migration.version) + ": " + done.error().message});
    done = c.Execute("UPDATE turfstorm_schema SET version = " + std::to_string(migration.version));
    if (!done.ok()) return fail(done.error());
    version = migration.version;
  }
  auto committed = c.Commit();
  if (!committed.ok()) return committed.error();
  return version;
}

}  // namespace

engine::Result<std::unique_ptr<Database>> PostgresDatabase::Open(const std::string& url,
                                                                 const std::vector<Migration>& migrations) {
  std::unique_ptr<PostgresDatabase> database(new PostgresDatabase());
  // With kPoolSize at 16, connections 0 to 7 become writers and 8 to 15 readers. Connection 0
  // migrates before the others open.
  for (int i = 0; i < kPoolSize; ++i) {
    auto connection = PostgresConnection::Open(url);
    if (!connection.ok()) return connection.error();
    if (i == 0) {
      auto version = Migrate(*connection.value(), migrations);
      if (!version.ok()) return version.error();
      database->version_ = version.value();
    }
    if (i < kPoolSize / 2) {
      database->writers_.push_back(std::move(connection.value()));
    } else {
      database->readers_.Add(std::move(connection.value()));
    }
  }
  // Started last, so a failed connection above returns with no thread running.
  for (auto& writer : database->writers_) {
    database->threads_.emplace_back([db = database.get(), c = writer.get()] { db->WriterLoop(*c); });
  }
  return std::unique_ptr<Database>(std::move(database));
}

PostgresDatabase::~PostgresDatabase() {
  {
    // Set under the mutex: a writer between its check and its sleep would otherwise miss the
    // notify.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Writers empty the queue before they return, so this waits for the writes already accepted.
  for (auto& thread : threads_) thread.join();
}

void PostgresDatabase::Write(Job job, Done done) {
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

// Only a failure marked retryable runs the job again, in a new transaction. The job must therefore
// stand being repeated, also in what it changes outside the database.
engine::Result<void> PostgresDatabase::Run(PostgresConnection& connection, const Job& job, bool write) {
  for (int attempt = 1;; ++attempt) {
    auto begun = connection.Begin();
    if (!begun.ok()) return begun;
    engine::Result<void> result = job(connection);
    if (result.ok()) {
      auto committed = connection.Commit();
      if (committed.ok()) {
        if (write) {
          std::lock_guard lock(mutex_);
          ++commits_;
        }
        return {};
      }
      result = committed;
    } else {
      connection.Abort();
    }
    if (!connection.TakeRetryable() || attempt == kAttempts) return result;
  }
}

// Jobs leave the queue in order, but eight writers run side by side, so a later job can commit
// first.
void PostgresDatabase::WriterLoop(PostgresConnection& connection) {
  for (;;) {
    Pending pending;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and everything written
      pending = std::move(queue_.front());
      queue_.pop_front();
    }
    auto result = Run(connection, pending.job, true);
    if (pending.done) pending.done(std::move(result));
  }
}

engine::Result<void> PostgresDatabase::Read(const std::function<engine::Result<void>(Connection&)>& read) {
  return readers_.With([&](PostgresConnection& reader) { return Run(reader, read, false); });
}

std::int64_t PostgresDatabase::commits() const {
  std::lock_guard lock(mutex_);
  return commits_;
}

}  // namespace db
