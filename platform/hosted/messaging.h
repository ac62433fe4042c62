// Messaging: push delivery to this device. Start() takes the device's push
// token from the server and long-polls for its messages; token and message
// notices reach their handlers on the main thread in arrival order, opened
// false, and wait in a queue while no handler is attached. Under
// TURFSTORM_PUSH_TAP=<message id|latest> the app was opened from that
// notification: once the first poll answered and a handler is attached, that
// message comes first with opened true. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "platform/engine/task.h"
#include "platform/hosted/device.h"
#include "platform/hosted/options.h"
#include "platform/hosted/transport.h"

namespace hosted {

struct PushMessage {
  std::int64_t number = 0;  // the server's sequence
  std::string id;           // the message id
  std::string from;         // the sender's uid
  std::map<std::string, std::string> data;
  bool opened = false;
  std::string title;
  std::string body;
};

class Messaging {
 public:
  Messaging(const Options& options, Transport transport, Device& device);
  ~Messaging();
  Messaging(const Messaging&) = delete;
  Messaging& operator=(const Messaging&) = delete;

  // Takes the token and starts the long poll (once).
  void Start();
  const std::string& token() const { return token_; }
  // Each handler gets the queued notices at once, then every later one.
  void SetTokenHandler(std::function<void(const std::string&)> handler);
  void SetMessageHandler(std::function<void(const PushMessage&)> handler);
  // Seconds one poll waits on the server (25 unless tests shorten it).
  void SetPollWait(int seconds) { pollWait_ = seconds; }

 private:
  engine::Task<void> Run();
  void Deliver();

  Options options_;
  Transport transport_;
  Device& device_;
  std::string tap_;  // TURFSTORM_PUSH_TAP
  bool started_ = false;
  bool firstPollDone_ = false;
  int pollWait_ = 25;
  std::string token_;
  std::deque<std::string> tokens_;
  std::deque<PushMessage> messages_;
  std::function<void(const std::string&)> tokenHandler_;
  std::function<void(const PushMessage&)> messageHandler_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hosted
