// Sign-in by e-mail link and code, the /auth routes, and the account
// functions: custom claims, feedback, password-reset mail, deletion.
#include <cstdio>
#include <filesystem>

#include "platform/engine/base64.h"
#include "platform/engine/crypto.h"
#include "platform/engine/log.h"
#include "platform/hosted/members.h"
#include "platform/hosted/server.h"
#include "platform/hosted/store.h"
#include "platform/hosted/token.h"
#include "platform/net/secret.h"

namespace hosted {

namespace {

using nlohmann::json;

// The mailed code and its link both count from the created time of their row. The test is now >=
// created + 600, so a mail made at second 1000 works through second 1599 and is refused at 1600.
constexpr std::int64_t kLinkSeconds = 10 * 60;
// Besides limiting wrong codes, this value marks a code as used: getLinkCode selects rows with
// fewer tries than this and writes exactly this number on success.
constexpr int kCodeTries = 5;
// Thirty days, or 2,592,000 seconds, from the sign-in that made the token. Refreshing does not
// extend it, since /auth/token hands the same token back and leaves its row alone.
constexpr std::int64_t kRefreshSeconds = 30 * 24 * 3600;
const char* const kNoUser = "Error: There is no user record corresponding to the provided email.";

// Carries the texts a client is expected to handle, among them ones like ERROR_USER_NOT_FOUND, as
// a result with the outcome's default status. Refusal is for requests that must end with an error
// status instead.
HostedServer::Outcome Response(const std::string& text) {
  HostedServer::Outcome outcome;
  outcome.result = {{"response", text}};
  return outcome;
}

HostedServer::Outcome Refusal(int status, const std::string& message) {
  HostedServer::Outcome outcome;
  outcome.status = status;
  outcome.message = message;
  return outcome;
}

// None means that no account has the address. Callers pass an address that came out of
// NormalizeEmail, which is also the form in which redemption stores it.
std::optional<std::string> UserByEmail(db::Connection& c, const std::string& email) {
  auto& st = Sql(c, "SELECT uid FROM users WHERE email = ?1", email);
  std::optional<std::string> uid;
  if (Row(st)) uid = st.Text(0);
  st.Reset();
  return uid;
}

// The one-time token of a sign-in link, from its oobCode parameter.
std::optional<std::string> LinkToken(const std::string& link) {
  // The parameter name must start the text or follow ? or &, so the tail of a longer name such as
  // "xoobCode=" does not pass for it. The value then starts 8 characters on, the length of
  // "oobCode=", and ends at the next & or #: "?oobCode=abc&x=1" gives "abc".
  auto at = link.find("oobCode=");
  if (at == std::string::npos || (at > 0 && link[at - 1] != '?' && link[at - 1] != '&')) return std::nullopt;
  std::string value = link.substr(at + 8);
  value = value.substr(0, value.find_first_of("&#"));
  auto token = engine::Base64::DecodeUrl(value);
  // SendSignInMail makes tokens of 32 bytes, so any other decoded length cannot match a row and is
  // turned away before the database is asked.
  if (!token.ok() || token.value().size() != 32) return std::nullopt;
  return token.value();
}

}  // namespace

// Runs inside the caller's Mutate and leaves one live links row for the address, together with the
// mail to be written for it. The kind goes only into the mail; the token, the code and the link
// are made the same way for each kind.
HostedServer::Outcome HostedServer::SendSignInMail(db::Connection& c, const std::string& email, const std::string& kind) {
  std::int64_t now = Now();
  // Checked before the update below, so a request over the limit leaves the codes and links of the
  // earlier mail working.
  if (!sendsPerAddress_.Allow(email, LimiterNow())) return Response("TOO_MANY_ATTEMPTS_TRY_LATER");
  // A new mail kills the codes and links sent before it.
  Done(Sql(c, "UPDATE links SET state = 2 WHERE email = ?1 AND state = 0", email));
  // The plain token is not stored. The row has its hash, by which redemption finds it, and the
  // token sealed under salt and code, from which getLinkCode recovers it when given the right
  // code.
  std::string token = engine::crypto::RandomBytes(32);
  std::string salt = engine::crypto::RandomBytes(16);
  char code[8];
  // Padding keeps leading zeros, so 42 becomes "0042" and the code has four digits throughout the
  // range 0 to 9999. With the closing null it takes 5 of the 8 bytes.
  std::snprintf(code, sizeof code, "%04u", engine::crypto::RandomBelow(10000));
  Done(Sql(c, "INSERT INTO links (email, token_hash, sealed, salt, created) VALUES (?1, ?2, ?3, ?4, ?5)", email,
           HashHex(token), Hex(SealLink(token, salt, code)), Hex(salt), now));
  std::string link = PublicBase() + "/auth/action?mode=signIn&oobCode=" + engine::Base64::EncodeUrl(token);
  Outcome outcome = Response("ok");
  json mail = {{"to", email}, {"kind", kind}, {"code", std::string(code)}, {"link", link}, {"created", now}};
  std::string path = settings_.state + "/outbox/" + std::to_string(++outboxNumber_) + ".json";
  // The file is written by this callback and not here, so that a transaction that fails leaves no
  // mail with a dead link. It captures copies, as the locals are gone when it runs. A failed write
  // is logged and does not change the "ok" already set in the outcome.
  outcome.afterCommit = [path, mail] {
    auto written = net::Secret::WriteFile(path, mail.dump(2) + "\n");
    if (!written.ok()) engine::Log::Error("[hosted] the outbox cannot be written: " + written.error().message);
  };
  return outcome;
}

// Builds the sign-in answer for redemption and refresh alike. An empty refreshToken asks for a new
// one, which inserts a row and so needs a writing connection; a given token is passed through and
// nothing is written. The user must exist, or this throws.
json HostedServer::SessionFor(db::Connection& c, const std::string& uid, std::string refreshToken) {
  auto& st = Sql(c, "SELECT email, claims, auth_time FROM users WHERE uid = ?1", uid);
  if (!Row(st)) throw std::runtime_error("no user " + uid);
  IdClaims claims;
  claims.audience = settings_.project;
  claims.subject = uid;
  claims.email = st.Text(0);
  claims.emailVerified = true;
  // Parsing is told not to throw, so text that is not JSON comes back as a discarded value. The
  // object check below turns that, and valid JSON of another type, into an empty set of claims,
  // and the sign-in goes on.
  claims.custom = json::parse(st.Text(1), nullptr, false);
  if (!claims.custom.is_object()) claims.custom = json::object();
  claims.issuedAt = Now();
  claims.expiresAt = claims.issuedAt + kIdTokenSeconds;
  claims.authTime = st.Int(2);
  st.Reset();
  if (refreshToken.empty()) {
    refreshToken = RandomToken(32);
    // Only the hash is stored, so the plain token exists just in the answer. The later lookups by
    // /auth/token and /auth/signout hash what the client sends.
    Done(Sql(c, "INSERT INTO refresh_tokens (hash, uid, expires) VALUES (?1, ?2, ?3)", HashHex(refreshToken), uid,
             claims.issuedAt + kRefreshSeconds));
  }
  return {{"id_token", MintIdToken(claims, settings_.identityKey)},
          {"refresh_token", refreshToken},
          {"expires_in", kIdTokenSeconds},
          {"user", {{"uid", uid}, {"email", claims.email}, {"email_verified", true}}}};
}

void HostedServer::RegisterAccountFunctions() {
  // Sign-in and sign-up mail. "url", the package names and the build maps
  // are not used: links always point at this server's own base.
  auto sendLink = [this](const Caller&, const json& data, Reply reply) {
    std::string typed = TextMember(data, "email", 1024);
    bool checkEmail = BoolMember(data, "checkEmail").value_or(false);
    auto email = NormalizeEmail(typed);
    // This reply does not pass through Mutate, so it builds the "result" wrapper itself.
    if (!email) return reply(net::HttpResponse::Json(200, {{"result", {{"response", "ERROR_INVALID_EMAIL"}}}}));
    Mutate(reply, [this, email = *email, checkEmail](db::Connection& c) {
      bool known = UserByEmail(c, email).has_value();
      if (checkEmail && !known) return Response("ERROR_USER_NOT_FOUND");
      if (!checkEmail && known) return Response("ERROR_EMAIL_ALREADY_IN_USE");
      return SendSignInMail(c, email, "signIn");
    });
  };
  functions_["sendLinkEmailClientNew"] = {Needs::Nothing, sendLink};
  functions_["sendLinkEmailNew"] = {Needs::Nothing, sendLink};

  // Every failure answers exactly "error": the client takes any other text for a link.
  functions_["getLinkCode"] = {Needs::Nothing, [this](const Caller& caller, const json& data, Reply reply) {
    std::string typed = TextMember(data, "email", 1024);
    std::string code = TextMember(data, "code", 64);
    auto email = NormalizeEmail(typed);
    // The limiter stands first in the condition, so calls with a malformed address use up the
    // client's allowance too.
    if (!codeCallsPerClient_.Allow(caller.remote, LimiterNow()) || !email) {
      return reply(net::HttpResponse::Json(200, {{"result", {{"response", "error"}}}}));
    }
    std::int64_t now = Now();
    Mutate(reply, [this, email = *email, code, now](db::Connection& c) {
      // Takes the newest live row that still has tries left. A row whose code was already
      // exchanged has tries = 5 and is not found here, even though its state is still 0 for the
      // link.
      auto& st = Sql(c,
                     "SELECT id, token_hash, sealed, salt, created, tries FROM links "
                     "WHERE email = ?1 AND state = 0 AND tries < ?2 ORDER BY id DESC LIMIT 1",
                     email, kCodeTries);
      if (!Row(st)) return Response("error");
      std::int64_t id = st.Int(0);
      std::string tokenHash = st.Text(1), sealed = Unhex(st.Text(2)), salt = Unhex(st.Text(3));
      std::int64_t created = st.Int(4), tries = st.Int(5);
      st.Reset();
      if (now >= created + kLinkSeconds) {
        Done(Sql(c, "UPDATE links SET state = 2 WHERE id = ?1", id));
        return Response("error");
      }
      // Sealing is its own inverse here: applied to the sealed text with the same salt and code,
      // it gives back the token. A wrong code gives other bytes, which show only in the hash
      // comparison that follows.
      std::string token = SealLink(sealed, salt, code);
      if (!engine::crypto::ConstantTimeEqual(HashHex(token), tokenHash)) {
        // The fifth wrong try kills the code and its link.
        Done(Sql(c, "UPDATE links SET tries = ?2, state = CASE WHEN ?2 >= ?3 THEN 2 ELSE state END WHERE id = ?1", id,
                 tries + 1, kCodeTries));
        return Response("error");
      }
      // The code is used up; the link stays good for one redemption.
      Done(Sql(c, "UPDATE links SET tries = ?2 WHERE id = ?1", id, kCodeTries));
      return Response(PublicBase() + "/auth/action?mode=signIn&oobCode=" + engine::Base64::EncodeUrl(token));
    });
  }};

  // A malformed address and an unknown one get the same text. For a known address the mail has an
  // ordinary sign-in link and code, marked as "resetPassword" only in its kind.
  auto reset = [this](const Caller&, const json& data, Reply reply) {
    auto email = NormalizeEmail(TextMember(data, "email", 1024));
    if (!email) return reply(net::HttpResponse::Json(200, {{"result", {{"response", kNoUser}}}}));
    Mutate(reply, [this, email = *email](db::Connection& c) {
      if (!UserByEmail(c, email)) return Response(kNoUser);
      return SendSignInMail(c, email, "resetPassword");
    });
  };
  functions_["sendResetPasswordEmailClient2"] = {Needs::Nothing, reset};
  functions_["sendResetPasswordEmail"] = {Needs::Nothing, reset};

  // Only the marketing-consent claim may be set, on one's own account.
  functions_["setCustomClaims"] = {Needs::User, [this](const Caller& caller, const json& data, Reply reply) {
    // Runs over the names before anything is queued, so a request that mixes allow_spam with
    // another name changes nothing.
    for (const auto& [name, value] : data.items()) {
      if (name != "allow_spam") throw BadRequest("only \"allow_spam\" may be set");
    }
    auto allow = BoolMember(data, "allow_spam");
    Mutate(reply, [uid = caller.uid, allow](db::Connection& c) {
      // Without the member the stored claim stays as it is; a missing value does not count as
      // false.
      if (!allow) return Response("ok");
      auto& st = Sql(c, "SELECT claims FROM users WHERE uid = ?1", uid);
      if (!Row(st)) return Refusal(404, "no such user");
      // The claim is merged into the stored object, so other claims on the account survive. Stored
      // text that is not a JSON object is replaced by a fresh one. The new value reaches the
      // client with the next ID token, as SessionFor reads the claims when it mints one.
      json claims = json::parse(st.Text(0), nullptr, false);
      st.Reset();
      if (!claims.is_object()) claims = json::object();
      claims["allow_spam"] = *allow;
      Done(Sql(c, "UPDATE users SET claims = ?2 WHERE uid = ?1", uid, claims.dump()));
      return Response("ok");
    });
  }};

  // The address is the token's, whatever the request says.
  functions_["saveFeedback"] = {Needs::User, [this](const Caller& caller, const json& data, Reply reply) {
    std::string feedback = TextMember(data, "feedback", 4096);
    std::int64_t sentiment = IntMember(data, "sentiment").value_or(0);
    std::string language = TextMember(data, "languageCode", 64);
    std::string vendor = TextMember(data, "vendorId", 256);
    std::string application = TextMember(data, "application", 256);
    std::string version = TextMember(data, "appVersion", 64);
    std::int64_t now = Now();
    Mutate(reply, [=, email = caller.email](db::Connection& c) {
      Done(Sql(c,
               "INSERT INTO feedback (email, feedback, sentiment, language, vendor_id, application, app_version, created) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
               email, feedback, sentiment, language, vendor, application, version, now));
      return Response("ok");
    });
  }};

  functions_["deleteUser"] = {Needs::User, [this](const Caller& caller, const json& data, Reply reply) {
    std::string uid = TextMember(data, "uid", 256, true);
    // The uid in the request must be present and equal the signed-in one. It serves as a
    // confirmation and cannot select another account.
    if (uid != caller.uid) return reply(net::HttpResponse::Json(403, {{"error", {{"status", 403}, {"message", "only your own account"}}}}));
    Mutate(reply, [uid](db::Connection& c) {
      // The address has to be read before the user row goes, because links are tied to the e-mail
      // and not to the uid. Ending them stops a mail already sent from creating the account anew.
      auto& st = Sql(c, "SELECT email FROM users WHERE uid = ?1", uid);
      if (!Row(st)) return Refusal(404, "no such user");
      std::string email = st.Text(0);
      st.Reset();
      Done(Sql(c, "UPDATE refresh_tokens SET revoked = 1 WHERE uid = ?1", uid));
      Done(Sql(c, "UPDATE links SET state = 2 WHERE email = ?1 AND state = 0", email));
      Done(Sql(c, "DELETE FROM presence WHERE uid = ?1", uid));
      Done(Sql(c, "DELETE FROM users WHERE uid = ?1", uid));
      return Response("ok");
    });
  }};
}

void HostedServer::RegisterAuthRoutes() {
  auto bodyOf = [](const net::HttpRequest& request) {
    // A parse failure gives a discarded value, not an exception, so the one object check refuses
    // broken JSON as well as arrays and plain values.
    json body = json::parse(request.body, nullptr, false);
    if (!body.is_object()) throw BadRequest("the body is not a JSON object");
    return body;
  };

  Route("POST", "/auth/link/redeem", [this, bodyOf](const net::HttpRequest& request, Reply reply) {
    json body = bodyOf(request);
    // A malformed address is not refused yet. It travels as none into the transaction, where a
    // dead link is reported first and the address only after that.
    auto email = NormalizeEmail(TextMember(body, "email", 1024, true));
    auto token = LinkToken(TextMember(body, "link", 4096, true));
    if (!token) return reply(net::HttpResponse::Json(400, {{"error", {{"status", 400}, {"message", "ERROR_INVALID_ACTION_CODE"}}}}));
    std::int64_t now = Now();
    Mutate(reply, [this, email, hash = HashHex(*token), now](db::Connection& c) {
      auto& st = Sql(c, "SELECT id, email, created, state FROM links WHERE token_hash = ?1", hash);
      if (!Row(st)) return Refusal(400, "ERROR_INVALID_ACTION_CODE");
      std::int64_t id = st.Int(0), created = st.Int(2), state = st.Int(3);
      std::string owner = st.Text(1);
      st.Reset();
      // State 0 is the only one that can be redeemed; 1 means redeemed and 2 means cancelled or
      // out of tries. The address is compared before the state changes, so a mistyped address does
      // not use up the link.
      if (state != 0 || now >= created + kLinkSeconds) return Refusal(400, "ERROR_INVALID_ACTION_CODE");
      if (!email || *email != owner) return Refusal(400, "ERROR_INVALID_EMAIL");
      Done(Sql(c, "UPDATE links SET state = 1 WHERE id = ?1", id));
      auto uid = UserByEmail(c, owner);
      // First redemption for an address creates its account, which is how sign-up completes. An
      // existing account keeps its uid.
      if (!uid) {
        uid = RandomToken(21);
        Done(Sql(c, "INSERT INTO users (uid, email, created) VALUES (?1, ?2, ?3)", *uid, owner, now));
      }
      // Must come before SessionFor, which reads auth_time back from the row for the ID token.
      Done(Sql(c, "UPDATE users SET auth_time = ?2 WHERE uid = ?1", *uid, now));
      Outcome outcome;
      outcome.bare = true;
      outcome.result = SessionFor(c, *uid, "");
      return outcome;
    });
  });

  Route("POST", "/auth/token", [this, bodyOf](const net::HttpRequest& request, Reply reply) {
    std::string refresh = TextMember(bodyOf(request), "refresh_token", 256, true);
    std::int64_t now = Now();
    // Query is enough because SessionFor gets a token that is not empty and therefore writes
    // nothing.
    Query(reply, [this, refresh, now](db::Connection& c) {
      auto& st = Sql(c, "SELECT uid, expires, revoked FROM refresh_tokens WHERE hash = ?1", HashHex(refresh));
      if (!Row(st) || st.Int(2) != 0 || now >= st.Int(1)) {
        st.Reset();
        return Refusal(401, "INVALID_REFRESH_TOKEN");
      }
      std::string uid = st.Text(0);
      st.Reset();
      // The account may have been deleted since the token was issued. Asking here answers 401
      // where SessionFor would throw.
      auto& user = Sql(c, "SELECT 1 FROM users WHERE uid = ?1", uid);
      bool exists = Row(user);
      user.Reset();
      if (!exists) return Refusal(401, "INVALID_REFRESH_TOKEN");
      Outcome outcome;
      outcome.bare = true;
      outcome.result = SessionFor(c, uid, refresh);
      return outcome;
    });
  });

  Route("POST", "/auth/signout", [this, bodyOf](const net::HttpRequest& request, Reply reply) {
    std::string refresh = TextMember(bodyOf(request), "refresh_token", 256, true);
    Mutate(reply, [hash = HashHex(refresh)](db::Connection& c) {
      // An unknown or already revoked token matches nothing new and gets the same answer, so
      // signing out can be repeated.
      Done(Sql(c, "UPDATE refresh_tokens SET revoked = 1 WHERE hash = ?1", hash));
      Outcome outcome;
      outcome.bare = true;
      return outcome;
    });
  });
}

}  // namespace hosted
