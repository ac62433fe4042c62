// The analytics and crash sinks. Analytics records are numbered per device;
// (device, seq) is stored once, so a batch sent again after a lost reply
// doubles nothing. A batch is checked whole before anything is stored.
#include "platform/hosted/members.h"
#include "platform/hosted/server.h"
#include "platform/hosted/store.h"

namespace hosted {

namespace {

using nlohmann::json;

constexpr std::size_t kAnalyticsBodyLimit = 256 * 1024;
constexpr std::size_t kCrashBodyLimit = 1024 * 1024;
constexpr std::size_t kBatchLimit = 100;
constexpr std::size_t kCustomKeyLimit = 64;

json ParseObject(const std::string& body) {
  json parsed = json::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) throw BadRequest("the body is not a JSON object");
  return parsed;
}

// One record as it is stored: {"seq", "type", "name", "params" | "value", "time"}.
json CheckRecord(const json& record) {
  if (!record.is_object()) throw BadRequest("a record must be an object");
  auto seq = IntMember(record, "seq");
  if (!seq || *seq < 1) throw BadRequest("\"seq\" must be a positive integer");
  std::string type = TextMember(record, "type", 16, true);
  json stored = {{"seq", *seq}, {"type", type}};
  if (auto time = IntMember(record, "time")) stored["time"] = *time;
  if (type == "event") {
    stored["name"] = TextMember(record, "name", 100, true);
    json params = json::object();
    if (record.contains("params")) {
      const json& given = record["params"];
      if (!given.is_object() || given.size() > 100) throw BadRequest("\"params\" must be a map of at most 100 values");
      for (const auto& [name, value] : given.items()) {
        bool text = value.is_string() && value.get_ref<const std::string&>().size() <= 1024;
        if (name.empty() || name.size() > 100 || !(value.is_number() || text))
          throw BadRequest("a parameter must be an integer, a number or a text of at most 1024 bytes");
      }
      params = given;
    }
    stored["params"] = params;
  } else if (type == "property") {
    stored["name"] = TextMember(record, "name", 100, true);
    stored["value"] = record.contains("value") && !record["value"].is_null() ? json(TextMember(record, "value", 1024)) : json();
  } else if (type == "user_id") {
    stored["value"] = record.contains("value") && !record["value"].is_null() ? json(TextMember(record, "value", 256)) : json();
  } else {
    throw BadRequest("\"type\" must be \"event\", \"property\" or \"user_id\"");
  }
  return stored;
}

}  // namespace

void HostedServer::RegisterSinkRoutes() {
  http_.LimitBody("/analytics", kAnalyticsBodyLimit);
  http_.LimitBody("/crash", kCrashBodyLimit);

  // {"records": [...]} → {"kept": the device's highest stored seq}.
  Route("POST", "/analytics", [this](const net::HttpRequest& request, Reply reply) {
    auto caller = RequireDevice(request, reply);
    if (!caller) return;
    json body = ParseObject(request.body);
    if (!body.contains("records") || !body["records"].is_array()) throw BadRequest("\"records\" must be a list");
    if (body["records"].size() > kBatchLimit)
      return reply(ErrorResponse(413, "a batch holds at most " + std::to_string(kBatchLimit) + " records"));
    std::vector<json> records;
    for (const json& record : body["records"]) records.push_back(CheckRecord(record));
    std::int64_t now = Now();
    Mutate(reply, [vendor = caller->vendor, records = std::move(records), now](db::Connection& c) {
      for (const json& record : records) {
        Done(Sql(c, "INSERT OR IGNORE INTO analytics (vendor_id, seq, record, received) VALUES (?1, ?2, ?3, ?4)", vendor,
                 record["seq"].get<std::int64_t>(), record.dump(), now));
      }
      auto& st = Sql(c, "SELECT COALESCE(MAX(seq), 0) FROM analytics WHERE vendor_id = ?1", vendor);
      Row(st);
      Outcome outcome;
      outcome.bare = true;
      outcome.result = {{"kept", st.Int(0)}};
      st.Reset();
      return outcome;
    });
  });

  // One report: {"report_id", "fatal", "message", "stack", "custom_keys", "user_id", "time"}
  // → {"stored": false when that report id was stored before}.
  Route("POST", "/crash", [this](const net::HttpRequest& request, Reply reply) {
    auto caller = RequireDevice(request, reply);
    if (!caller) return;
    json body = ParseObject(request.body);
    json report = {{"report_id", TextMember(body, "report_id", 128, true)},
                   {"fatal", BoolMember(body, "fatal").value_or(false)},
                   {"message", TextMember(body, "message", kCrashBodyLimit)},
                   {"stack", TextMember(body, "stack", kCrashBodyLimit)},
                   {"user_id", TextMember(body, "user_id", 256)}};
    if (auto time = IntMember(body, "time")) report["time"] = *time;
    json keys = TextMapMember(body, "custom_keys", kCrashBodyLimit);
    if (keys.size() > kCustomKeyLimit)
      throw BadRequest("a report holds at most " + std::to_string(kCustomKeyLimit) + " custom keys");
    report["custom_keys"] = keys;
    std::int64_t now = Now();
    Mutate(reply, [vendor = caller->vendor, report = std::move(report), now](db::Connection& c) {
      Done(Sql(c, "INSERT OR IGNORE INTO crashes (vendor_id, report_id, report, received) VALUES (?1, ?2, ?3, ?4)",
               vendor, report["report_id"].get<std::string>(), report.dump(), now));
      Outcome outcome;
      outcome.bare = true;
      outcome.result = {{"stored", c.Changes() > 0}};
      return outcome;
    });
  });
}

}  // namespace hosted
