// The game's functions: item progress (per device), presence (per user) and
// the link shortener, with GET /s/<key>.
#include <climits>

#include "platform/hosted/members.h"
#include "platform/hosted/server.h"
#include "platform/hosted/store.h"

namespace hosted {

namespace {

using nlohmann::json;

// Fills in the result alone; the other members of the outcome keep their defaults.
HostedServer::Outcome Response(json result) {
  HostedServer::Outcome outcome;
  outcome.result = std::move(result);
  return outcome;
}

// Refuses inside the result map and sets nothing else on the outcome. Through shrinkUrl's respond,
// code 429 therefore reaches the client under HTTP status 200.
HostedServer::Outcome ShortError(int code, const std::string& message) {
  return Response({{"response", "error"}, {"code", code}, {"message", message}});
}

// An absolute http(s) URL without spaces or control characters.
bool IsWebUrl(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  std::size_t rest = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
  if (rest == 0 || url.size() <= rest || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not count as control
  // characters where char is signed.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

// "progress" as a 32-bit integer, or nothing.
std::optional<std::int32_t> Progress(const json& data) {
  auto found = data.find("progress");
  if (found == data.end() || !found->is_number_integer()) return std::nullopt;
  // Large unsigned values are tested in their own type: 18446744073709551615 read as int64_t would
  // turn into -1 and pass the range check below.
  if (found->is_number_unsigned()) {
    auto value = found->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
    return static_cast<std::int32_t>(value);
  }
  auto value = found->get<std::int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

void HostedServer::RegisterGameFunctions() {
  // Progress belongs to the calling device: a "userId" naming another is refused.
  functions_["setItemProgress"] = {Needs::Device, [this](const Caller& caller, const json& data, Reply reply) {
    std::string user = TextMember(data, "userId", 256);
    std::string game = TextMember(data, "gameId", 256);
    std::string item = TextMember(data, "item", 256);
    auto progress = Progress(data);
    // A progress turned down by Progress, such as 1.5 or 3000000000, gets the same answer as a
    // foreign userId: status 200 with an error in the result, and nothing written.
    if (user != caller.vendor || !progress) return reply(net::HttpResponse::Json(200, {{"result", {{"response", "error"}}}}));
    // The closure owns copies of what it needs, so it does not depend on the request's references.
    // Reading *progress is valid because the check above has returned when it is empty.
    Mutate(reply, [vendor = caller.vendor, game, item, value = *progress](db::Connection& c) {
      // One row per device, game and item. A repeated call overwrites the value even with a lower
      // one: saving 7 and then 3 leaves 3.
      Done(Sql(c,
               "INSERT INTO item_progress (vendor_id, game_id, item, progress) VALUES (?1, ?2, ?3, ?4) "
               "ON CONFLICT (vendor_id, game_id, item) DO UPDATE SET progress = excluded.progress",
               vendor, game, item, static_cast<std::int64_t>(value)));
      return Response({{"response", "ok"}});
    });
  }};

  functions_["getItemProgress"] = {Needs::Device, [this](const Caller& caller, const json& data, Reply reply) {
    std::string user = TextMember(data, "userId", 256);
    std::string game = TextMember(data, "gameId", 256);
    std::string item = TextMember(data, "item", 256);
    if (user != caller.vendor) return reply(net::HttpResponse::Json(200, {{"result", {{"response", "error"}}}}));
    Query(reply, [vendor = caller.vendor, game, item](db::Connection& c) {
      auto& st = Sql(c, "SELECT progress FROM item_progress WHERE vendor_id = ?1 AND game_id = ?2 AND item = ?3",
                     vendor, game, item);
      // An item with no row reads as "0", just like one saved at 0. The number goes out as text,
      // so 42 becomes "42".
      std::string value = Row(st) ? std::to_string(st.Int(0)) : "0";
      return Response({{"response", value}});
    });
  }};

  functions_["updateUserPresence"] = {Needs::User, [this](const Caller& caller, const json& data, Reply reply) {
    std::string user = TextMember(data, "user_id", 256, true);
    std::string state = TextMember(data, "user_state", 256);
    std::int64_t status = IntMember(data, "user_status").value_or(0);
    std::string last = TextMember(data, "last_connection", 64);
    // Another user's id is refused with status 403 here, unlike in the progress functions, which
    // report the refusal in the result.
    if (user != caller.uid)
      return reply(net::HttpResponse::Json(403, {{"error", {{"status", 403}, {"message", "only your own presence"}}}}));
    std::int64_t now = Now();
    // Replaces the user's single row as a whole: a state or last connection left out of the call
    // is stored as "", and a status left out as 0, not kept from before.
    Mutate(reply, [=](db::Connection& c) {
      Done(Sql(c,
               "INSERT INTO presence (uid, user_state, user_status, last_connection, updated) VALUES (?1, ?2, ?3, ?4, ?5) "
               "ON CONFLICT (uid) DO UPDATE SET user_state = excluded.user_state, user_status = excluded.user_status, "
               "last_connection = excluded.last_connection, updated = excluded.updated",
               user, state, status, last, now));
      return Response({{"response", "ok"}});
    });
  }};

  // "pwd" stays on the wire and means nothing: the credential is what counts.
  functions_["shrinkUrl"] = {Needs::Either, [this](const Caller& caller, const json& data, Reply reply) {
    std::string url = TextMember(data, "url", 2048, true);
    bool reuse = BoolMember(data, "reuse").value_or(false);
    json meta = TextMapMember(data, "meta", 4096);
    auto respond = [&reply](const Outcome& outcome) { reply(net::HttpResponse::Json(200, {{"result", outcome.result}})); };
    // Tested before the limiter, so a URL that is refused here is not counted against the caller.
    if (!IsWebUrl(url)) return respond(ShortError(400, "only absolute http and https URLs can be shortened"));
    // The prefix keeps a device and a user whose ids have the same text in separate counts. A
    // caller with a uid is counted by user, whatever the device.
    std::string credential = caller.uid.empty() ? "device:" + caller.vendor : "user:" + caller.uid;
    if (!shrinksPerCredential_.Allow(credential, LimiterNow()))
      return respond(ShortError(429, "too many short links; try again later"));
    std::int64_t now = Now();
    Mutate(reply, [this, url, reuse, meta, now](db::Connection& c) {
      std::string key;
      // The meta to report: the caller's for a new link, the stored one for a reused link. Meta
      // sent along with a reused URL is neither saved nor returned.
      json kept = meta;
      if (reuse) {
        auto& st = Sql(c, "SELECT key, meta FROM short_urls WHERE url = ?1 ORDER BY created LIMIT 1", url);
        if (Row(st)) {
          key = st.Text(0);
          kept = json::parse(st.Text(1), nullptr, false);
        }
        // The key and meta have been read out by now; the reset ends the select before the insert
        // below runs on the same connection.
        st.Reset();
      }
      // Still empty when reuse is off or found no row, so without reuse the same URL gets another
      // key on each call.
      if (key.empty()) {
        key = RandomToken(6);
        Done(Sql(c, "INSERT INTO short_urls (key, url, meta, created) VALUES (?1, ?2, ?3, ?4)", key, url, meta.dump(), now));
      }
      std::string shortUrl = PublicBase() + "/s/" + key;
      return Response({{"response", "ok"},
                       {"code", 200},
                       {"message", "ok"},
                       {"key", key},
                       {"url", url},
                       {"url_short", json::array({shortUrl})},
                       {"url_full", shortUrl},
                       {"meta", kept}});
    });
  }};

  functions_["expandUrl"] = {Needs::Either, [this](const Caller&, const json& data, Reply reply) {
    std::string key = TextMember(data, "key", 64, true);
    Query(reply, [key](db::Connection& c) {
      auto& st = Sql(c, "SELECT url, meta FROM short_urls WHERE key = ?1", key);
      // An unknown key is a normal outcome with code 404 in the result, not a failure of the
      // query.
      if (!Row(st)) return ShortError(404, "no short link " + key);
      return Response({{"response", "ok"},
                       {"code", 200},
                       {"message", "ok"},
                       {"key", key},
                       {"url", st.Text(0)},
                       {"meta", json::parse(st.Text(1), nullptr, false)}});
    });
  }};

  Route("GET", "/s/*", [this](const net::HttpRequest& request, Reply reply) {
    // Drops the three characters of "/s/": "/s/abc123" gives the key "abc123".
    std::string key = request.Path().substr(3);
    std::optional<std::string> url;
    auto read = db_->Read([&](db::Connection& c) -> engine::Result<void> {
      auto& st = Sql(c, "SELECT url FROM short_urls WHERE key = ?1", key);
      if (Row(st)) url = st.Text(0);
      return {};
    });
    // url stays empty when no row matched. A failed read gets the same 404 as an unknown key.
    if (!read.ok() || !url) {
      return reply(net::HttpResponse::Json(404, {{"error", {{"status", 404}, {"message", "no short link"}}}}));
    }
    net::HttpResponse found;
    found.status = 302;
    found.headers = {{"Location", *url}};
    reply(std::move(found));
  });
}

}  // namespace hosted
