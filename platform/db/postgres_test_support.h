// For tests on PostgreSQL: the server scripts/test starts (its URL in
// TURFSTORM_TEST_POSTGRES) and a fresh database on it per test. Header only:
// it is not part of the library.
#pragma once

#include <cstdlib>
#include <pqxx/connection>
#include <pqxx/nontransaction>
#include <string>

#include "platform/engine/crypto.h"

namespace db::testing {

inline constexpr const char* kNoPostgres =
    "TURFSTORM_TEST_POSTGRES is not set: scripts/test starts a server (scripts/postgres) and sets it";

// The server's URL, or "" when the tests run without one.
inline std::string PostgresServer() {
  const char* url = std::getenv("TURFSTORM_TEST_POSTGRES");
  return url ? url : "";
}

// A database of its own on that server, dropped with it.
class ScratchPostgres {
 public:
  ScratchPostgres() {
    std::string server = PostgresServer();
    std::string hex;
    for (unsigned char c : engine::crypto::RandomBytes(8)) {
      hex.push_back("0123456789abcdef"[c >> 4]);
      hex.push_back("0123456789abcdef"[c & 15]);
    }
    name_ = "turfstorm_test_" + hex;
    admin_ = server;
    url_ = server.substr(0, server.rfind('/') + 1) + name_;
    pqxx::connection connection(admin_);
    pqxx::nontransaction(connection).exec("CREATE DATABASE " + name_);
  }
  ~ScratchPostgres() {
    try {
      pqxx::connection connection(admin_);
      pqxx::nontransaction(connection).exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
      // The cluster is thrown away with the run.
    }
  }
  ScratchPostgres(const ScratchPostgres&) = delete;
  ScratchPostgres& operator=(const ScratchPostgres&) = delete;

  const std::string& url() const { return url_; }

 private:
  std::string name_, admin_, url_;
};

}  // namespace db::testing
