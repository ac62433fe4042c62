/*
 * Chooses the storage engine from the location's prefix, taking everything but a PostgreSQL URL as
 * a SQLite path, and builds the blocking write on top of the queued one.
 */
#include "platform/db/database.h"

#include <future>

#include "platform/db/postgres_database.h"
#include "platform/db/sqlite_database.h"

namespace db {

engine::Result<std::unique_ptr<Database>> Database::Open(const std::string& location,
                                                         const std::vector<Migration>& migrations) {
  if (location.starts_with("postgres://") || location.starts_with("postgresql://"))
    return PostgresDatabase::Open(location, migrations);
  std::string path = location.starts_with("sqlite:") ? location.substr(7) : location;
  return SqliteDatabase::Open(path, migrations);
}

engine::Result<void> Database::WriteNow(Job job) {
  // std::function needs a copyable callable and a promise is move-only, hence the shared pointer.
  auto promise = std::make_shared<std::promise<engine::Result<void>>>();
  auto future = promise->get_future();
  Write(std::move(job), [promise](engine::Result<void> result) { promise->set_value(std::move(result)); });
  return future.get();
}

}  // namespace db
