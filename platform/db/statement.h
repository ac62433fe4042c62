// Statement: one prepared statement of a Connection. Values are always
// bound, never spliced into the SQL text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/result.h"

namespace db {

class Statement {
 public:
  virtual ~Statement() = default;

  // Parameters count from 1, as in the SQL text ($1, $2, ...).
  virtual Statement& Bind(int index, std::int64_t value) = 0;
  Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
  virtual Statement& Bind(int index, std::string_view text) = 0;
  Statement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
  Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
  virtual Statement& BindNull(int index) = 0;
  template <class... Values>
  Statement& BindAll(const Values&... values) {
    int index = 0;
    (Bind(++index, values), ...);
    return *this;
  }

  // True while a row is there; false at the end.
  virtual engine::Result<bool> Step() = 0;
  // Steps to the end (for statements that return no rows).
  engine::Result<void> Run();

  // Columns count from 0.
  virtual std::int64_t Int(int column) const = 0;
  virtual std::string Text(int column) const = 0;
  virtual bool IsNull(int column) const = 0;

  // Ready for new bindings and a new run.
  virtual void Reset() = 0;
};

}  // namespace db
