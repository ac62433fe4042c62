// An in-process hosted server on fresh keys and state, for the server's
// tests. Header only: it is not part of the library.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/engine/test_support.h"
#include "platform/hosted/server.h"
#include "platform/hosted/test_client.h"
#include "platform/hosted/token.h"

namespace hosted::testing {

using nlohmann::json;

// An in-process server on fresh keys and state.
struct TestServer {
  engine::testing::TempDir dir;
  HostedSettings settings;
  std::unique_ptr<HostedServer> server;
  std::string base;

  explicit TestServer(int shrinkLimit = 60, std::function<void(HostedSettings&)> adjust = nullptr) {
    auto path = InitHostedServices(dir.path());
    EXPECT_TRUE(path.ok());
    settings = LoadHostedSettings(path.value()).value();
    settings.shrinkPerCredentialPerMinute = shrinkLimit;
    if (adjust) adjust(settings);
    auto started = HostedServer::Start(settings);
    EXPECT_TRUE(started.ok()) << started.error().message;
    server = std::move(started.value());
    base = "http://127.0.0.1:" + std::to_string(server->port());
  }

  // The newest mail in the outbox.
  json LastMail() {
    json newest;
    long long best = -1;
    for (const auto& entry : std::filesystem::directory_iterator(settings.state + "/outbox")) {
      long long n = std::atoll(entry.path().filename().c_str());
      if (n > best) {
        best = n;
        std::ifstream in(entry.path());
        newest = json::parse(in);
      }
    }
    return newest;
  }

  // Signs up the address; the client then carries its identity token.
  json SignIn(Client& client, const std::string& email) {
    Client anonymous(base);
    EXPECT_EQ(anonymous.Call("sendLinkEmailClientNew", {{"email", email}, {"checkEmail", false}}).response(), "ok");
    json mail = LastMail();
    std::string link = anonymous.Call("getLinkCode", {{"email", email}, {"code", mail["code"]}}).response();
    auto session = anonymous.Auth("link/redeem", {{"email", email}, {"link", link}});
    EXPECT_EQ(session.status, 200) << session.body.dump();
    client.bearer = session.body.value("id_token", "");
    return session.body;
  }

  IdClaims Claims(const std::string& token) {
    return VerifyIdToken(token, engine::crypto::PublicKeyOf(settings.identityKey), settings.project, server->Now()).value();
  }

  std::vector<std::string> Column(const std::string& sql) {
    auto connection = db::Connection::Open(settings.state + "/hosted.sqlite3");
    std::vector<std::string> values;
    auto statement = connection.value()->Prepare(sql);
    while (statement.value()->Step().value()) values.push_back(statement.value()->Text(0));
    return values;
  }
};

}  // namespace hosted::testing
