/*
 * Passes binding, stepping and column reads straight to one SQLite statement. Rows are produced
 * one Step at a time, and column reads are valid only after a Step that returned true.
 */
#include "platform/db/sqlite_statement.h"

#include <sqlite3.h>

namespace db {

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

Statement& SqliteStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end after this call.
  sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

Statement& SqliteStatement::BindNull(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

engine::Result<bool> SqliteStatement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  // Stop here: another sqlite3_step would start the statement over.
  if (rc == SQLITE_DONE) return false;
  return engine::Error{std::string("SQLite: ") + sqlite3_errmsg(db_)};
}

std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string SqliteStatement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // Asked after the text, since that call may convert the value and change its size.
  int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps bound values; clearing them turns parameters not bound again into NULL.
  sqlite3_clear_bindings(stmt_);
}

}  // namespace db
