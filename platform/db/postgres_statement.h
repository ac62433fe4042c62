// PostgresStatement: a statement prepared on one PostgreSQL connection,
// run inside that connection's transaction with its values bound as text.
#pragma once

#include <optional>
#include <pqxx/result>
#include <string>
#include <vector>

#include "platform/db/statement.h"

namespace db {

class PostgresConnection;

class PostgresStatement final : public Statement {
 public:
  PostgresStatement(PostgresConnection& connection, std::string name)
      : connection_(connection), name_(std::move(name)) {}

  using Statement::Bind;
  Statement& Bind(int index, std::int64_t value) override;
  Statement& Bind(int index, std::string_view text) override;
  Statement& BindNull(int index) override;
  // Runs the statement at the first step, then walks its rows.
  engine::Result<bool> Step() override;
  std::int64_t Int(int column) const override;
  std::string Text(int column) const override;
  bool IsNull(int column) const override;
  void Reset() override;

  int affectedRows() const { return affected_; }

 private:
  std::optional<std::string>& Slot(int index);

  PostgresConnection& connection_;
  std::string name_;
  std::vector<std::optional<std::string>> values_;
  pqxx::result result_;
  bool ran_ = false;
  pqxx::result::size_type row_ = 0;
  int affected_ = 0;
};

}  // namespace db
