// Statement: one prepared SQLite statement. Values are always bound, never
// spliced into the SQL text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, as in the SQL text ($1 or ?1, $2, ...).
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
  Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
  Statement& BindNull(int index);
  template <class... Values>
  Statement& BindAll(const Values&... values) {
    int index = 0;
    (Bind(++index, values), ...);
    return *this;
  }

  // True while a row is there; false at the end.
  engine::Result<bool> Step();
  // Steps to the end (for statements that return no rows).
  engine::Result<void> Run();

  // Columns count from 0.
  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

  // Ready for new bindings and a new run.
  void Reset();

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

}  // namespace db
