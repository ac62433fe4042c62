#include "platform/hosted/fake_services.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/net/http_client.h"

namespace hosted::testing {

namespace {

net::HttpResponse Json(int status, const engine::Json& body) {
  net::HttpResponse response;
  response.status = status;
  response.headers = {{"Content-Type", "application/json"}};
  response.body = engine::DumpJson(body);
  return response;
}

net::HttpResponse Refuse(int status, const std::string& message) {
  return Json(status, {{"error", {{"status", status}, {"message", message}}}});
}

}  // namespace

struct FakeServices::State {
  bool alive = true;
  std::int64_t lastSeq = 0;
  std::int64_t nextMessage = 1;
  std::vector<engine::Json> messages;
  std::vector<std::string> crashIds;
};

FakeServices::FakeServices() : state_(std::make_shared<State>()) {}

FakeServices::~FakeServices() { state_->alive = false; }

Transport FakeServices::transport() {
  return [this, state = state_](net::HttpRequest request) -> engine::Task<net::HttpResponse> {
    if (!state->alive) return engine::Task<net::HttpResponse>::FromResult(engine::Error{"the fake services are gone"});
    return Handle(std::move(request));
  };
}

void FakeServices::Answer(const std::string& path, int status, std::string body) {
  scripts_[path].status = status;
  scripts_[path].body = std::move(body);
}
void FakeServices::Fail(const std::string& path, int times) { scripts_[path].failures = times; }
void FakeServices::Delay(const std::string& path, int milliseconds) { scripts_[path].delayMs = milliseconds; }
void FakeServices::Never(const std::string& path) { scripts_[path].never = true; }
void FakeServices::Clear(const std::string& path) { scripts_.erase(path); }

void FakeServices::Push(const std::string& from, const engine::Json& data, const std::string& title,
                        const std::string& body) {
  std::int64_t id = state_->nextMessage++;
  state_->messages.push_back({{"id", id},
                              {"message_id", "fake-" + std::to_string(id)},
                              {"from", from},
                              {"data", data},
                              {"notification", {{"title", title}, {"body", body}}}});
}

std::vector<FakeServices::Call> FakeServices::CallsTo(const std::string& path) const {
  std::vector<Call> found;
  for (const auto& call : calls_) {
    if (call.path == path) found.push_back(call);
  }
  return found;
}

engine::Task<net::HttpResponse> FakeServices::Handle(net::HttpRequest request) {
  Call call{request.method, request.url, request.url, request.body, request.headers};
  auto scheme = call.path.find("://");
  auto slash = call.path.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  call.path = slash == std::string::npos ? "/" : call.path.substr(slash);
  call.path = call.path.substr(0, call.path.find('?'));
  calls_.push_back(call);
  Script* script = scripts_.count(call.path) ? &scripts_[call.path] : nullptr;
  auto state = state_;
  if (script && script->never) {
    // As a real client sees it: nothing until the call's own time limit.
    co_await engine::DelayMs(static_cast<int>(request.timeout * 1000));
    co_return engine::Error{std::string(net::kTimeoutPrefix) + " " + std::to_string(request.timeout) + " s",
                            engine::ErrorKind::TimedOut};
  }
  if (script && script->delayMs > 0) {
    co_await engine::DelayMs(script->delayMs);
    if (!state->alive) co_return engine::Error{"the fake services are gone"};
    script = scripts_.count(call.path) ? &scripts_[call.path] : nullptr;
  }
  if (script && script->failures > 0) {
    --script->failures;
    co_return engine::Error{"transport error: scripted failure of " + call.path, engine::ErrorKind::Transport};
  }
  if (script && script->status) {
    net::HttpResponse response;
    response.status = *script->status;
    response.body = script->body;
    co_return response;
  }
  co_return Route(call);
}

net::HttpResponse FakeServices::Route(const Call& call) {
  auto body = engine::ParseJson(call.body.empty() ? "{}" : call.body);
  if (!body.ok() || !body->is_object()) return Refuse(400, "the body is not a JSON object");
  const engine::Json& json = body.value();
  const std::string& path = call.path;
  if (path == "/device/register") return Json(200, {{"result", {{"registered", true}}}});
  if (path == "/config") {
    engine::Json values = engine::Json::object();
    std::string version;
    for (const auto& [key, value] : config) {
      values[key] = value;
      version += key + "=" + value + ";";
    }
    return Json(200, {{"values", values}, {"version", std::to_string(std::hash<std::string>{}(version))}});
  }
  if (path == "/GeoIPLookup") {
    return Json(200, {{"country", country.empty() ? engine::Json::object() : engine::Json{{"iso_code", country}}}});
  }
  if (path == "/time") {
    net::HttpResponse response;
    response.body = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count());
    return response;
  }
  if (path == "/analytics") {
    if (!json.contains("records") || !json["records"].is_array()) return Refuse(400, "\"records\" must be a list");
    if (json["records"].size() > 100) return Refuse(413, "a batch holds at most 100 records");
    for (const auto& record : json["records"]) {
      std::int64_t seq = record.value("seq", std::int64_t{0});
      if (seq > state_->lastSeq) {
        state_->lastSeq = seq;
        analytics_.push_back(record);
      }
    }
    return Json(200, {{"kept", state_->lastSeq}});
  }
  if (path == "/crash") {
    std::string id = json.value("report_id", "");
    bool fresh = std::find(state_->crashIds.begin(), state_->crashIds.end(), id) == state_->crashIds.end();
    if (fresh) {
      state_->crashIds.push_back(id);
      crashes_.push_back(json);
    }
    return Json(200, {{"stored", fresh}});
  }
  if (path == "/messaging/token") return Json(200, {{"token", "fake-push-token"}});
  if (path == "/messaging/poll") {
    auto mark = call.url.find("after=");
    std::int64_t after = mark == std::string::npos ? 0 : std::atoll(call.url.c_str() + mark + 6);
    engine::Json messages = engine::Json::array();
    for (const auto& message : state_->messages) {
      if (message["id"].get<std::int64_t>() > after) messages.push_back(message);
    }
    return Json(200, {{"messages", messages}});
  }
  if (path == "/auth/link/redeem") {
    std::string email = json.value("email", "");
    return Json(200, {{"id_token", "fake-id-token"},
                      {"refresh_token", "fake-refresh-token"},
                      {"expires_in", 3600},
                      {"user", {{"uid", "fake-uid-" + email}, {"email", email}, {"email_verified", true}}}});
  }
  if (path == "/auth/token") {
    return Json(200, {{"id_token", "fake-id-token"}, {"expires_in", 3600}, {"user", engine::Json::object()}});
  }
  if (path == "/auth/signout") return Json(200, engine::Json::object());
  if (path.rfind("/fn/", 0) == 0) {
    std::string name = path.substr(4);
    auto found = functions.find(name);
    if (found == functions.end()) return Json(200, {{"result", {{"response", "ok"}}}});
    engine::Json data = json.contains("data") ? json["data"] : engine::Json::object();
    return Json(200, {{"result", found->second(data)}});
  }
  return Refuse(404, "not found");
}

}  // namespace hosted::testing
