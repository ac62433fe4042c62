// Helpers for the hosted server's tests: calls over real HTTP.
// Header only: it is not part of the library.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/net/http_client.h"

namespace hosted::testing {

struct Reply {
  int status = 0;
  nlohmann::json body;
  // body["result"]["response"], or "" when there is none.
  std::string response() const {
    if (body.is_object() && body.contains("result") && body["result"].is_object() && body["result"].contains("response") &&
        body["result"]["response"].is_string())
      return body["result"]["response"];
    return "";
  }
  std::string error() const {
    if (body.is_object() && body.contains("error")) return body["error"].value("message", "");
    return "";
  }
};

class Client {
 public:
  explicit Client(std::string base) : base_(std::move(base)) {}

  std::string bearer;  // an identity token
  std::string device;  // "<vendor id>.<secret>"

  Reply Post(const std::string& path, const std::string& body, double timeout = 10) {
    net::HttpRequest request;
    request.method = "POST";
    request.url = base_ + path;
    request.body = body;
    request.timeout = timeout;
    request.headers = {{"Content-Type", "application/json"}};
    if (!bearer.empty()) request.headers.emplace_back("Authorization", "Bearer " + bearer);
    if (!device.empty()) request.headers.emplace_back("X-Turfstorm-Device", device);
    auto response = http_.SendNow(request);
    Reply reply;
    if (!response.ok()) {
      lastError = response.error().message;
      return reply;
    }
    reply.status = response->status;
    reply.body = nlohmann::json::parse(response->body, nullptr, false);
    return reply;
  }
  Reply Call(const std::string& function, const nlohmann::json& data) {
    return Post("/fn/" + function, nlohmann::json{{"data", data}}.dump());
  }
  Reply Auth(const std::string& route, const nlohmann::json& body) { return Post("/auth/" + route, body.dump()); }
  // Registers a fresh device and uses it.
  void RegisterDevice(const std::string& vendor) {
    std::string secret = "secret-of-" + vendor + "-0123456789";
    auto reply = Post("/device/register", nlohmann::json{{"vendor_id", vendor}, {"secret", secret}}.dump());
    ASSERT_EQ(reply.status, 200) << reply.body.dump();
    device = vendor + "." + secret;
  }
  // With the client's credentials, from `from` (a loopback address) when given.
  net::HttpResponse Get(const std::string& path, const std::string& from = "", double timeout = 10) {
    net::HttpRequest request;
    request.url = base_ + path;
    request.localAddress = from;
    request.timeout = timeout;
    if (!bearer.empty()) request.headers.emplace_back("Authorization", "Bearer " + bearer);
    if (!device.empty()) request.headers.emplace_back("X-Turfstorm-Device", device);
    auto response = http_.SendNow(request);
    return response.ok() ? response.value() : net::HttpResponse{0, {}, response.error().message};
  }

  // The body of a GET as JSON (discarded when it is none).
  Reply GetJson(const std::string& path, double timeout = 10) {
    auto response = Get(path, "", timeout);
    return Reply{response.status, nlohmann::json::parse(response.body, nullptr, false)};
  }

  std::string lastError;

 private:
  std::string base_;
  net::HttpClient http_;
};

}  // namespace hosted::testing
