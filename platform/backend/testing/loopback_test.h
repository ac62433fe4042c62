// A suite on a fresh LoopbackBackend for each test, run on both engines:
// INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(Engine::Sqlite,
// Engine::Postgres), EngineName). PostgreSQL is skipped, saying why, when
// TURFSTORM_TEST_POSTGRES is not set. Header only: it is not part of the library.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/testing/loopback_backend.h"
#include "platform/db/postgres_test_support.h"

namespace backend::testing {

enum class Engine { Sqlite, Postgres };

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

class LoopbackTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (GetParam() == Engine::Postgres) {
      if (db::testing::PostgresServer().empty()) GTEST_SKIP() << db::testing::kNoPostgres;
      postgres_ = std::make_unique<db::testing::ScratchPostgres>();
    }
  }
  // The server, started on the first use with `settings` merged in.
  LoopbackBackend& Backend(nlohmann::json settings = nlohmann::json::object()) {
    if (!backend_) {
      auto started = LoopbackBackend::Start({.database = postgres_ ? postgres_->url() : "", .settings = settings});
      if (!started.ok()) throw std::runtime_error("the backend did not start: " + started.error().message);
      backend_ = std::move(started.value());
    }
    return *backend_;
  }
  // A signed-in player with a connected socket.
  ClientContext Player(const std::string& customId, const std::string& query = "") {
    ClientContext client = Backend().Custom(customId);
    EXPECT_FALSE(client.token.empty()) << customId;
    auto connected = Backend().Connect(client, query);
    EXPECT_TRUE(connected.ok()) << customId << ": " << (connected.ok() ? "" : connected.error().message);
    return client;
  }

  std::unique_ptr<db::testing::ScratchPostgres> postgres_;
  std::unique_ptr<LoopbackBackend> backend_;
};

}  // namespace backend::testing
