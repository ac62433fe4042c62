// WireLoop: the threads that run WireSockets (an I/O loop of its own). One
// loop can carry thousands of sockets, as the load program's do.
#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <optional>
#include <thread>
#include <vector>

namespace backend::testing {

class WireLoop {
 public:
  explicit WireLoop(int threads = 1);
  // Stops the loop; sockets still open on it break.
  ~WireLoop();
  WireLoop(const WireLoop&) = delete;
  WireLoop& operator=(const WireLoop&) = delete;

  boost::asio::io_context& io() { return io_; }

 private:
  boost::asio::io_context io_;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
  std::vector<std::thread> threads_;
};

}  // namespace backend::testing
