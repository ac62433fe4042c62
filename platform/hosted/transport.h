// Transport: how the hosted client reaches its server. Every call of the
// client library goes through one; the real one is a net::HttpClient, and
// testing::FakeServices answers in memory. Its task continues on the main
// thread.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/task.h"
#include "platform/net/http_message.h"

namespace hosted {

using Transport = std::function<engine::Task<net::HttpResponse>(net::HttpRequest)>;

// A transport on an HTTP client of its own (one worker thread).
Transport HttpTransport();

// True when the call failed because it passed its time limit.
bool IsTimeout(const engine::Error& error);

}  // namespace hosted
