/*
 * Fetches configuration values from the server, holds them aside and makes them active on request.
 * The constructor loads the set kept by an earlier run; Fetch() fills fetched_, and Activate()
 * moves it to active_ after writing it to disk. GetValue() reads active_ and then the defaults, so
 * a fetch alone changes no value the game sees. Fetch() suspends twice and rechecks its state
 * after each resumption.
 */
#include "platform/hosted/remote_config.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/hosted/functions.h"
#include "platform/hosted/private_file.h"

namespace hosted {

namespace {

std::int64_t UtcMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// {"version", "values": {key: text}} into its parts; nothing when malformed.
std::optional<std::pair<std::string, std::map<std::string, std::string>>> ReadValues(const engine::Json& body) {
  if (!body.is_object() || !body.contains("values") || !body["values"].is_object()) return std::nullopt;
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : body["values"].items()) {
    // A single value that is not a text rejects the whole set, so no partial configuration is
    // taken over.
    if (!value.is_string()) return std::nullopt;
    values[key] = value.get<std::string>();
  }
  std::string version = body.contains("version") && body["version"].is_string() ? body["version"].get<std::string>() : "";
  return std::make_pair(version, values);
}

std::string Escape(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      out.push_back(static_cast<char>(c));
    } else {
      // Room for '%', two hex digits and the closing zero; a space becomes "%20".
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

bool ConfigValue::AsBool() const {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "true" || lower == "1";
}

RemoteConfig::RemoteConfig(const Options& options, Transport transport, Device& device, std::string appVersion)
    : options_(options), transport_(std::move(transport)), device_(device), appVersion_(std::move(appVersion)) {
  // A missing file is the normal first start and passes silently; an unreadable set is logged and
  // leaves active_ empty.
  std::ifstream in(FilePath());
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  auto kept = engine::ParseJson(text.str(), {.maxBytes = 4 << 20});
  auto values = kept.ok() ? ReadValues(kept.value()) : std::nullopt;
  if (!values) {
    engine::Log::Warning("[RemoteConfig] " + FilePath() + " cannot be read; no values are active");
    return;
  }
  activeVersion_ = values->first;
  active_ = std::move(values->second);
}

RemoteConfig::~RemoteConfig() { *alive_ = false; }

std::string RemoteConfig::FilePath() const { return engine::Application::persistentDataPath() + "/remote_config.json"; }

engine::Task<void> RemoteConfig::Fetch(double cacheAgeSeconds) {
  // Skips the request only while a successful set still waits for Activate(), which clears
  // fetched_. With an age of 60, a set fetched 59999 ms ago is kept and one fetched 60000 ms ago
  // is requested again.
  if (info_.lastFetchStatus == FetchStatus::Success && fetched_ &&
      UtcMs() - info_.fetchTimeMs < static_cast<std::int64_t>(cacheAgeSeconds * 1000))
    co_return;
  // The coroutine holds its own copy of the flag, which the destructor sets to false. It must be
  // tested after each co_await before a member is touched, since the object may be gone by then.
  auto alive = alive_;
  int number = ++fetchNumber_;
  auto headers = co_await CredentialHeaders(nullptr, device_);
  if (!*alive) co_return;
  if (!headers.ok()) {
    info_.lastFetchStatus = IsTimeout(headers.error()) ? FetchStatus::Pending : FetchStatus::Failure;
    co_return;
  }
  net::HttpRequest request;
  request.url = options_.baseUrl + "/config?app_version=" + Escape(appVersion_);
  request.timeout = options_.requestLimitSeconds;
  request.headers = std::move(headers.value());
  auto response = co_await transport_(std::move(request));
  if (!*alive) co_return;
  // When two fetches overlap, only the one started last may store values or status; an older reply
  // arriving late is ignored.
  if (number != fetchNumber_) co_return;  // a later fetch took over
  if (!response.ok()) {
    info_.lastFetchStatus = IsTimeout(response.error()) ? FetchStatus::Pending : FetchStatus::Failure;
    engine::Log::Warning("[RemoteConfig] fetch failed: " + response.error().message);
    co_return;
  }
  auto body = engine::ParseJson(response->body, {.maxBytes = 4 << 20});
  auto values = response->status == 200 && body.ok() ? ReadValues(body.value()) : std::nullopt;
  if (!values) {
    info_.lastFetchStatus = FetchStatus::Failure;
    engine::Log::Warning("[RemoteConfig] fetch failed: HTTP " + std::to_string(response->status));
    co_return;
  }
  fetched_ = std::move(values);
  info_ = {FetchStatus::Success, UtcMs()};
  co_return;
}

engine::Task<bool> RemoteConfig::Activate() {
  // A set equal to the active one in both version and values is dropped without rewriting the
  // file.
  if (!fetched_ || (fetched_->first == activeVersion_ && fetched_->second == active_)) {
    fetched_.reset();
    return engine::Task<bool>::FromResult(false);
  }
  engine::Json kept = {{"version", fetched_->first}, {"values", engine::Json::object()}};
  for (const auto& [key, value] : fetched_->second) kept["values"][key] = value;
  // The file is written before memory changes. If that fails, both the active and the fetched set
  // stay as they were, and Activate() can be called again.
  if (!WritePrivateFile(FilePath(), engine::DumpJson(kept)))
    return engine::Task<bool>::FromResult(engine::Error{"cannot keep the activated values in " + FilePath()});
  activeVersion_ = fetched_->first;
  active_ = std::move(fetched_->second);
  fetched_.reset();
  return engine::Task<bool>::FromResult(true);
}

ConfigValue RemoteConfig::GetValue(const std::string& key) const {
  if (auto found = active_.find(key); found != active_.end()) return {found->second, ValueSource::Remote};
  if (auto found = defaults_.find(key); found != defaults_.end()) return {found->second, ValueSource::Default};
  return {"", ValueSource::Static};
}

}  // namespace hosted
