// Functions: callable functions of one app. A call carries the identity
// token when a user is signed in and the device credential (registering the
// device first); a status of 400 or more, or a result that is not a map,
// fails the task with the server's message. Main thread only.
#pragma once

#include <string>

#include "platform/engine/json.h"
#include "platform/engine/task.h"
#include "platform/hosted/auth.h"
#include "platform/hosted/device.h"
#include "platform/hosted/options.h"
#include "platform/hosted/transport.h"

namespace hosted {

// What functions take and give: insertion-ordered JSON.
using Value = engine::Json;

class Functions {
 public:
  Functions(const Options& options, Transport transport, Auth& auth, Device& device)
      : options_(options), transport_(std::move(transport)), auth_(auth), device_(device) {}

  engine::Task<Value> Call(std::string name, Value data);

 private:
  Options options_;
  Transport transport_;
  Auth& auth_;
  Device& device_;
};

// The request's credential headers: the device's (registering it first) and
// the user's identity token when one is signed in. Fails when either fails.
engine::Task<net::Headers> CredentialHeaders(Auth* auth, Device& device);

}  // namespace hosted
