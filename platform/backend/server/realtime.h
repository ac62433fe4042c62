// Realtime: the backend's WebSocket at /v1/socket. The upgrade checks the
// session token as every call does; any live session may connect (a device
// session too), one socket per session (a second replaces the first).
// Requests carry "rid" and get one reply each; pushes carry "event"
// (docs/backend-protocol.md). Status and follows, notices and parties all
// live on one strand of the HTTP server's threads, so every step sees one
// state and each session's frames leave in the order the strand decided
// them; posting the frames from there to the sockets wakes no thread.
//
// Notices reach every socket of their user; one that is kept (persistent)
// and finds no socket waits in the notifications table for the user's next
// connection and is deleted once written to a socket.
//
// Admin commands (socket_*) drop or refuse sockets, fail or hold calls per
// session, inject raw frames, and show the state and every frame sent.
#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/strand.hpp>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/backend/server/backend_settings.h"
#include "platform/backend/server/notices.h"
#include "platform/backend/server/party_registry.h"
#include "platform/backend/server/status_registry.h"
#include "platform/db/database.h"
#include "platform/net/websocket.h"

namespace backend::server {

inline constexpr std::size_t kSocketFrameBytes = 262144;

class Realtime {
 public:
  // `nowMs`: the server's clock (the admin offset applies); `executor`: the
  // HTTP server's threads.
  Realtime(const BackendSettings& settings, db::Database& db, std::function<std::int64_t()> nowMs,
           boost::asio::any_io_executor executor);
  ~Realtime();
  Realtime(const Realtime&) = delete;
  Realtime& operator=(const Realtime&) = delete;

  // The route for HttpServer::OnUpgrade("/v1/socket", ...).
  net::WebSocketRoute Route();
  // After the HTTP server stopped (its threads joined): nothing runs on the
  // strand any more, and every socket is let go.
  void Stop();

  // The Notices sink; any thread.
  void Deliver(const Notice& notice);
  // A connected session of the user appears online; any thread.
  bool Online(const std::string& userId) const { return statuses_.Online(userId); }
  // Closes the user's sockets (its account was deleted) or the session's
  // (it logged out); they leave their parties as a disconnect does.
  void CloseUser(const std::string& userId);
  void CloseSession(const std::string& sessionId);

  // A socket_* admin command, or nothing when `command` is another's.
  std::optional<nlohmann::json> Admin(const nlohmann::json& command);

 private:
  struct Bucket {
    double tokens = 0;
    std::chrono::steady_clock::time_point at{};
  };
  struct Connection {
    std::uint64_t id = 0;
    std::shared_ptr<net::WebSocket> socket;
    Presence presence;
    bool appearOnline = true;
    std::string lang;
    Bucket bucket;
    // Stored notices already written to this socket at its connection.
    std::set<std::string> backlog;
  };
  // An admin switch for one session's calls.
  struct Switch {
    std::string mode;  // "error", "close", "never", "delay"
    std::string code, message;
    int delayMs = 0;
    int count = -1;  // calls it still applies to; -1 for every one
  };

  std::optional<net::HttpResponse> Admit(const net::HttpRequest& request);
  void Open(std::shared_ptr<net::WebSocket> socket);

  // On the strand.
  void Register(Connection connection);
  void SendBacklog(Connection& connection);
  void Received(std::uint64_t id, const std::string& text);
  void Perform(const Presence& caller, const std::string& call, const nlohmann::json& request, Outbox& out);
  void Closed(std::uint64_t id);
  void Disconnect(const std::string& sessionId);
  void Send(Outbox& out);
  void Send(const std::string& sessionId, std::string text, std::function<void()> written = nullptr);
  bool TakeToken(Bucket& bucket);
  std::vector<std::string> ExistingUsers(const std::vector<std::string>& ids);
  void DeleteStored(const std::vector<std::string>& ids);
  nlohmann::json Snapshot() const;
  nlohmann::json Capture(const nlohmann::json& command);
  nlohmann::json Inject(const nlohmann::json& command);

  // Queues `work` on the strand; nothing after Stop.
  void Post(std::function<void()> work);
  // Runs `work` on the strand and waits for its answer.
  nlohmann::json OnStrand(std::function<nlohmann::json()> work);

  const BackendSettings& settings_;
  db::Database& db_;
  std::function<std::int64_t()> nowMs_;

  std::mutex postMutex_;
  bool open_ = true;
  // Gone at Stop: a strand may not outlive the loop it runs on.
  std::optional<boost::asio::strand<boost::asio::any_io_executor>> strand_;

  std::atomic<std::uint64_t> nextId_{1};
  std::atomic<std::int64_t> refuseUntilMs_{0};

  // Strand state.
  std::map<std::string, Connection> sessions_;         // session id -> its socket
  std::map<std::uint64_t, std::string> byConnection_;  // connection id -> session id
  std::map<std::string, std::set<std::string>> byUser_;
  StatusRegistry statuses_;
  PartyRegistry parties_;
  std::map<std::string, std::map<std::string, Switch>> switches_;  // session id -> call ("*": every call)
  bool capturing_ = false;
  std::map<std::string, std::deque<std::string>> captured_;  // session id -> frames sent
};

}  // namespace backend::server
