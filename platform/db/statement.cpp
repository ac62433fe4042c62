/*
 * Steps a statement to its end, dropping rows, or returns the first error.
 */
#include "platform/db/statement.h"

namespace db {

engine::Result<void> Statement::Run() {
  for (;;) {
    auto row = Step();
    if (!row.ok()) return row.error();
    if (!row.value()) return {};
  }
}

}  // namespace db
