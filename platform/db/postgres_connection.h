// PostgresConnection: one libpqxx connection with its prepared statements
// and the transaction the Database opened on it.
#pragma once

#include <map>
#include <memory>
#include <pqxx/connection>
#include <pqxx/transaction>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/postgres_statement.h"

namespace db {

class PostgresConnection final : public Connection {
 public:
  static engine::Result<std::unique_ptr<PostgresConnection>> Open(const std::string& url);

  engine::Result<Statement*> Prepare(const std::string& sql) override;
  engine::Result<void> Execute(const std::string& sql) override;
  int Changes() const override { return changes_; }
  void ResetAll() override;
  engine::Result<void> LockKey(std::string_view key) override;

  // The Database's side: one transaction at a time. Begin opens the
  // connection again when the server dropped it.
  engine::Result<void> Begin();
  engine::Result<void> Commit();
  void Abort();
  // True once since the last call when a statement lost a race that a new
  // attempt can win (a unique key taken meanwhile, a serialisation failure,
  // a deadlock).
  bool TakeRetryable();

  // For the statements.
  pqxx::work* transaction() { return transaction_.get(); }
  void NoteFailure(const std::exception& error);
  void NoteChanges(int rows) { changes_ = rows; }

 private:
  explicit PostgresConnection(std::string url) : url_(std::move(url)) {}
  engine::Result<void> Connect();

  std::string url_;
  std::unique_ptr<pqxx::connection> connection_;
  std::unique_ptr<pqxx::work> transaction_;
  std::map<std::string, std::unique_ptr<PostgresStatement>> statements_;
  int changes_ = 0;
  bool retryable_ = false;
  bool broken_ = false;
};

}  // namespace db
