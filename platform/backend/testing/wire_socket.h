// WireSocket: a plain client of the backend's realtime socket for tests and
// load: it upgrades with a session token, sends text frames and keeps (or
// hands over) every frame it receives, in order. It knows the frames' form
// only as far as "rid" and "event"; the game's client is backend::Socket.
// All its work runs on its WireLoop; its methods may be called from any
// thread.
#pragma once

#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/testing/wire_loop.h"
#include "platform/engine/result.h"

namespace backend::testing {

struct WireTarget {
  int port = 0;
  std::string token{};  // sent as "Authorization: Bearer"; empty sends none
  std::string query{};  // after "/v1/socket?", such as "appear_online=false"
  std::size_t frameLimit = 1 << 20;
  // Frames are kept for Frames() and the waits; a load client that only
  // counts them turns this off and uses onFrame.
  bool keepFrames = true;
  // Runs on the loop for each frame, before it is kept.
  std::function<void(const std::string& text)> onFrame{};
};

class WireSocket : public std::enable_shared_from_this<WireSocket> {
 public:
  using Connected = std::function<void(engine::Result<std::shared_ptr<WireSocket>>)>;

  // Connects and upgrades; a refused upgrade's error names its status and
  // body ("upgrade refused: 401 {...}").
  static void ConnectAsync(WireLoop& loop, WireTarget target, Connected done);
  static engine::Result<std::shared_ptr<WireSocket>> Connect(WireLoop& loop, WireTarget target,
                                                             std::chrono::milliseconds limit = std::chrono::seconds(10));

  void Send(std::string text);
  // Sends {"rid": N, "call": call, ...members} and gives N.
  std::int64_t Call(const std::string& call, nlohmann::json members = nlohmann::json::object());
  // The closing handshake; Abort breaks the connection instead.
  void Close();
  void Abort();

  bool closed() const { return closed_; }
  // Why the connection ended ("" while open): the close frame's code and
  // reason, or the read's error.
  std::string closeReason() const;

  // Frames received so far (JSON; a frame that is not JSON as a string).
  std::vector<nlohmann::json> Frames() const;
  // The reply to `rid`, if it came.
  std::optional<nlohmann::json> Reply(std::int64_t rid) const;
  // The pushes named `event`, in order.
  std::vector<nlohmann::json> Events(const std::string& event) const;
  // Waits until `done` holds for the frames, the connection ends, or time is
  // up. `done` runs under the socket's lock: it reads the frames it is given
  // and calls none of the socket's methods.
  bool WaitFor(const std::function<bool(const std::vector<nlohmann::json>&)>& done, std::chrono::milliseconds limit);

 private:
  WireSocket(WireLoop& loop, WireTarget target);
  void Start(Connected done);
  void Read();
  void Write();
  void Ended(const std::string& reason);

  WireTarget target_;
  boost::asio::strand<boost::asio::io_context::executor_type> strand_;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
  boost::beast::websocket::response_type upgrade_;
  boost::beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  bool writing_ = false;
  bool closing_ = false;
  std::atomic<bool> closed_{false};
  std::atomic<std::int64_t> nextRid_{1};

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<nlohmann::json> frames_;
  std::string closeReason_;
};

}  // namespace backend::testing
