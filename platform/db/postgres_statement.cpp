/*
 * Runs a prepared statement in its connection's current transaction and reads from the result held
 * in memory. Bind fills text slots, the first Step sends them and fetches the whole result, and
 * later Steps only move row_. Row counts and failures go back to the connection, which uses them
 * for Changes and for the retry decision. Reset must come before the statement is bound for
 * another run.
 */
#include "platform/db/postgres_statement.h"

#include <charconv>
#include <pqxx/except>
#include <pqxx/prepared_statement>

#include "platform/db/postgres_connection.h"

namespace db {

// Index must be at least 1. Binding only 3 on an empty statement makes three slots; 1 and 2 stay
// empty and are sent as NULL.
std::optional<std::string>& PostgresStatement::Slot(int index) {
  if (static_cast<std::size_t>(index) > values_.size()) values_.resize(static_cast<std::size_t>(index));
  return values_[static_cast<std::size_t>(index - 1)];
}

Statement& PostgresStatement::Bind(int index, std::int64_t value) {
  Slot(index) = std::to_string(value);
  return *this;
}

Statement& PostgresStatement::Bind(int index, std::string_view text) {
  Slot(index) = std::string(text);
  return *this;
}

Statement& PostgresStatement::BindNull(int index) {
  Slot(index).reset();
  return *this;
}

engine::Result<bool> PostgresStatement::Step() {
  // With two rows, row_ goes 0, 1, 2 and the third Step returns false.
  if (ran_) {
    ++row_;
    return row_ < result_.size();
  }
  pqxx::work* transaction = connection_.transaction();
  if (!transaction) return engine::Error{"PostgreSQL: a statement ran outside a transaction"};
  std::vector<const char*> values;
  values.reserve(values_.size());
  // These pointers look into values_, which must not change until the call returns.
  for (const auto& value : values_) values.push_back(value ? value->c_str() : nullptr);
  try {
    result_ = transaction->exec_prepared(name_, pqxx::prepare::make_dynamic_params(values));
  } catch (const std::exception& error) {
    connection_.NoteFailure(error);
    return engine::Error{std::string("PostgreSQL: ") + error.what()};
  }
  // Set only after success, so a failed run is not mistaken for an empty result.
  ran_ = true;
  row_ = 0;
  affected_ = static_cast<int>(result_.affected_rows());
  connection_.NoteChanges(affected_);
  return row_ < result_.size();
}

// Parses the leading digits: "12" gives 12, while NULL or text without a number leaves 0.
std::int64_t PostgresStatement::Int(int column) const {
  const auto& field = result_[row_][column];
  std::int64_t value = 0;
  const char* text = field.c_str();
  std::from_chars(text, text + field.size(), value);
  return value;
}

std::string PostgresStatement::Text(int column) const {
  const auto& field = result_[row_][column];
  return std::string(field.c_str(), field.size());
}

bool PostgresStatement::IsNull(int column) const { return result_[row_][column].is_null(); }

void PostgresStatement::Reset() {
  values_.clear();
  result_ = pqxx::result();
  ran_ = false;
  row_ = 0;
}

}  // namespace db
