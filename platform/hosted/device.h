// Device: this install's credential, a vendor id (128 random bits in hex,
// scope 2) and a secret, made on first use and kept in the preferences, so
// the id is there at once, offline too. The server learns it through
// POST /device/register; a call that needs the credential registers first,
// and a failed registration is tried again after 1, 2, 4 ... 60 s.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/task.h"
#include "platform/hosted/options.h"
#include "platform/hosted/transport.h"

namespace hosted {

class Device {
 public:
  static constexpr int kScope = 2;

  Device(const std::string& appName, const Options& options, Transport transport);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  const std::string& vendorId() const { return vendorId_; }
  int scope() const { return kScope; }
  // The X-Turfstorm-Device header's value; never logged.
  std::string Credential() const { return vendorId_ + "." + secret_; }
  bool registered() const { return registered_; }

  // Completes once the server knows the device; one attempt, shared by
  // every caller while it runs. A failure starts the background retries.
  engine::Task<void> Register();

 private:
  void Attempt();
  void Finish(engine::Result<void> result);

  Options options_;
  Transport transport_;
  std::string vendorId_;
  std::string secret_;
  bool registered_ = false;
  bool attempting_ = false;
  bool retrying_ = false;
  int backoffSeconds_ = 1;
  std::vector<engine::TaskSource<void>> waiting_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The next wait of a retry: 1, 2, 4 ... up to 60 seconds.
int NextBackoff(int seconds);

}  // namespace hosted
