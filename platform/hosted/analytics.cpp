/*
 * Collects analytics records on the main thread, stores them through a writer thread and sends
 * them on in batches. The logging calls append JSON lines to held_; Flush, run at the end of each
 * engine frame, hands them to Spool as one queued write and starts SendNext when no batch is under
 * way. A finished write sets wanted_, a confirmed batch is deleted and sets it again, and so the
 * spool drains batch by batch. The flags sending_, waiting_ and wanted_ belong to the main thread,
 * so callbacks from elsewhere post their changes to it and look at alive_ first.
 */
#include "platform/hosted/analytics.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/db/database.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/hosted/functions.h"
#include "platform/hosted/store.h"

namespace hosted {

namespace {

const std::vector<db::Migration>& SpoolSchema() {
  // AUTOINCREMENT keeps SQLite from giving a deleted row's seq to a later one. Deleting up to a
  // confirmed number and recognising a batch sent twice both rest on that. A NULL property value
  // stands for a cleared property.
  static const std::vector<db::Migration> schema = {{1, R"(
CREATE TABLE spool (seq INTEGER PRIMARY KEY AUTOINCREMENT, record TEXT NOT NULL);
CREATE TABLE properties (name TEXT PRIMARY KEY, value TEXT);
)"}};
  return schema;
}

std::int64_t UtcMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

engine::Json NullOr(const std::optional<std::string>& value) { return value ? engine::Json(*value) : engine::Json(); }

}  // namespace

// What the writer thread tells the main thread.
struct Analytics::Shared {
  std::mutex mutex;
  std::int64_t count = 0;    // rows in the spool
  std::int64_t dropped = 0;  // dropped in all for the limit
};

Analytics::Analytics(const Options& options, Transport transport, Device& device)
    : options_(options), transport_(std::move(transport)), device_(device), shared_(std::make_shared<Shared>()) {
  // With the file: prefix the rest of the variable, from character 5, is the path and no database
  // is opened. spool_ stays null, which also keeps Flush from sending. Any other value is ignored.
  if (const char* mode = std::getenv("TURFSTORM_ANALYTICS"); mode && std::string_view(mode).starts_with("file:")) {
    filePath_ = std::string(mode).substr(5);
  } else {
    std::string dir = engine::Application::persistentDataPath();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    auto opened = db::Database::Open(dir + "/analytics_spool.sqlite3", SpoolSchema());
    if (opened.ok()) {
      spool_ = std::move(opened.value());
      // Loads the row count and the last known properties of earlier runs, so a property set again
      // to its old value after a restart adds no record. No write has been queued yet, so the
      // count needs no lock here.
      spool_->Read([this](db::Connection& c) -> engine::Result<void> {
        auto& count = Sql(c, "SELECT COUNT(*) FROM spool");
        if (Row(count)) shared_->count = count.Int(0);
        count.Reset();
        auto& properties = Sql(c, "SELECT name, value FROM properties");
        while (Row(properties)) {
          lastProperties_[properties.Text(0)] =
              properties.IsNull(1) ? std::nullopt : std::optional<std::string>(properties.Text(1));
        }
        properties.Reset();
        return {};
      });
    } else {
      engine::Log::Error("[Analytics] no spool (" + opened.error().message + "); records are dropped");
    }
  }
  // Without a running engine hook_ stays -1 and the owner has to call Flush itself.
  if (auto* engine = engine::Engine::Current())
    hook_ = engine->AddPhaseHook(engine::FramePhase::EndOfFrame, [this] { Flush(); });
}

Analytics::~Analytics() {
  *alive_ = false;
  // The hook goes first so that no frame can call Flush on a dying object. What is still held is
  // then queued, and only after that is the database closed; the other way round those records
  // would be lost.
  if (hook_ >= 0 && engine::Engine::Current()) engine::Engine::Current()->RemovePhaseHook(hook_);
  Spool(std::move(held_), std::move(changedProperties_));
  spool_.reset();  // finishes the queued writes
}

void Analytics::LogEvent(std::string_view name, const Parameters& parameters) {
  engine::Json params = engine::Json::object();
  for (const auto& [key, value] : parameters) {
    // The visitor stores the value under its own type, so integers, doubles and strings stay
    // distinct in the JSON. If a key occurs twice, the later value wins.
    std::visit([&, &key = key](const auto& v) { params[key] = v; }, value);
  }
  held_.push_back(engine::DumpJson({{"type", "event"}, {"name", name}, {"params", std::move(params)}, {"time", UtcMs()}}));
}

void Analytics::SetUserProperty(std::string_view name, std::optional<std::string> value) {
  std::string key(name);
  auto last = lastProperties_.find(key);
  // A property never seen has no entry, so clearing it once is still recorded; clearing it again
  // finds none equal to none and returns.
  if (last != lastProperties_.end() && last->second == value) return;
  lastProperties_[key] = value;
  changedProperties_[key] = value;
  held_.push_back(engine::DumpJson({{"type", "property"}, {"name", name}, {"value", NullOr(value)}, {"time", UtcMs()}}));
}

void Analytics::SetUserId(std::optional<std::string> id) {
  held_.push_back(engine::DumpJson({{"type", "user_id"}, {"value", NullOr(id)}, {"time", UtcMs()}}));
}

void Analytics::Flush() {
  // Each property change also adds a record, so an empty held_ means that there are no changed
  // properties either. The clear calls matter because a moved-from container is only guaranteed to
  // be valid, not empty.
  if (!held_.empty()) Spool(std::move(held_), std::move(changedProperties_));
  held_.clear();
  changedProperties_.clear();
  if (spool_ && wanted_ && !sending_ && !waiting_) SendNext();
}

void Analytics::Spool(std::vector<std::string> records, std::map<std::string, std::optional<std::string>> properties) {
  if (records.empty()) return;
  if (!filePath_.empty()) {
    std::ofstream out(filePath_, std::ios::app);
    for (const auto& record : records) out << record << "\n";
    return;
  }
  if (!spool_) return;
  auto shared = shared_;
  auto alive = alive_;
  // Records and property values go in the same write, so a value is not remembered on disk without
  // the record that reports it.
  spool_->Write(
      [records = std::move(records), properties = std::move(properties), shared](db::Connection& c) -> engine::Result<void> {
        try {
          for (const auto& record : records) Done(Sql(c, "INSERT INTO spool (record) VALUES (?1)", record));
          for (const auto& [name, value] : properties) {
            auto& st = Sql(c, "INSERT OR REPLACE INTO properties (name, value) VALUES (?1, ?2)", name, value.value_or(""));
            // The statement was bound with an empty string for a missing value; this rebinds it as
            // NULL, so that a cleared property and one set to "" stay different after a restart.
            if (!value) st.BindNull(2);
            Done(st);
          }
          auto& count = Sql(c, "SELECT COUNT(*) FROM spool");
          Row(count);
          std::int64_t rows = count.Int(0);
          count.Reset();
          // With 100,030 rows over is 30: the 30 lowest seq numbers are deleted and the count
          // becomes 100,000.
          std::int64_t over = rows - kSpoolLimit;
          if (over > 0) {
            Done(Sql(c, "DELETE FROM spool WHERE seq IN (SELECT seq FROM spool ORDER BY seq LIMIT ?1)", over));
            rows = kSpoolLimit;
          }
          std::lock_guard lock(shared->mutex);
          shared->count = rows;
          if (over > 0) {
            shared->dropped += over;
            engine::Log::Warning("[Analytics] the spool is full: dropped the " + std::to_string(over) +
                                 " oldest records (" + std::to_string(shared->dropped) + " in all)");
          }
        } catch (const std::exception& e) {
          return engine::Error{e.what()};
        }
        return {};
      },
      [this, alive](engine::Result<void> written) {
        if (!written.ok()) engine::Log::Error("[Analytics] spool write failed: " + written.error().message);
        // Committed: the sender may read them now.
        engine::MainThread::Post([this, alive] {
          if (*alive) wanted_ = true;
        });
      });
}

void Analytics::SendNext() {
  // Rows committed so far; a write still queued is picked up next frame.
  engine::Json records = engine::Json::array();
  std::int64_t lastSeq = 0;
  spool_->Read([&](db::Connection& c) -> engine::Result<void> {
    auto& st = Sql(c, "SELECT seq, record FROM spool ORDER BY seq LIMIT 100");
    while (Row(st)) {
      auto record = engine::ParseJson(st.Text(1));
      if (!record.ok()) continue;
      // The row number is added at sending time, as it is unknown when the record is logged: row 7
      // goes out as {"seq": 7, "type": ...}. The sink's answer refers to these numbers.
      engine::Json numbered = {{"seq", st.Int(0)}};
      for (auto& [key, value] : record->items()) numbered[key] = value;
      records.push_back(std::move(numbered));
      lastSeq = st.Int(0);
    }
    st.Reset();
    return {};
  });
  if (records.empty()) {
    // Stops Flush from reading an empty spool every frame. The next finished write turns it on
    // again.
    wanted_ = false;
    return;
  }
  sending_ = true;
  auto alive = alive_;
  // The coroutine gets its data as parameters, which are kept in its frame. Captures would live in
  // the local lambda object, which is gone once SendNext returns.
  auto send = [](Analytics* self, engine::Json records) -> engine::Task<std::int64_t> {
    auto headers = co_await CredentialHeaders(nullptr, self->device_);
    if (!headers.ok()) co_return headers.error();
    net::HttpRequest request;
    request.method = "POST";
    request.url = self->options_.baseUrl + "/analytics";
    request.timeout = self->options_.requestLimitSeconds;
    request.headers = std::move(headers.value());
    request.body = engine::DumpJson({{"records", std::move(records)}});
    auto response = co_await self->transport_(std::move(request));
    if (!response.ok()) co_return response.error();
    // These two statuses concern the batch itself, so sending it again would fail the same way and
    // block the records behind it. The -1 tells the continuation to drop it; other failures are
    // errors and lead to a retry.
    if (response->status == 400 || response->status == 413) co_return std::int64_t{-1};  // never taken
    auto body = engine::ParseJson(response->body);
    if (response->status != 200 || !body.ok() || !body->contains("kept") || !body.value()["kept"].is_number_integer())
      co_return engine::Error{"the sink answered HTTP " + std::to_string(response->status)};
    co_return body.value()["kept"].get<std::int64_t>();
  };
  send(this, std::move(records)).Then([this, alive, lastSeq](const engine::Result<std::int64_t>& kept) {
    if (!*alive) return;
    if (!kept.ok()) {
      engine::Log::Warning("[Analytics] send failed (" + kept.error().message + "); again in " +
                           std::to_string(backoffSeconds_) + " s");
      sending_ = false;
      return Retry();
    }
    // Rows up to this number are deleted and later ones stay. If rows 1 to 100 were sent and the
    // answer is 60, the next batch starts at 61.
    std::int64_t through = kept.value();
    if (through < 0) {
      engine::Log::Error("[Analytics] the sink refused a batch; its records are dropped");
      through = lastSeq;
    }
    backoffSeconds_ = 1;
    auto shared = shared_;
    spool_->Write(
        [through, shared](db::Connection& c) -> engine::Result<void> {
          try {
            Done(Sql(c, "DELETE FROM spool WHERE seq <= ?1", through));
            auto& count = Sql(c, "SELECT COUNT(*) FROM spool");
            Row(count);
            std::lock_guard lock(shared->mutex);
            shared->count = count.Int(0);
            count.Reset();
          } catch (const std::exception& e) {
            return engine::Error{e.what()};
          }
          return {};
        },
        [this, alive](engine::Result<void>) {
          // sending_ is released only after the delete has run. Released earlier, the next frame
          // would read the same rows and send them again.
          engine::MainThread::Post([this, alive] {
            if (!*alive) return;
            sending_ = false;
            wanted_ = true;
          });
        });
  });
}

// Holds back sending only; records logged meanwhile are still spooled. The current wait is read
// before it is raised, so the first failure waits 1 second.
void Analytics::Retry() {
  waiting_ = true;
  int wait = backoffSeconds_;
  backoffSeconds_ = NextBackoff(backoffSeconds_);
  auto alive = alive_;
  engine::Delay(static_cast<float>(wait)).Then([this, alive](const engine::Result<void>&) {
    if (!*alive) return;
    waiting_ = false;
    wanted_ = true;
  });
}

void Analytics::WaitForSpool() {
  // Queues an empty write behind those already waiting and returns when it is done.
  if (spool_) spool_->WriteNow([](db::Connection&) -> engine::Result<void> { return {}; });
}

std::int64_t Analytics::spooled() const {
  // The writer thread updates the count, hence the lock.
  std::lock_guard lock(shared_->mutex);
  return shared_->count;
}

}  // namespace hosted
