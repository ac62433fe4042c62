/*
 * Exercises Database through its public interface, first on SQLite files in a temporary directory
 * and then on a PostgreSQL server if one is configured. The tests cover migrations across
 * reopening, parameter binding, grouped commits, the rollback of a single failing write and races
 * on one key. Put and Get are the shared write and read; Put runs inside a job, while Get opens a
 * read transaction of its own and so sees only committed data.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/postgres_test_support.h"
#include "platform/engine/test_support.h"

namespace db {
namespace {

using engine::Result;

// Neither step can run twice on one database, since the table or the column would already exist.
// Reopening therefore succeeds only if the applied steps are skipped.
const std::vector<Migration> kSchema = {
    {1, "CREATE TABLE items (name TEXT PRIMARY KEY, value INTEGER NOT NULL)"},
    {2, "ALTER TABLE items ADD COLUMN note TEXT"},
};

// Inserts the row or overwrites its value, so it can be repeated for one name. An overwrite leaves
// the note column alone.
Result<void> Put(Connection& c, const std::string& name, std::int64_t value) {
  auto st = c.Prepare("INSERT INTO items (name, value) VALUES ($1, $2) "
                      "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
  if (!st.ok()) return st.error();
  return st.value()->BindAll(name, value).Run();
}

// A missing row gives nullopt, which the tests use to show that a write was rolled back. A failed
// read also gives nullopt but fails the test as well.
std::optional<std::int64_t> Get(Database& db, const std::string& name) {
  std::optional<std::int64_t> value;
  auto done = db.Read([&](Connection& c) -> Result<void> {
    auto st = c.Prepare("SELECT value FROM items WHERE name = $1");
    if (!st.ok()) return st.error();
    st.value()->Bind(1, name);
    auto row = st.value()->Step();
    if (!row.ok()) return row.error();
    if (row.value()) value = st.value()->Int(0);
    return {};
  });
  EXPECT_TRUE(done.ok());
  return value;
}

std::string Pragma(Connection& c, const std::string& sql) {
  auto st = c.Prepare(sql);
  EXPECT_TRUE(st.ok());
  EXPECT_TRUE(st.value()->Step().value());
  return st.value()->Text(0);
}

TEST(DatabaseTest, MigratesOnceAndRefusesANewerFile) {
  engine::testing::TempDir dir;
  std::string path = dir / "t.sqlite3";
  {
    auto first = Database::Open(path, {kSchema[0]});
    ASSERT_TRUE(first.ok()) << first.error().message;
    EXPECT_EQ(first.value()->schemaVersion(), 1);
    ASSERT_TRUE(first.value()->WriteNow([](Connection& c) { return Put(c, "a", 1); }).ok());
  }
  {
    // The file is at version 1, so only step 2 is left to run.
    auto second = Database::Open(path, kSchema);
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_EQ(second.value()->schemaVersion(), 2);
    EXPECT_EQ(Get(*second.value(), "a"), 1);  // the data survived the step
    auto done = second.value()->Read([](Connection& c) -> Result<void> {
      EXPECT_EQ(Pragma(c, "PRAGMA journal_mode"), "wal");
      EXPECT_EQ(Pragma(c, "PRAGMA synchronous"), "2");  // FULL
      return {};
    });
    EXPECT_TRUE(done.ok());
  }
  // The file now stands at version 2 while this caller knows only step 1, so opening must fail
  // instead of working on an unknown schema.
  auto older = Database::Open(path, {kSchema[0]});
  ASSERT_FALSE(older.ok());
  EXPECT_NE(older.error().message.find("newer"), std::string::npos);

  // Step 1 succeeds and step 2 fails, and the error has to name the step.
  auto broken = Database::Open(dir / "b.sqlite3", {{1, "CREATE TABLE x (a)"}, {2, "NOT SQL"}});
  ASSERT_FALSE(broken.ok());
  EXPECT_NE(broken.error().message.find("migration 2"), std::string::npos);
  // This open succeeds only if the file stayed at version 1; a recorded version 2 would be refused
  // as newer, as above.
  auto reopened = Database::Open(dir / "b.sqlite3", {{1, "CREATE TABLE x (a)"}});
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ(reopened.value()->schemaVersion(), 1);  // the failed step left nothing behind
}

TEST(DatabaseTest, NumberedParametersBindByTheirDigitsOutsideQuotes) {
  engine::testing::TempDir dir;
  auto db = Database::Open(dir / "t.sqlite3", kSchema);
  ASSERT_TRUE(db.ok());
  auto written = db.value()->WriteNow([](Connection& c) -> Result<void> {
    // The UPDATE below needs an existing row, so one is written first in the same transaction.
    auto put = Put(c, "a", 1);
    if (!put.ok()) return put;
    // $2 before $1, and a "$1" inside a text that stays text.
    auto st = c.Prepare("UPDATE items SET value = $2, note = '$1' || $1 WHERE name = $1");
    if (!st.ok()) return st.error();
    // The arguments go by parameter number, not by their place in the SQL: $1 is "a" in both uses
    // and $2 is 7. The note becomes the literal '$1' joined with "a", which is "$1a".
    return st.value()->BindAll("a", 7).Run();
  });
  ASSERT_TRUE(written.ok()) << written.error().message;
  EXPECT_EQ(Get(*db.value(), "a"), 7);
  auto read = db.value()->Read([](Connection& c) -> Result<void> {
    EXPECT_EQ(Pragma(c, "SELECT note FROM items WHERE name = 'a'"), "$1a");
    return {};
  });
  EXPECT_TRUE(read.ok());
}

TEST(DatabaseTest, ConcurrentWritesCommitTogetherAndAFailingOneTakesBackOnlyItself) {
  engine::testing::TempDir dir;
  auto opened = Database::Open(dir / "t.sqlite3", kSchema);
  ASSERT_TRUE(opened.ok());
  Database& db = *opened.value();

  constexpr int kThreads = 16, kEach = 40;
  std::atomic<int> acknowledged{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // Each thread writes a name of its own, so no other thread can change the value between
        // the write and the read that checks it.
        std::string name = "t" + std::to_string(t);
        auto done = db.WriteNow([&](Connection& c) { return Put(c, name, i); });
        EXPECT_TRUE(done.ok());
        // Acknowledged means committed: a read sees it at once.
        EXPECT_EQ(Get(db, name), i);
        ++acknowledged;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(acknowledged.load(), kThreads * kEach);
  // 16 threads with 40 writes each make 640 acknowledged writes. Fewer commits than that means
  // that some commit carried several.
  EXPECT_LT(db.commits(), kThreads * kEach);  // grouped

  // In one batch: a good write, a failing one, a good one.
  std::promise<void> gate;
  auto hold = gate.get_future().share();
  // Blocks the single writer thread until the gate opens, so the three writes queued below wait
  // together and are taken as one batch. The future is shared because the job must be copyable.
  db.Write([hold](Connection&) -> Result<void> { hold.wait(); return {}; }, nullptr);
  std::vector<std::future<Result<void>>> results;
  // Queues without waiting, unlike WriteNow, which would block here because the writer is held.
  // The results keep the order of the calls.
  auto queue = [&](Database::Job job) {
    auto promise = std::make_shared<std::promise<Result<void>>>();
    results.push_back(promise->get_future());
    db.Write(std::move(job), [promise](Result<void> r) { promise->set_value(r); });
  };
  queue([](Connection& c) { return Put(c, "good1", 1); });
  // The row is really inserted before the job reports its error, so the later check proves a
  // rollback and not merely a skipped write.
  queue([](Connection& c) -> Result<void> {
    auto put = Put(c, "bad", 1);
    if (!put.ok()) return put;
    return engine::Error{"refused"};
  });
  queue([](Connection& c) { return Put(c, "it's; \"quoted\"", 3); });
  // Opened only after all three are queued; any earlier and the writer could start on a smaller
  // batch.
  gate.set_value();
  EXPECT_TRUE(results[0].get().ok());
  auto refused = results[1].get();
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message, "refused");
  EXPECT_TRUE(results[2].get().ok());
  // The writes before and after the refused one both survive, so its rollback did not reach its
  // neighbours in the transaction.
  EXPECT_EQ(Get(db, "good1"), 1);
  EXPECT_EQ(Get(db, "bad"), std::nullopt);
  EXPECT_EQ(Get(db, "it's; \"quoted\""), 3);
}

// The same interface on PostgreSQL: migrations, a failing write that takes
// back only itself, and writes that race on one key.
TEST(PostgresDatabaseTest, MigratesAndResolvesRacesOnOneKey) {
  if (testing::PostgresServer().empty()) GTEST_SKIP() << testing::kNoPostgres;
  // Declared before the databases, so it is destroyed after they have closed.
  testing::ScratchPostgres scratch;
  {
    auto first = Database::Open(scratch.url(), {kSchema[0]});
    ASSERT_TRUE(first.ok()) << first.error().message;
    EXPECT_EQ(first.value()->schemaVersion(), 1);
    ASSERT_TRUE(first.value()->WriteNow([](Connection& c) { return Put(c, "a", 1); }).ok());
  }
  auto opened = Database::Open(scratch.url(), kSchema);
  ASSERT_TRUE(opened.ok()) << opened.error().message;
  Database& db = *opened.value();
  EXPECT_EQ(db.schemaVersion(), 2);
  EXPECT_EQ(Get(db, "a"), 1);
  // A database at version 2 is refused here too when only step 1 is known.
  EXPECT_FALSE(Database::Open(scratch.url(), {kSchema[0]}).ok());

  auto refused = db.WriteNow([](Connection& c) -> Result<void> {
    auto put = Put(c, "bad", 1);
    if (!put.ok()) return put;
    return engine::Error{"refused"};
  });
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(Get(db, "bad"), std::nullopt);
  ASSERT_TRUE(db.WriteNow([](Connection& c) { return Put(c, "it's; \"quoted\"", 3); }).ok());
  EXPECT_EQ(Get(db, "it's; \"quoted\""), 3);

  // Read, then insert when missing: of 20 at once on one key, one inserts and
  // the losers of the race are tried again and find its row.
  // Read-modify-write under LockKey: 20 increments give 20.
  ASSERT_TRUE(db.WriteNow([](Connection& c) { return Put(c, "counter", 0); }).ok());
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 20; ++t) {
    threads.emplace_back([&] {
      // The plain INSERT has no ON CONFLICT, so a job that loses the race breaks the primary key.
      // Its second run finds the row in the SELECT and returns without inserting, which is why no
      // failure is expected.
      auto created = db.WriteNow([](Connection& c) -> Result<void> {
        auto st = c.Prepare("SELECT value FROM items WHERE name = $1");
        if (!st.ok()) return st.error();
        auto row = st.value()->Bind(1, "once").Step();
        if (!row.ok()) return row.error();
        if (row.value()) return {};
        auto insert = c.Prepare("INSERT INTO items (name, value) VALUES ($1, $2)");
        if (!insert.ok()) return insert.error();
        return insert.value()->BindAll("once", 1).Run();
      });
      auto counted = db.WriteNow([](Connection& c) -> Result<void> {
        // The lock comes before the read. Otherwise two jobs could both read 5 and both write 6,
        // and one increment would be lost.
        auto locked = c.LockKey("counter");
        if (!locked.ok()) return locked;
        auto st = c.Prepare("SELECT value FROM items WHERE name = $1");
        if (!st.ok()) return st.error();
        auto row = st.value()->Bind(1, "counter").Step();
        if (!row.ok()) return row.error();
        // Read without checking for a missing row, since the counter was written as 0 before the
        // threads started.
        std::int64_t value = st.value()->Int(0);
        return Put(c, "counter", value + 1);
      });
      if (!created.ok() || !counted.ok()) ++failures;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(Get(db, "once"), 1);
  EXPECT_EQ(Get(db, "counter"), 20);
}

}  // namespace
}  // namespace db
