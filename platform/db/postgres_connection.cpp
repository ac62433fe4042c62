/*
 * Wraps a libpqxx connection with its current transaction and its prepared statements. Begin
 * starts a transaction, reconnecting if needed; the work then runs through Prepare and Execute,
 * and Commit or Abort ends it. Failures become error results, and some also set flags: one tells
 * the caller that the transaction is worth running again, the other makes the next Begin
 * reconnect.
 */
#include "platform/db/postgres_connection.h"

#include <cstring>
#include <pqxx/except>
#include <pqxx/nontransaction>

#include "platform/engine/crypto.h"

namespace db {

engine::Result<std::unique_ptr<PostgresConnection>> PostgresConnection::Open(const std::string& url) {
  std::unique_ptr<PostgresConnection> connection(new PostgresConnection(url));
  auto connected = connection->Connect();
  if (!connected.ok()) return connected.error();
  return connection;
}

engine::Result<void> PostgresConnection::Connect() {
  // Prepared statements live in the server session and the transaction refers to the old
  // connection object, so both are dropped before it is replaced. Statement pointers handed out
  // earlier are invalid after this.
  statements_.clear();
  transaction_.reset();
  try {
    connection_ = std::make_unique<pqxx::connection>(url_);
  } catch (const std::exception& error) {
    connection_.reset();
    // libpq's message names the host and port, never a password.
    return engine::Error{std::string("PostgreSQL: cannot connect: ") + error.what()};
  }
  return {};
}

engine::Result<Statement*> PostgresConnection::Prepare(const std::string& sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) {
    found->second->Reset();
    return found->second.get();
  }
  // Names run s1, s2 and so on. Entries are only ever removed all together, on a reconnect, so the
  // count never repeats a name within a session.
  std::string name = "s" + std::to_string(statements_.size() + 1);
  try {
    connection_->prepare(name, sql);
  } catch (const std::exception& error) {
    return engine::Error{std::string("PostgreSQL cannot prepare: ") + error.what()};
  }
  auto& slot = statements_[sql];
  slot = std::make_unique<PostgresStatement>(*this, name);
  return slot.get();
}

engine::Result<void> PostgresConnection::Execute(const std::string& sql) {
  try {
    if (transaction_) {
      transaction_->exec(sql);
    } else {
      // Outside Begin and Commit the SQL runs without a transaction block around it.
      pqxx::nontransaction plain(*connection_);
      plain.exec(sql);
    }
  } catch (const std::exception& error) {
    NoteFailure(error);
    return engine::Error{std::string("PostgreSQL: ") + error.what()};
  }
  return {};
}

void PostgresConnection::ResetAll() {
  for (auto& [sql, statement] : statements_) statement->Reset();
}

engine::Result<void> PostgresConnection::LockKey(std::string_view key) {
  std::string digest = engine::crypto::Sha256(key);
  std::int64_t id = 0;
  // The advisory lock takes a 64-bit number, so the first eight bytes of the digest stand for the
  // key. Two keys that share them would merely wait for each other. The server releases the lock
  // when the transaction ends.
  std::memcpy(&id, digest.data(), sizeof id);
  auto statement = Prepare("SELECT pg_advisory_xact_lock($1)");
  if (!statement.ok()) return statement.error();
  return statement.value()->Bind(1, id).Run();
}

engine::Result<void> PostgresConnection::Begin() {
  retryable_ = false;
  // The second attempt is for a connection that looks open but whose server has gone: the first
  // attempt finds out and drops it, the second connects anew. Failing to connect at all returns at
  // once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!connection_ || broken_ || !connection_->is_open()) {
      broken_ = false;
      auto connected = Connect();
      if (!connected.ok()) return connected;
    }
    try {
      transaction_ = std::make_unique<pqxx::work>(*connection_);
      return {};
    } catch (const pqxx::broken_connection&) {
      connection_.reset();  // the server went away: connect again once
    } catch (const std::exception& error) {
      return engine::Error{std::string("PostgreSQL: ") + error.what()};
    }
  }
  return engine::Error{"PostgreSQL: the connection keeps breaking"};
}

engine::Result<void> PostgresConnection::Commit() {
  ResetAll();
  try {
    transaction_->commit();
  } catch (const std::exception& error) {
    // A conflict may surface only at commit, so it is noted here as well.
    NoteFailure(error);
    transaction_.reset();
    return engine::Error{std::string("PostgreSQL: commit: ") + error.what()};
  }
  transaction_.reset();
  return {};
}

void PostgresConnection::Abort() {
  ResetAll();
  // Without an open transaction only the statements are reset, so calling this after a failed
  // Commit does no harm.
  if (!transaction_) return;
  try {
    transaction_->abort();
  } catch (const std::exception&) {
    // The connection broke; Begin opens a new one.
  }
  transaction_.reset();
}

// Reading clears the flag, so one failure is reported as retryable only once.
bool PostgresConnection::TakeRetryable() {
  bool retry = retryable_;
  retryable_ = false;
  return retry;
}

void PostgresConnection::NoteFailure(const std::exception& error) {
  // Another transaction took the same unique key, or the server rolled this one back, as for a
  // serialisation failure or a deadlock. The casts match derived exception types too.
  if (dynamic_cast<const pqxx::unique_violation*>(&error) || dynamic_cast<const pqxx::transaction_rollback*>(&error))
    retryable_ = true;
  // Reconnected at the next Begin, once no statement of this one runs.
  if (dynamic_cast<const pqxx::broken_connection*>(&error)) broken_ = true;
}

}  // namespace db
