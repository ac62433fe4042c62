/*
 * Runs the real backend program as a child process on a throwaway folder and drives it as players
 * would. Start prepares the folder and settings, loads the identity key and then launches the
 * server. Device and Custom log in through Call, Connect adds a socket on loop_, and Request sends
 * on that socket and waits in PumpUntil. Admin is the side channel into the server's state, which
 * the failure report uses too. Start is the one way to get an instance, so the other methods count
 * on server_ being set.
 */
#include "platform/backend/testing/loopback_backend.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/engine/child_process.h"
#include "platform/engine/jwt.h"
#include "platform/engine/main_thread.h"
#include "platform/hosted/token.h"

namespace backend::testing {

namespace {

using nlohmann::json;

// The claims of a session token, read without its key as a client does.
json Claims(const std::string& token) {
  // An unreadable token gives a null value, which FromLogin tells apart with is_object.
  auto jwt = engine::ReadJwt(token);
  return jwt.ok() ? jwt->payload : json();
}

}  // namespace

std::string HttpReply::code() const {
  // The type checks come first because a body may be null, an array or unparsable. Call builds its
  // transport failure in the same shape, so code() gives "TRANSPORT" for it.
  return body.is_object() && body.contains("error") && body["error"].is_object() ? body["error"].value("code", "")
                                                                                : std::string();
}

engine::Result<std::unique_ptr<LoopbackBackend>> LoopbackBackend::Start(LoopbackOptions options) {
  // The constructor is private, so make_unique cannot reach it. From here on an early return
  // destroys the object, and its destructor removes the folder once folder_ is set.
  std::unique_ptr<LoopbackBackend> backend(new LoopbackBackend());
  const char* base = std::getenv("TMPDIR");
  // mkdtemp writes the unique name over the six X in place, so the pattern has to be a writable
  // string. An unset or empty TMPDIR falls back to /tmp.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/turfstorm-backend-XXXXXX";
  if (!mkdtemp(pattern.data())) return engine::Error{"cannot make a services folder"};
  backend->folder_ = pattern;

  engine::ChildOptions init;
  init.program = TURFSTORM_BACKEND_BINARY;
  init.args = {"init", "--services", backend->folder_};
  auto code = engine::ChildProcess::Run(init);
  if (!code.ok()) return code.error();
  if (code.value() != 0) return engine::Error{"turfstorm-backend init exited with " + std::to_string(code.value())};
  std::string path = backend->folder_ + "/backend/settings.json";
  // With exceptions off, a missing or malformed file parses to a discarded value, which the
  // is_object check turns into an error.
  json settings = json::parse(std::ifstream(path), nullptr, false);
  if (!settings.is_object()) return engine::Error{path + " is not a JSON object"};
  if (!options.database.empty()) settings["database"] = options.database;
  // Applied last, so a "database" member here wins over options.database. update replaces whole
  // top-level members; nested objects are not merged.
  settings.update(options.settings);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the server starts and reads it.
  std::ofstream(path) << settings.dump(2);
  // Read after the merge, so that a server_key or hosted_project_id given in options.settings is
  // the one Call and IdToken use.
  backend->serverKey_ = settings.value("server_key", "");
  backend->projectId_ = settings.value("hosted_project_id", "");

  std::ifstream in(backend->folder_ + "/hosted/identity_private_key.pem");
  std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto key = engine::crypto::PrivateKeyFromPem(pem);
  if (!key.ok()) return engine::Error{"the development identity key: " + key.error().message};
  backend->identityKey_ = key.value();

  // Port 0 lets the system pick a free port, so that several backends can run side by side; port()
  // and Url() ask server_ for the result.
  auto started = net::ChildServer::Start({.program = TURFSTORM_BACKEND_BINARY,
                                          .settings = "backend/settings.json",
                                          .services = backend->folder_,
                                          .serveArgs = {"--port", "0"}});
  if (!started.ok()) return started.error();
  backend->server_ = std::move(started.value());
  backend->loop_ = std::make_unique<WireLoop>(1);
  // Capture goes on before a client can connect, so the report in PumpUntil can show the frames
  // sent. An error answer has no "capturing" member and so fails the same check.
  json capture = backend->Admin({{"cmd", "socket_capture"}, {"enable", true}});
  if (!capture.value("capturing", false)) return engine::Error{"the capture did not start: " + capture.dump()};
  return backend;
}

// The order matters: the client loop goes first, then the server, and the folder last, when the
// server that uses it has been released. After a failed Start some of these are still null or
// empty. The error_code overload keeps a failed removal from throwing a filesystem error out of
// the destructor.
LoopbackBackend::~LoopbackBackend() {
  loop_.reset();
  server_.reset();
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

json LoopbackBackend::Admin(const json& command) const {
  auto answer = server_->Admin(command);
  if (!answer.ok()) return {{"error", answer.error().message}};
  return answer.value();
}

// The folder is kept, so keys and stored data carry over. The new process gets the capture command
// again, as Start gave it to the old one. Sockets opened before belong to the old process; clients
// have to Connect again.
engine::Result<void> LoopbackBackend::Restart() {
  server_->process().Stop();
  auto restarted = server_->Restart();
  if (!restarted.ok()) return restarted;
  json capture = Admin({{"cmd", "socket_capture"}, {"enable", true}});
  if (!capture.value("capturing", false)) return engine::Error{"the capture did not start: " + capture.dump()};
  return {};
}

// The audience is the project id from the settings and the subject the custom id. The expiry
// counts from now: issued at 1767000000 with the default 3600, it ends at 1767003600. A negative
// lifetime gives a token that has already expired.
std::string LoopbackBackend::IdToken(const std::string& customId, std::int64_t lifetimeSeconds) const {
  hosted::IdClaims claims;
  claims.audience = projectId_;
  claims.subject = customId;
  claims.issuedAt = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
  claims.expiresAt = claims.issuedAt + lifetimeSeconds;
  return hosted::MintIdToken(claims, identityKey_);
}

HttpReply LoopbackBackend::Call(const std::string& method, const std::string& path, const json& body,
                                const std::string& token) {
  net::HttpRequest request;
  request.method = method;
  request.url = Url(path);
  // A null body is sent as no content at all, where dump() would send the text "null".
  request.body = body.is_null() ? "" : body.dump();
  request.headers = {{"Content-Type", "application/json"}, {"X-Turfstorm-Server-Key", serverKey_}};
  if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
  HttpReply reply;
  auto response = http_.SendNow(request);
  // Without an HTTP answer the status stays 0, so a test comparing it with 200 fails and the body
  // says why.
  if (!response.ok()) {
    reply.body = {{"error", {{"code", "TRANSPORT"}, {"message", response.error().message}}}};
    return reply;
  }
  reply.status = response->status;
  reply.body = json::parse(response->body, nullptr, false);
  return reply;
}

namespace {

// The ids come from the token's claims, not from the reply's body, as a client would learn them. A
// refusal is printed here because the caller gets nothing but a context with an empty token.
ClientContext FromLogin(const HttpReply& reply) {
  ClientContext client;
  if (reply.status != 200) {
    std::cerr << "[loopback] log-in refused: " << reply.status << " " << reply.body.dump() << "\n";
    return client;
  }
  client.token = reply.body.value("token", "");
  client.refreshToken = reply.body.value("refresh_token", "");
  json claims = Claims(client.token);
  if (claims.is_object()) {
    client.userId = claims.value("user_id", "");
    client.sessionId = claims.value("session_id", "");
    client.username = claims.value("username", "");
  }
  return client;
}

}  // namespace

// The secret is the same for all devices, so logging in twice with one deviceId presents matching
// credentials.
ClientContext LoopbackBackend::Device(const std::string& deviceId) {
  return FromLogin(
      Post("/v1/account/authenticate/device", {{"id", deviceId}, {"secret", "device-secret"}, {"create", true}}));
}

// The identity token is minted for the same customId that is logged in, so its subject and the id
// agree.
ClientContext LoopbackBackend::Custom(const std::string& customId) {
  return FromLogin(Post("/v1/account/authenticate/custom",
                        {{"id", customId}, {"create", true}, {"vars", {{"firebase_token", IdToken(customId)}}}}));
}

// client.socket is replaced on success alone; after an error the context keeps the socket it had.
engine::Result<void> LoopbackBackend::Connect(ClientContext& client, const std::string& query) {
  auto socket = WireSocket::Connect(*loop_, WireTarget{.port = port(), .token = client.token, .query = query});
  if (!socket.ok()) return socket.error();
  client.socket = std::move(socket.value());
  return {};
}

bool LoopbackBackend::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    // The queue is drained before done is asked, so that work waiting there can make it true. done
    // is asked at least once, even with a limit of 0, and once more after the last sleep.
    engine::MainThread::Drain();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::cerr << "[loopback] gave up after " << limit.count() << " ms\n"
            << "server state: " << Admin({{"cmd", "socket_snapshot"}}).dump(2) << "\n"
            << "frames sent: " << Admin({{"cmd", "socket_capture"}}).dump(2) << "\n";
  return false;
}

json LoopbackBackend::Request(ClientContext& client, const std::string& call, json members) {
  // Without a socket there is nothing to wait for, so the null answer comes at once.
  if (!client.socket) return nullptr;
  std::int64_t rid = client.socket->Call(call, std::move(members));
  std::optional<json> reply;
  // The lambda stores the reply as it finds it. After the default ten seconds PumpUntil prints its
  // report and reply is still empty, which gives null.
  PumpUntil([&] { return (reply = client.socket->Reply(rid)).has_value(); });
  return reply ? *reply : json();
}

}  // namespace backend::testing
