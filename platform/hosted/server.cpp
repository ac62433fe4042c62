/*
 * Runs the hosted HTTP server: it starts and stops it, identifies callers, and carries requests
 * into database jobs and back. Route() wraps each handler with request counting, the admin
 * switches and the 400 answer for bad input. Calls under /fn/ go on through CallFunction, which
 * checks the body and credentials before running the entry in functions_. Handlers that change
 * data hand a job to Mutate(), which replies after the write; readers use Query(). Switches,
 * counters and held replies share mutex_, while waiting polls have pollMutex_. Registration has to
 * be finished before the HTTP server starts.
 */
#include "platform/hosted/server.h"

#include <dirent.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/crypto.h"
#include "platform/engine/log.h"
#include "platform/hosted/members.h"
#include "platform/hosted/store.h"
#include "platform/hosted/token.h"

namespace hosted {

namespace {

using nlohmann::json;
using net::HttpResponse;

// An error status uses only the message and ignores the result. Functions get their result wrapped
// in {"result": ...}, while bare outcomes are sent as they are.
HttpResponse Render(const HostedServer::Outcome& outcome) {
  if (outcome.status >= 400) return ErrorResponse(outcome.status, outcome.message);
  if (outcome.bare) return HttpResponse::Json(outcome.status, outcome.result);
  return HttpResponse::Json(outcome.status, {{"result", outcome.result}});
}

// The largest number among the outbox's "<n>.json" files.
std::int64_t LastOutboxNumber(const std::string& dir) {
  std::int64_t last = 0;
  std::error_code ec;
  // With the error code passed in, a directory that cannot be opened gives an empty loop and
  // therefore 0.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    // The length test skips a file named just ".json". The number is read up to the first
    // non-digit, so "12.json" counts as 12 and a name that starts with letters as 0.
    if (name.size() > 5 && name.ends_with(".json")) last = std::max<std::int64_t>(last, std::atoll(name.c_str()));
  }
  return last;
}

}  // namespace

HostedServer::HostedServer(const HostedSettings& settings)
    : settings_(settings),
      publicKey_(engine::crypto::PublicKeyOf(settings.identityKey)),
      http_(net::HttpServerOptions{.name = "hosted",
                                   .address = settings.address,
                                   .port = static_cast<std::uint16_t>(settings.port),
                                   .threads = settings.threads}),
      sendsPerAddress_(settings.sendsPerAddressPerHour, std::chrono::hours(1)),
      codeCallsPerClient_(settings.linkCodeCallsPerClientPerHour, std::chrono::hours(1)),
      shrinksPerCredential_(settings.shrinkPerCredentialPerMinute, std::chrono::minutes(1)),
      geoipPerAddress_(settings.geoipPerAddressPerMinute, std::chrono::minutes(1)),
      pushesPerSender_(settings.pushesPerSenderPerMinute, std::chrono::minutes(1)),
      pushesPerTarget_(settings.pushesPerTargetPerMinute, std::chrono::minutes(1)),
      remoteConfig_(settings.remoteConfigFile) {}

// Each step needs the one before: the state folder must exist before the outbox is scanned and the
// database opened, and the database and routes must be ready before the first request can arrive.
// A failing step returns its error, and the half-built server is destroyed.
engine::Result<std::unique_ptr<HostedServer>> HostedServer::Start(const HostedSettings& settings) {
  std::unique_ptr<HostedServer> server(new HostedServer(settings));
  std::error_code ec;
  std::filesystem::create_directories(settings.state + "/outbox", ec);
  if (ec) return engine::Error{"cannot make " + settings.state + "/outbox: " + ec.message()};
  std::filesystem::permissions(settings.state + "/outbox", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  // Numbering goes on from the files already there: with 1.json and 7.json present, it starts from
  // 7.
  server->outboxNumber_ = LastOutboxNumber(settings.state + "/outbox");
  auto db = db::Database::Open(settings.state + "/hosted.sqlite3", HostedSchema());
  if (!db.ok()) return db.error();
  server->db_ = std::move(db.value());
  server->RegisterFunctions();
  auto started = server->http_.Start();
  if (!started.ok()) return started.error();
  return server;
}

HostedServer::~HostedServer() { Stop(); }

// Held replies and waiting polls are released before the HTTP server is stopped, so they do not
// stay open during its shutdown. Each container is swapped out under its lock and emptied outside
// it. The destructor calls this too, and after an explicit Stop() it finds both containers empty.
void HostedServer::Stop() {
  std::vector<Reply> held;
  {
    std::lock_guard lock(mutex_);
    held.swap(held_);
  }
  held.clear();  // their connections close
  std::multimap<std::string, std::shared_ptr<Poller>> polls;
  {
    std::lock_guard lock(pollMutex_);
    polls.swap(pollers_);
  }
  polls.clear();
  http_.Stop(10);
}

// Includes the offset set by the admin "clock" command. Token checks, expiry and stored times go
// through here, so they move together.
std::int64_t HostedServer::Now() const {
  auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return now.count() + clockOffset_.load();
}

std::int64_t HostedServer::NowMs() const {
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  // The offset is kept in seconds, hence the factor of 1000.
  return now.count() + clockOffset_.load() * 1000;
}

// Built from the shifted clock, so moving the clock also moves the rate limit windows.
net::RateLimiter::Clock::time_point HostedServer::LimiterNow() const {
  return net::RateLimiter::Clock::time_point(std::chrono::seconds(Now()));
}

std::string HostedServer::PublicBase() const {
  if (!settings_.publicBaseUrl.empty()) return settings_.publicBaseUrl;
  return "http://127.0.0.1:" + std::to_string(http_.port());
}

void HostedServer::Route(const std::string& method, const std::string& path, net::HttpServer::Handler handler) {
  http_.Handle(method, path, [this, handler = std::move(handler)](const net::HttpRequest& request, Reply reply) {
    std::string route = request.Path();
    {
      std::lock_guard lock(mutex_);
      ++requests_[route];
    }
    if (ApplySwitch(route, reply)) return;
    try {
      handler(request, reply);
    } catch (const BadRequest& bad) {
      reply(ErrorResponse(400, bad.what()));
    }
  });
}

// True when a switch answered (or held) the call.
bool HostedServer::ApplySwitch(const std::string& path, Reply& reply) {
  // Works on a copy taken before the countdown. Where several settings are given, "never" comes
  // first, then "fail", then "status", and a delay alone comes last.
  Switch active;
  {
    std::lock_guard lock(mutex_);
    auto found = switches_.find(path);
    if (found == switches_.end()) return false;
    active = found->second;
    // With fail = 2, the first call copies 2 and leaves 1, the second copies 1 and leaves 0, and
    // both get a 503; the third runs normally. A switch with nothing else set is removed at zero,
    // and otherwise its other settings apply from then on.
    if (found->second.fail > 0 && --found->second.fail == 0 && !found->second.never && !found->second.delayMs &&
        !found->second.status) {
      switches_.erase(found);
    }
    if (active.never) {
      // The stored copy keeps the call unanswered until "clear" or Stop() lets it go.
      held_.push_back(reply);
      return true;
    }
  }
  if (active.fail > 0) {
    reply(ErrorResponse(503, "failing on purpose (admin switch)"));
    return true;
  }
  if (active.status) {
    // A text body is sent as plain text (a trusted time of "abc", say).
    HttpResponse given = active.body.is_string() ? HttpResponse::Text(*active.status, active.body.get<std::string>())
                                                 : HttpResponse::Json(*active.status, active.body);
    if (active.delayMs > 0) {
      delayed_.After(std::chrono::milliseconds(active.delayMs), [reply, given] { reply(given); });
    } else {
      reply(given);
    }
    return true;
  }
  if (active.delayMs > 0) {
    // The call runs as usual; its reply leaves late.
    Reply original = reply;
    // The reply parameter is a reference to the one Route() passes to the handler, so replacing it
    // here is enough to delay whatever the handler answers.
    auto* delayed = &delayed_;
    int ms = active.delayMs;
    reply = [original, delayed, ms](HttpResponse response) {
      delayed->After(std::chrono::milliseconds(ms), [original, response] { original(response); });
    };
  }
  return false;
}

// Problems come back as an {"error": ...} object, and success carries "ok".
json HostedServer::Admin(const json& command) {
  std::string cmd = command.value("cmd", "");
  if (cmd == "switch") {
    if (!command.contains("route") || !command["route"].is_string()) return {{"error", "\"route\" is missing"}};
    Switch s;
    s.fail = command.value("fail", 0);
    s.never = command.value("never", false);
    s.delayMs = command.value("delay_ms", 0);
    if (command.contains("status")) s.status = command["status"].get<int>();
    s.body = command.value("body", json::object());
    std::lock_guard lock(mutex_);
    // Replaces any earlier switch on the route as a whole, its remaining failure count included.
    switches_[command["route"].get<std::string>()] = s;
    return {{"ok", true}};
  }
  if (cmd == "clear") {
    std::vector<Reply> held;
    {
      std::lock_guard lock(mutex_);
      switches_.clear();
      held.swap(held_);
    }
    return {{"ok", true}, {"dropped", held.size()}};
  }
  if (cmd == "clock") {
    // The offset is set and not added: sending 3600 twice still means one hour ahead, and 0
    // returns to the system clock.
    clockOffset_ = command.value("offset_seconds", static_cast<std::int64_t>(0));
    return {{"ok", true}, {"now", Now()}};
  }
  if (cmd == "stats") {
    std::lock_guard lock(mutex_);
    return {{"requests", requests_}, {"commits", db_->commits()}, {"held", held_.size()}, {"now", Now()}};
  }
  if (cmd == "geoip") {
    // {"cidr": "A.B.C.D/N", "iso_code": "FR"}: adds or replaces a block; an
    // empty code removes it.
    auto block = ParseCidr(command.value("cidr", ""));
    std::string code = command.value("iso_code", "");
    if (!block || code.size() > 8) return {{"error", "\"cidr\" A.B.C.D/N and \"iso_code\" are required"}};
    auto written = db_->WriteNow([&](db::Connection& c) -> engine::Result<void> {
      try {
        auto network = static_cast<std::int64_t>(block->network);
        if (code.empty()) {
          Done(Sql(c, "DELETE FROM geoip WHERE network = ?1 AND prefix = ?2", network, block->prefix));
        } else {
          Done(Sql(c, "INSERT OR REPLACE INTO geoip (network, prefix, iso_code) VALUES (?1, ?2, ?3)", network,
                   block->prefix, code));
        }
      } catch (const std::exception& e) {
        return engine::Error{e.what()};
      }
      return {};
    });
    if (!written.ok()) return {{"error", written.error().message}};
    return {{"ok", true}};
  }
  return {{"error", "unknown command \"" + cmd + "\""}};
}

// The job fills the outcome during the write and the completion turns it into a reply, so the two
// share it through a pointer. An exception in the job makes the write fail and the caller gets a
// 500. An outcome with an error status is still a successful write, so a job that refuses should
// return before it changes anything.
void HostedServer::Mutate(Reply reply, std::function<Outcome(db::Connection&)> job) {
  auto outcome = std::make_shared<Outcome>();
  db_->Write(
      [outcome, job = std::move(job)](db::Connection& c) -> engine::Result<void> {
        try {
          *outcome = job(c);
        } catch (const std::exception& e) {
          return engine::Error{e.what()};
        }
        return {};
      },
      [outcome, reply](engine::Result<void> written) {
        if (!written.ok()) {
          engine::Log::Error("[hosted] a write failed: " + written.error().message);
          reply(ErrorResponse(500, "internal error"));
          return;
        }
        // Follow-up work such as waking polls runs first, and then replyInstead, if set, takes
        // over the reply completely. Neither runs when the write failed.
        if (outcome->afterCommit) outcome->afterCommit();
        if (outcome->replyInstead) return outcome->replyInstead(reply);
        reply(Render(*outcome));
      });
}

// Replies from the read's result before it returns, and does not look at afterCommit or
// replyInstead; jobs that need those belong in Mutate().
void HostedServer::Query(Reply reply, const std::function<Outcome(db::Connection&)>& job) {
  Outcome outcome;
  auto read = db_->Read([&](db::Connection& c) -> engine::Result<void> {
    try {
      outcome = job(c);
    } catch (const std::exception& e) {
      return engine::Error{e.what()};
    }
    return {};
  });
  if (!read.ok()) {
    engine::Log::Error("[hosted] a read failed: " + read.error().message);
    reply(ErrorResponse(500, "internal error"));
    return;
  }
  reply(Render(outcome));
}

// Both credentials are optional here: with neither sent, the caller comes back with an empty uid
// and vendor, and it is for the code that asked to refuse it. A credential that is sent but does
// not hold refuses the call, even if the other one is good.
std::optional<HostedServer::Caller> HostedServer::Identify(const net::HttpRequest& request, std::string& refusal) {
  Caller caller;
  caller.remote = request.remote;
  std::string bearer = request.Header("Authorization");
  if (!bearer.empty()) {
    if (bearer.rfind("Bearer ", 0) != 0) {
      refusal = "the Authorization header is not a bearer token";
      return std::nullopt;
    }
    auto claims = VerifyIdToken(bearer.substr(7), publicKey_, settings_.project, Now());
    if (!claims.ok()) {
      refusal = "identity token refused: " + claims.error().message;
      return std::nullopt;
    }
    caller.uid = claims->subject;
    caller.email = claims->email;
  }
  std::string device = request.Header("X-Turfstorm-Device");
  if (!device.empty()) {
    // Splits at the last dot, so a vendor id may contain dots: "a.b.SECRET" gives "a.b" and
    // "SECRET". This relies on registration refusing secrets with a dot in them.
    auto dot = device.rfind('.');
    std::string vendor = dot == std::string::npos ? "" : device.substr(0, dot);
    std::string hash = HashHex(dot == std::string::npos ? "" : device.substr(dot + 1));
    bool known = false;
    auto read = db_->Read([&](db::Connection& c) -> engine::Result<void> {
      auto& st = Sql(c, "SELECT secret_hash FROM devices WHERE vendor_id = ?1", vendor);
      if (Row(st)) known = engine::crypto::ConstantTimeEqual(st.Text(0), hash);
      st.Reset();
      return {};
    });
    if (!read.ok() || !known) {
      refusal = "the device credential is not known";
      return std::nullopt;
    }
    caller.vendor = vendor;
  }
  return caller;
}

// Sends the 401 itself, so on an empty result the handler must return without replying again. The
// uid may be filled in too, if an identity token came along.
std::optional<HostedServer::Caller> HostedServer::RequireDevice(const net::HttpRequest& request, Reply& reply) {
  std::string refusal;
  auto caller = Identify(request, refusal);
  if (!caller) {
    reply(ErrorResponse(401, refusal));
    return std::nullopt;
  }
  if (caller->vendor.empty()) {
    reply(ErrorResponse(401, "a device credential is required"));
    return std::nullopt;
  }
  return caller;
}

void HostedServer::CallFunction(const net::HttpRequest& request, Reply reply) {
  std::string name = request.Path().substr(4);  // after "/fn/"
  auto entry = functions_.find(name);
  if (entry == functions_.end()) return reply(ErrorResponse(404, "no function " + name));
  json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return reply(ErrorResponse(400, "the body is not a JSON object"));
  if (!body.contains("data") || !body["data"].is_object())
    return reply(ErrorResponse(400, "\"data\" must be a map"));
  std::string refusal;
  auto caller = Identify(request, refusal);
  if (!caller) return reply(ErrorResponse(401, refusal));
  Needs needs = entry->second.needs;
  // Either is satisfied by a user or a device, while the other two each ask for their own
  // credential.
  bool missing = (needs == Needs::User && caller->uid.empty()) || (needs == Needs::Device && caller->vendor.empty()) ||
                 (needs == Needs::Either && caller->uid.empty() && caller->vendor.empty());
  if (missing) return reply(ErrorResponse(401, "a credential is required"));
  // Points into the request, so it is valid only during this call; a function that needs the text
  // later must copy what it reads.
  caller->body = &request.body;
  entry->second.run(*caller, body["data"], reply);
}

void HostedServer::RegisterFunctions() {
  Route("POST", "/fn/*", [this](const net::HttpRequest& request, Reply reply) { CallFunction(request, reply); });
  Route("POST", "/device/register", [this](const net::HttpRequest& request, Reply reply) {
    json body = json::parse(request.body, nullptr, false);
    if (!body.is_object()) return reply(ErrorResponse(400, "the body is not a JSON object"));
    std::string vendor = TextMember(body, "vendor_id", 128, true);
    std::string secret = TextMember(body, "secret", 256, true);
    // The dot separates vendor id and secret in the device header, so a secret containing one
    // could not be split off correctly.
    if (vendor.empty() || secret.size() < 16 || secret.find('.') != std::string::npos)
      return reply(ErrorResponse(400, "a vendor id and a secret of 16 to 256 bytes without '.' are required"));
    std::string hash = HashHex(secret);
    std::int64_t now = Now();
    Mutate(reply, [vendor, hash, now](db::Connection& c) {
      Outcome outcome;
      auto& st = Sql(c, "SELECT secret_hash FROM devices WHERE vendor_id = ?1", vendor);
      // Registering again with the same secret succeeds and changes nothing, so a device can
      // repeat the call after a lost reply. A different secret gets a 409 and the stored hash
      // stays.
      if (Row(st)) {
        bool same = engine::crypto::ConstantTimeEqual(st.Text(0), hash);
        st.Reset();
        if (!same) return Outcome{409, {}, false, "this vendor id is registered with another secret", nullptr, nullptr};
        outcome.result = {{"registered", false}};
        return outcome;
      }
      Done(Sql(c, "INSERT INTO devices (vendor_id, secret_hash, created) VALUES (?1, ?2, ?3)", vendor, hash, now));
      outcome.result = {{"registered", true}};
      return outcome;
    });
  });
  RegisterAuthRoutes();
  RegisterServiceRoutes();
  RegisterSinkRoutes();
  RegisterMessaging();
  RegisterAccountFunctions();
  RegisterGameFunctions();
}

}  // namespace hosted
