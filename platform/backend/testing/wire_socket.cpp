/*
 * A WebSocket client for a backend on the local machine. Connecting posts Start to the socket's
 * strand, which connects, upgrades and starts a read loop that re-arms itself after each frame.
 * Send and Close also post to the strand, where Write drains the outbox one text at a time.
 * Received frames are stored under a mutex, which lets other threads search them or wait for them.
 * Pending handlers hold a shared pointer to the socket, so it outlives its callers' references
 * while work is outstanding.
 */
#include "platform/backend/testing/wire_socket.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/http/field.hpp>

#include <future>

namespace backend::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using nlohmann::json;

// The stream is built on the strand, so its handlers run one at a time even when the loop has
// several threads.
WireSocket::WireSocket(WireLoop& loop, WireTarget target)
    : target_(std::move(target)), strand_(asio::make_strand(loop.io())), ws_(strand_) {}

void WireSocket::ConnectAsync(WireLoop& loop, WireTarget target, Connected done) {
  std::shared_ptr<WireSocket> socket(new WireSocket(loop, std::move(target)));
  asio::post(socket->strand_, [socket, done = std::move(done)]() mutable { socket->Start(std::move(done)); });
}

engine::Result<std::shared_ptr<WireSocket>> WireSocket::Connect(WireLoop& loop, WireTarget target,
                                                                std::chrono::milliseconds limit) {
  // Shared with the callback, which may still fire after the wait has timed out and this call has
  // returned.
  auto result = std::make_shared<std::promise<engine::Result<std::shared_ptr<WireSocket>>>>();
  auto future = result->get_future();
  ConnectAsync(loop, std::move(target), [result](engine::Result<std::shared_ptr<WireSocket>> connected) {
    result->set_value(std::move(connected));
  });
  if (future.wait_for(limit) != std::future_status::ready) return engine::Error{"the upgrade did not finish in time"};
  return future.get();
}

void WireSocket::Start(Connected done) {
  ws_.read_message_max(target_.frameLimit);
  std::string token = target_.token;
  ws_.set_option(websocket::stream_base::decorator([token](websocket::request_type& request) {
    if (!token.empty()) request.set(beast::http::field::authorization, "Bearer " + token);
  }));
  // The server pings; answering is Beast's, while a read waits.
  websocket::stream_base::timeout timeouts{};
  timeouts.handshake_timeout = std::chrono::seconds(10);
  // No idle limit and no pings from this side, so a quiet connection is not ended here; only the
  // handshake has a deadline.
  timeouts.idle_timeout = websocket::stream_base::none();
  timeouts.keep_alive_pings = false;
  ws_.set_option(timeouts);
  tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(target_.port));
  auto self = shared_from_this();
  beast::get_lowest_layer(ws_).async_connect(endpoint, [self, done](beast::error_code ec) {
    if (ec) return done(engine::Error{"cannot connect: " + ec.message()});
    beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ec);
    std::string path = "/v1/socket" + (self->target_.query.empty() ? "" : "?" + self->target_.query);
    self->ws_.async_handshake(self->upgrade_, "127.0.0.1", path, [self, done](beast::error_code ec) {
      if (ec) {
        if (self->upgrade_.result_int() != 0 && self->upgrade_.result_int() != 101) {
          // The status directly follows the 17-character prefix, as in "upgrade refused: 401 ...".
          // SocketTest's Upgrade cuts out those three digits, so the wording must stay in step
          // with it.
          return done(engine::Error{"upgrade refused: " + std::to_string(self->upgrade_.result_int()) + " " +
                                    self->upgrade_.body()});
        }
        return done(engine::Error{"the upgrade failed: " + ec.message()});
      }
      // Reading starts before the caller is told, so pings are answered from the outset.
      self->Read();
      done(self);
    });
  });
}

void WireSocket::Read() {
  ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) {
      std::string reason = ec.message();
      // Only a close frame gives "closed" and its code, such as "closed 1000". Other failures keep
      // the error's own text.
      if (ec == websocket::error::closed) {
        reason = "closed " + std::to_string(self->ws_.reason().code) +
                 (self->ws_.reason().reason.empty() ? "" : " " + std::string(self->ws_.reason().reason.data(), self->ws_.reason().reason.size()));
      }
      return self->Ended(reason);
    }
    std::string text = beast::buffers_to_string(self->buffer_.data());
    // Reads append to the buffer; without this the next text would begin with the current one.
    self->buffer_.consume(self->buffer_.size());
    // Called on a loop thread without the mutex held, and before the frame is stored, so Frames
    // does not yet include it.
    if (self->target_.onFrame) self->target_.onFrame(text);
    if (self->target_.keepFrames) {
      json frame = json::parse(text, nullptr, false);
      std::lock_guard lock(self->mutex_);
      // Text that is not JSON is kept as a JSON string; Reply and Events pass over it because it
      // is not an object.
      self->frames_.push_back(frame.is_discarded() ? json(text) : std::move(frame));
      self->changed_.notify_all();
    }
    self->Read();
  });
}

void WireSocket::Ended(const std::string& reason) {
  {
    std::lock_guard lock(mutex_);
    closeReason_ = reason;
    closed_ = true;
  }
  changed_.notify_all();
}

void WireSocket::Send(std::string text) {
  asio::post(strand_, [self = shared_from_this(), text = std::move(text)]() mutable {
    // Texts sent after Close or after the connection has ended are dropped silently.
    if (self->closing_ || self->closed_) return;
    self->outbox_.push_back(std::move(text));
    if (!self->writing_) self->Write();
  });
}

void WireSocket::Write() {
  // The close frame goes out only once the outbox is empty, so texts queued before Close are still
  // sent first.
  if (outbox_.empty()) {
    writing_ = false;
    if (closing_) ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
    return;
  }
  writing_ = true;
  ws_.text(true);
  // One write may be in flight at a time, and it reads straight from the front text, which is
  // therefore removed only in the handler.
  ws_.async_write(asio::buffer(outbox_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) {
      self->writing_ = false;
      return;
    }
    self->outbox_.pop_front();
    self->Write();
  });
}

// Returns without waiting; pass the number to Reply to find the answer. It is set last, replacing
// any "rid" in members.
std::int64_t WireSocket::Call(const std::string& call, json members) {
  std::int64_t rid = nextRid_++;
  members["rid"] = rid;
  members["call"] = call;
  Send(members.dump());
  return rid;
}

void WireSocket::Close() {
  asio::post(strand_, [self = shared_from_this()] {
    if (self->closing_ || self->closed_) return;
    self->closing_ = true;
    if (!self->writing_) self->Write();
  });
}

// Sends no close frame. The pending read fails, and that is what records the end.
void WireSocket::Abort() {
  asio::post(strand_, [self = shared_from_this()] {
    beast::error_code ec;
    beast::get_lowest_layer(self->ws_).socket().shutdown(tcp::socket::shutdown_both, ec);
    beast::get_lowest_layer(self->ws_).socket().close(ec);
  });
}

std::string WireSocket::closeReason() const {
  std::lock_guard lock(mutex_);
  return closeReason_;
}

std::vector<json> WireSocket::Frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

std::optional<json> WireSocket::Reply(std::int64_t rid) const {
  std::lock_guard lock(mutex_);
  for (const json& frame : frames_) {
    if (frame.is_object() && frame.contains("rid") && frame["rid"] == rid) return frame;
  }
  return std::nullopt;
}

std::vector<json> WireSocket::Events(const std::string& event) const {
  std::lock_guard lock(mutex_);
  std::vector<json> found;
  for (const json& frame : frames_) {
    if (frame.is_object() && frame.value("event", "") == event) found.push_back(frame);
  }
  return found;
}

bool WireSocket::WaitFor(const std::function<bool(const std::vector<json>&)>& done, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // A closed connection ends the wait early, but the result still depends on the frames. The
  // predicate runs with the mutex held, so it should use the frames it is given and not call
  // Frames or Reply.
  return changed_.wait_for(lock, limit, [&] { return done(frames_) || closed_; }) && done(frames_);
}

}  // namespace backend::testing
