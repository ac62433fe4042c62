/*
 * Trades an e-mail link or a kept refresh token for a session through the injected transport, and
 * mirrors that session to disk. Both network paths end in Keep, which replaces the fields in
 * memory and writes the file through Save; the constructor reads the same file, so a restarted
 * program carries on without a request. GetIdToken answers from memory or goes through Refresh,
 * and SignOut clears memory and file together. The coroutines share alive_ with the object, so a
 * reply that arrives after its destruction ends in an error before it touches a member.
 */
#include "platform/hosted/auth.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/application.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/hosted/private_file.h"

namespace hosted {

namespace {

// Wall-clock time, because the expiry it is compared with is written to disk and read back by a
// later process.
std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

net::HttpRequest Post(const Options& options, const std::string& path, const nlohmann::json& body) {
  net::HttpRequest request;
  request.method = "POST";
  request.url = options.baseUrl + path;
  request.timeout = options.requestLimitSeconds;
  request.headers = {{"Content-Type", "application/json"}};
  request.body = body.dump();
  return request;
}

// The error message of a refusal body, or "".
std::string RefusalOf(const net::HttpResponse& response) {
  // With exceptions off, a body that is not JSON parses to a discarded value, which is not an
  // object, so the result is "".
  auto body = nlohmann::json::parse(response.body, nullptr, false);
  if (body.is_object() && body.contains("error") && body["error"].is_object())
    return body["error"].value("message", "");
  return "";
}

}  // namespace

Auth::Auth(std::string appName, const Options& options, Transport transport)
    : appName_(std::move(appName)), options_(options), transport_(std::move(transport)) {
  std::ifstream in(FilePath());
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  auto kept = engine::ParseJson(text.str(), {.maxBytes = 64 * 1024});
  // The order matters: the value is looked at only after ok() and indexed by key only once it is
  // known to be an object. Only uid is required; the other fields have defaults.
  if (!kept.ok() || !kept->is_object() || !kept.value()["uid"].is_string()) {
    engine::Log::Warning("[hosted] " + FilePath() + " is not a kept sign-in; signed out");
    return;
  }
  user_ = User{kept->value("uid", ""), kept->value("email", ""), kept->value("email_verified", false)};
  idToken_ = kept->value("id_token", "");
  refreshToken_ = kept->value("refresh_token", "");
  // Without a kept expiry the 0 makes the token count as long expired, so the next GetIdToken
  // refreshes.
  expiresAt_ = kept->value("expires_at", std::int64_t{0});
}

Auth::~Auth() { *alive_ = false; }

std::string Auth::FilePath() const { return engine::Application::persistentDataPath() + "/auth-" + appName_ + ".json"; }

// Needs a user, since it dereferences user_. A failed write is only logged; the session in memory
// stays in use.
void Auth::Save() const {
  std::error_code ec;
  std::filesystem::create_directories(engine::Application::persistentDataPath(), ec);
  nlohmann::json kept = {{"uid", user_->uid},         {"email", user_->email},
                         {"email_verified", user_->emailVerified}, {"id_token", idToken_},
                         {"refresh_token", refreshToken_}, {"expires_at", expiresAt_}};
  if (!WritePrivateFile(FilePath(), kept.dump())) engine::Log::Error("[hosted] cannot write " + FilePath());
}

void Auth::Keep(const nlohmann::json& session) {
  const auto& user = session["user"];
  user_ = User{user.value("uid", ""), user.value("email", ""), user.value("email_verified", false)};
  idToken_ = session.value("id_token", "");
  // A reply without a new refresh token leaves the current one in force.
  refreshToken_ = session.value("refresh_token", refreshToken_);
  // The reply gives a lifetime, kept here as a point in time: 3600 received at 1000 becomes 4600,
  // and GetIdToken hands the token out until 4299.
  expiresAt_ = UnixNow() + session.value("expires_in", std::int64_t{3600});
  Save();
}

bool Auth::IsSignInLink(const std::string& url) {
  return url.find("/auth/action?") != std::string::npos && url.find("mode=signIn") != std::string::npos &&
         url.find("oobCode=") != std::string::npos;
}

engine::Task<std::string> Auth::GetIdToken(bool forceRefresh) {
  if (!user_) return engine::Task<std::string>::FromResult(engine::Error{"no user is signed in"});
  if (!forceRefresh && !idToken_.empty() && expiresAt_ - UnixNow() > 300)
    return engine::Task<std::string>::FromResult(idToken_);
  return Refresh();
}

engine::Task<std::string> Auth::Refresh() {
  auto alive = alive_;
  // Kept to notice after the wait that somebody else has signed in; their session must not be
  // overwritten by this reply.
  std::string uid = user_->uid;
  // Built before the wait: GCC mishandles temporaries made of literals inside a co_await.
  net::HttpRequest request = Post(options_, "/auth/token", {{"refresh_token", refreshToken_}});
  auto response = co_await transport_(std::move(request));
  if (!response.ok()) co_return response.error();
  if (response->status != 200) co_return engine::Error{"token refresh refused: " + RefusalOf(response.value())};
  auto session = nlohmann::json::parse(response->body, nullptr, false);
  if (!session.is_object() || !session["id_token"].is_string()) co_return engine::Error{"token refresh: a bad reply"};
  // The user may have signed out meanwhile.
  if (!*alive || !user_ || user_->uid != uid) co_return engine::Error{"the user signed out"};
  Keep(session);
  co_return idToken_;
}

engine::Task<User> Auth::SignInWithEmailLink(const std::string& email, const std::string& link) {
  auto alive = alive_;
  net::HttpRequest request = Post(options_, "/auth/link/redeem", {{"email", email}, {"link", link}});
  auto response = co_await transport_(std::move(request));
  if (!response.ok()) co_return engine::Error{"NetworkRequestFailed"};
  if (response->status != 200) {
    std::string refusal = RefusalOf(response.value());
    if (refusal == "ERROR_INVALID_ACTION_CODE") co_return engine::Error{"InvalidActionCode"};
    if (refusal == "ERROR_INVALID_EMAIL") co_return engine::Error{"InvalidEmail"};
    co_return engine::Error{"Failure"};
  }
  auto session = nlohmann::json::parse(response->body, nullptr, false);
  // Keep reads the user object, so a reply without one is turned away first.
  if (!session.is_object() || !session["user"].is_object()) co_return engine::Error{"Failure"};
  if (!*alive) co_return engine::Error{"Failure"};
  // Stored before StateChanged is raised, so handlers that ask for currentUser() find the new
  // user.
  Keep(session);
  engine::Log::Info("[hosted] signed in " + user_->uid);
  StateChanged.Invoke();
  co_return *user_;
}

void Auth::SignOut() {
  if (!user_) return;
  if (!refreshToken_.empty()) {
    // The request is built while the token is still there, and its outcome is ignored: signing out
    // works offline too.
    transport_(Post(options_, "/auth/signout", {{"refresh_token", refreshToken_}})).Then([](const auto&) {});
  }
  user_.reset();
  idToken_.clear();
  refreshToken_.clear();
  expiresAt_ = 0;
  std::error_code ec;
  std::filesystem::remove(FilePath(), ec);
  StateChanged.Invoke();
}

}  // namespace hosted
