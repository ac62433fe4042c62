// Push delivery to registered devices. A device takes its push token from
// POST /messaging/token, uploads it with the signed-in user through
// "updateFcmToken", and collects its messages with a long poll. A push
// ("sendPushNotification") comes from the user of the identity token and
// reaches every device whose uploaded token is still the one issued to it.
#include <algorithm>
#include <map>

#include "platform/engine/log.h"
#include "platform/hosted/members.h"
#include "platform/hosted/server.h"
#include "platform/hosted/store.h"

namespace hosted {

namespace {

using nlohmann::json;

// In seconds, like Now(): 24 * 3600 = 86400. The poll route subtracts it from the current time to
// find which messages have expired.
constexpr std::int64_t kMessageLifetime = 24 * 3600;
constexpr int kLongestWait = 25;
constexpr std::size_t kTitleLimit = 128;
constexpr std::size_t kBodyLimit = 512;
constexpr std::size_t kDataLimit = 4096;

// The code here is part of the reply body and separate from the HTTP status: a push over its rate
// limit carries code 429 inside an HTTP 200 answer. An empty message leaves the member out
// altogether.
json PushReply(const std::string& response, int code, const std::string& message = "") {
  json reply = {{"response", response}, {"code", code}};
  if (!message.empty()) reply["message"] = message;
  return reply;
}

// A whole number of at most 18 digits, or nothing.
std::optional<std::int64_t> Count(const std::string& text) {
  // Eighteen digits stay below 10^18, which std::int64_t can hold, so the loop below cannot
  // overflow. Signs and spaces are refused as well, so "-1" gives nothing, while "42" goes 4, then
  // 4 * 10 + 2 = 42.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

struct Template {
  std::string language;
  std::string title;
  std::string body;
  json data = json::object();
};

// The templates in the order the request lists them (the first is the last
// resort), each checked against the caps.
std::vector<Template> ReadTemplates(const std::string& body) {
  // Parsed again from the raw body as ordered_json, because plain json sorts its keys and would
  // lose which template came first. CallFunction has already checked that the body and its "data"
  // are objects, so the indexing below holds for a body that came through it.
  auto request = nlohmann::ordered_json::parse(body, nullptr, false);
  std::vector<Template> templates;
  if (request.is_discarded() || !request["data"].contains("templates")) return templates;
  const auto& given = request["data"]["templates"];
  if (given.is_null()) return templates;
  if (!given.is_object()) throw BadRequest("\"templates\" must be a map of language codes to templates");
  for (const auto& [language, entry] : given.items()) {
    if (!entry.is_object()) throw BadRequest("a template must be a map {\"title\", \"body\", \"data\"}");
    // The member helpers work on plain json, so the ordered entry is converted through its text.
    // Order inside a single template does not matter.
    json plain = json::parse(entry.dump());
    Template t{language, TextMember(plain, "title", kTitleLimit), TextMember(plain, "body", kBodyLimit),
               TextMapMember(plain, "data", kDataLimit)};
    templates.push_back(std::move(t));
  }
  return templates;
}

// Tries the device's own language, then "en", then the first template listed. With "de" and "en"
// given, a "fr" device gets "en"; with "de" and "it" it gets "de". The pointer leads into the
// vector, so it is valid only while the vector lives unchanged; null means there are no templates
// and the push goes out with data alone.
const Template* Choose(const std::vector<Template>& templates, const std::string& language) {
  for (const std::string& wanted : {language, std::string("en")}) {
    for (const auto& t : templates) {
      if (t.language == wanted) return &t;
    }
  }
  return templates.empty() ? nullptr : &templates.front();
}

}  // namespace

// Rows come in ascending id, so the id of the last one is what the device can send as its next
// "after". A failed read is thrown, which AnswerPoll turns into a 500.
json HostedServer::MessagesAfter(const std::string& vendor, std::int64_t after) {
  json messages = json::array();
  auto read = db_->Read([&](db::Connection& c) -> engine::Result<void> {
    auto& st = Sql(c,
                   "SELECT id, message_id, sender, data, title, body FROM messages WHERE vendor_id = ?1 AND id > ?2 "
                   "ORDER BY id",
                   vendor, after);
    while (Row(st)) {
      messages.push_back({{"id", st.Int(0)},
                          {"message_id", st.Text(1)},
                          {"from", st.Text(2)},
                          {"data", json::parse(st.Text(3))},
                          {"notification", {{"title", st.Text(4)}, {"body", st.Text(5)}}}});
    }
    st.Reset();
    return {};
  });
  if (!read.ok()) throw std::runtime_error(read.error().message);
  return messages;
}

// Reads the messages afresh at the time of the answer, so a reply holds everything after the
// device's position and not just the message that woke it. It also runs from write completions,
// outside the try block in Route(), and so has to catch its own exceptions.
void HostedServer::AnswerPoll(const std::string& vendor, std::int64_t after, const Reply& reply) {
  try {
    reply(net::HttpResponse::Json(200, {{"messages", MessagesAfter(vendor, after)}}));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[hosted] a poll's read failed: ") + e.what());
    reply(ErrorResponse(500, "internal error"));
  }
}

// Takes the pollers out of the map under the lock and answers them after releasing it, since each
// answer reads the database. Removing an entry is what gives the right to reply: the timeout finds
// it gone and stays silent. One device may have several polls open, and all of them are answered.
void HostedServer::WakePollers(const std::vector<std::string>& vendors) {
  std::vector<std::pair<std::string, std::shared_ptr<Poller>>> woken;
  {
    std::lock_guard lock(pollMutex_);
    for (const auto& vendor : vendors) {
      auto [first, last] = pollers_.equal_range(vendor);
      for (auto it = first; it != last; ++it) woken.emplace_back(vendor, it->second);
      pollers_.erase(first, last);
    }
  }
  for (auto& [vendor, poller] : woken) AnswerPoll(vendor, poller->after, poller->reply);
}

// Called from RegisterFunctions(), before the HTTP server starts. CallFunction looks up functions_
// without a lock, so the entries must be in place by then.
void HostedServer::RegisterMessaging() {
  // The device's push token: the same one until it is rotated.
  auto token = [this](bool rotate) {
    return [this, rotate](const net::HttpRequest& request, Reply reply) {
      auto caller = RequireDevice(request, reply);
      if (!caller) return;
      Mutate(reply, [vendor = caller->vendor, rotate](db::Connection& c) {
        Outcome outcome;
        // Sent as {"token": ...} at the top level, without the "result" wrapper that functions
        // use.
        outcome.bare = true;
        auto& st = Sql(c, "SELECT token FROM messaging_devices WHERE vendor_id = ?1", vendor);
        bool known = Row(st);
        // The text is copied out before the reset, which ends access to the row.
        std::string current = known ? st.Text(0) : "";
        st.Reset();
        // Rotation replaces just the token and leaves last_message alone, so the device's message
        // numbering carries on. The row in push_tokens still holds the old token, so pushes stop
        // reaching the device until it uploads the new one through "updateFcmToken".
        if (!known || rotate) {
          current = RandomToken(24);
          Done(Sql(c,
                   "INSERT INTO messaging_devices (vendor_id, token) VALUES (?1, ?2) "
                   "ON CONFLICT (vendor_id) DO UPDATE SET token = excluded.token",
                   vendor, current));
        }
        outcome.result = {{"token", current}};
        return outcome;
      });
    };
  };
  Route("POST", "/messaging/token", token(false));
  Route("POST", "/messaging/token/rotate", token(true));

  // GET /messaging/poll?after=ID&wait=S: the device's messages after ID,
  // waiting up to S seconds (at most 25) for one. Everything up to ID is
  // acknowledged and deleted; messages older than a day are dropped.
  Route("GET", "/messaging/poll", [this](const net::HttpRequest& request, Reply reply) {
    auto caller = RequireDevice(request, reply);
    if (!caller) return;
    auto afterText = request.QueryValue("after");
    auto waitText = request.QueryValue("wait");
    // A parameter that is absent counts as 0, while one that is present but malformed gives
    // nothing and is refused below.
    auto after = afterText ? Count(*afterText) : std::optional<std::int64_t>(0);
    auto wait = waitText ? Count(*waitText) : std::optional<std::int64_t>(0);
    if (!after) throw BadRequest("\"after\" must be a message id");
    if (!wait) throw BadRequest("\"wait\" must be a whole number of seconds");
    // Capped before the cast, so even an 18-digit value fits an int: wait=90 becomes 25.
    int seconds = static_cast<int>(std::min<std::int64_t>(*wait, kLongestWait));
    std::int64_t expired = Now() - kMessageLifetime;
    std::string vendor = caller->vendor;
    Mutate(reply, [this, vendor, after = *after, seconds, expired](db::Connection& c) {
      Outcome outcome;
      outcome.bare = true;
      auto& st = Sql(c, "SELECT last_message FROM messaging_devices WHERE vendor_id = ?1", vendor);
      std::int64_t last = Row(st) ? st.Int(0) : 0;
      st.Reset();
      // Checked against the stored last_message and not against the messages table, because
      // acknowledged messages are deleted. If the last message was 7, after=7 stays valid on a
      // repeated poll and after=8 is refused. The return comes before the delete, so a refused
      // poll removes nothing.
      if (after > last) return Outcome{400, {}, false, "\"after\" names no message of this device", nullptr, nullptr};
      // Asking for what follows an id acknowledges everything up to it: after=5 deletes 1 to 5 and
      // keeps 6. A message created exactly 86400 seconds ago still stays, as the comparison is
      // strict.
      Done(Sql(c, "DELETE FROM messages WHERE vendor_id = ?1 AND (id <= ?2 OR created < ?3)", vendor, after, expired));
      auto& pending = Sql(c, "SELECT COUNT(*) FROM messages WHERE vendor_id = ?1 AND id > ?2", vendor, after);
      Row(pending);
      // With wait=0 the device gets an empty list at once instead of being held.
      bool waiting = pending.Int(0) == 0 && seconds > 0;
      pending.Reset();
      if (waiting) {
        // Registered on the writer thread after this commit, so a push
        // committed later wakes it.
        outcome.replyInstead = [this, vendor, after, seconds](Reply reply) {
          auto poller = std::make_shared<Poller>(Poller{after, reply});
          {
            std::lock_guard lock(pollMutex_);
            pollers_.emplace(vendor, poller);
          }
          // The timer holds the poller weakly, so a poll that has been answered, or dropped by
          // Stop(), does not keep its reply and connection alive until the timer fires.
          std::weak_ptr<Poller> weak = poller;
          delayed_.After(std::chrono::seconds(seconds), [this, vendor, weak] {
            auto held = weak.lock();
            if (!held) return;
            {
              std::lock_guard lock(pollMutex_);
              auto [first, last] = pollers_.equal_range(vendor);
              // The weak pointer can still lock while WakePollers is answering from its own copy.
              // The map therefore decides: if the entry is gone the reply belongs to the other
              // side, and otherwise it is removed here under the lock, so the poll is answered
              // once.
              auto found = std::find_if(first, last, [&](const auto& entry) { return entry.second == held; });
              if (found == last) return;  // answered meanwhile
              pollers_.erase(found);
            }
            held->reply(net::HttpResponse::Json(200, {{"messages", json::array()}}));
          });
        };
      } else {
        outcome.replyInstead = [this, vendor, after](Reply reply) { AnswerPoll(vendor, after, reply); };
      }
      return outcome;
    });
  });

  // The token must be the one this device was issued; the user is the
  // identity token's (none when signed out), never a member of the request.
  functions_["updateFcmToken"] = {Needs::Device, [this](const Caller& caller, const json& data, Reply reply) {
    std::string prefix = TextMember(data, "prefix", 128);
    std::string given = TextMember(data, "fcm_token", 256, true);
    std::string language = TextMember(data, "language", 16);
    Mutate(reply, [vendor = caller.vendor, uid = caller.uid, prefix, given, language, now = Now()](db::Connection& c) {
      Outcome outcome;
      auto& st = Sql(c, "SELECT token FROM messaging_devices WHERE vendor_id = ?1", vendor);
      // Compared with the token stored now, so one from before a rotation is refused.
      bool issued = Row(st) && st.Text(0) == given;
      st.Reset();
      if (!issued) {
        outcome.result = PushReply("error", 403, "this token was not issued to this device");
        return outcome;
      }
      // There is one row per device, so a new upload moves the device to the user signed in now.
      // An upload while signed out stores an empty uid, and pushes to the former user no longer
      // reach this device.
      Done(Sql(c,
               "INSERT INTO push_tokens (vendor_id, prefix, uid, token, language, updated) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
               "ON CONFLICT (vendor_id) DO UPDATE SET prefix = excluded.prefix, uid = excluded.uid, "
               "token = excluded.token, language = excluded.language, updated = excluded.updated",
               vendor, prefix, uid, given, language, now));
      outcome.result = PushReply("ok", 200);
      return outcome;
    });
  }};

  // {"uuid" | "vendor": the target, "data": texts, "templates": {language:
  // {"title", "body", "data"}}}; "pwd", "game", "project", "src_uuid" and
  // "src_vendor" are not read: the sender is the token's user.
  functions_["sendPushNotification"] = {Needs::User, [this](const Caller& caller, const json& data, Reply reply) {
    std::string uuid = TextMember(data, "uuid", 256);
    std::string vendor = TextMember(data, "vendor", 256);
    // Equal emptiness means that both are given or neither is, and each case is refused.
    if (uuid.empty() == vendor.empty()) throw BadRequest("exactly one of \"uuid\" and \"vendor\" names the target");
    json given = TextMapMember(data, "data", kDataLimit);
    std::vector<Template> templates = ReadTemplates(*caller.body);
    // Each template is merged and measured before anything is queued, because the one a device
    // gets depends on its language. The request's own data wins over the template's: {"a": "1"}
    // merged with {"a": "2", "b": "3"} gives {"a": "1", "b": "3"}.
    for (const auto& t : templates) {
      json merged = given;
      for (const auto& [key, value] : t.data.items()) {
        if (!merged.contains(key)) merged[key] = value;
      }
      if (merged.dump().size() > kDataLimit) throw BadRequest("a push's data is larger than 4096 bytes");
    }
    // The prefix keeps a uid and a vendor id with the same text from sharing one limit.
    std::string target = uuid.empty() ? "vendor:" + vendor : "uid:" + uuid;
    auto now = LimiterNow();
    // The second limit counts per sender and target together, so one sender's pushes do not use up
    // another's allowance for the same target. It is not consulted when the sender's own limit
    // refuses.
    if (!pushesPerSender_.Allow(caller.uid, now) || !pushesPerTarget_.Allow(caller.uid + "\n" + target, now)) {
      return reply(net::HttpResponse::Json(200, {{"result", PushReply("error", 429, "too many pushes; try later")}}));
    }
    std::string sender = caller.uid;
    Mutate(reply, [this, uuid, vendor, given, templates, sender, created = Now()](db::Connection& c) {
      Outcome outcome;
      // The join keeps only devices whose uploaded token equals the issued one. The tests against
      // '' stop the unused target from matching, which matters because signed-out devices are
      // stored with an empty uid.
      auto& st = Sql(c,
                     "SELECT p.vendor_id, p.language FROM push_tokens p JOIN messaging_devices m "
                     "ON m.vendor_id = p.vendor_id AND m.token = p.token "
                     "WHERE (?1 != '' AND p.uid = ?1) OR (?2 != '' AND p.vendor_id = ?2) ORDER BY p.vendor_id",
                     uuid, vendor);
      // The device list is read to its end before the inserts start, so the select is finished
      // when the tables change.
      std::vector<std::pair<std::string, std::string>> devices;
      while (Row(st)) devices.emplace_back(st.Text(0), st.Text(1));
      st.Reset();
      if (devices.empty()) {
        outcome.result = PushReply("error", 404, "no token");
        return outcome;
      }
      std::vector<std::string> reached;
      for (const auto& [device, language] : devices) {
        const Template* chosen = Choose(templates, language);
        json merged = given;
        if (chosen) {
          for (const auto& [key, value] : chosen->data.items()) {
            if (!merged.contains(key)) merged[key] = value;
          }
        }
        Done(Sql(c,
                 "INSERT INTO messages (vendor_id, message_id, sender, data, title, body, created) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                 device, RandomToken(12), sender, merged.dump(), chosen ? chosen->title : "", chosen ? chosen->body : "",
                 created));
        // Must directly follow the insert on the same connection, since last_insert_rowid() gives
        // the id of the latest inserted row. This is the value that the poll route checks "after"
        // against.
        Done(Sql(c, "UPDATE messaging_devices SET last_message = last_insert_rowid() WHERE vendor_id = ?1", device));
        reached.push_back(device);
      }
      outcome.result = PushReply("ok", 200, "sent " + std::to_string(reached.size()));
      // Runs once the write has succeeded, so the read made for each woken poll finds the new
      // rows.
      outcome.afterCommit = [this, reached] { WakePollers(reached); };
      return outcome;
    });
  }};
}

}  // namespace hosted
