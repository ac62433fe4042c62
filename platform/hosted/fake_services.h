// testing::FakeServices: the hosted services in memory, for tests of code on
// top of the client library. Its transport answers every route of the
// protocol from memory (devices, sign-in, functions, configuration, the
// sinks, push), records each call, and follows scripts: a route may answer
// a given status and body, fail in transport, wait a number of milliseconds
// (of frame time) or never answer. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/json.h"
#include "platform/hosted/transport.h"

namespace hosted::testing {

class FakeServices {
 public:
  struct Call {
    std::string method;
    std::string path;  // without the query
    std::string url;
    std::string body;
    net::Headers headers;
  };
  struct Script {
    int failures = 0;                    // transport failures first
    std::optional<int> status;           // then this status and body, every time
    std::string body;
    int delayMs = 0;                     // before any answer
    bool never = false;                  // no answer at all
  };

  FakeServices();
  ~FakeServices();
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  Transport transport();

  // Scripts by route path ("/config", "/fn/getItemProgress").
  void Answer(const std::string& path, int status, std::string body);
  void Fail(const std::string& path, int times = 1);
  void Delay(const std::string& path, int milliseconds);
  void Never(const std::string& path);
  void Clear(const std::string& path);

  // What the routes answer.
  std::map<std::string, std::string> config;  // GET /config values
  std::string country = "GB";
  std::map<std::string, std::function<engine::Json(const engine::Json& data)>> functions;  // result maps
  void Push(const std::string& from, const engine::Json& data, const std::string& title = "", const std::string& body = "");

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> CallsTo(const std::string& path) const;
  // Every analytics record received, once each, in order.
  const std::vector<engine::Json>& analytics() const { return analytics_; }
  const std::vector<engine::Json>& crashes() const { return crashes_; }

 private:
  engine::Task<net::HttpResponse> Handle(net::HttpRequest request);
  net::HttpResponse Route(const Call& call);

  struct State;
  std::shared_ptr<State> state_;
  std::vector<Call> calls_;
  std::map<std::string, Script> scripts_;
  std::vector<engine::Json> analytics_;
  std::vector<engine::Json> crashes_;
};

}  // namespace hosted::testing
