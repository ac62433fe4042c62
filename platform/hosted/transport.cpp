#include "platform/hosted/transport.h"

#include "platform/net/http_client.h"

namespace hosted {

Transport HttpTransport() {
  auto client = std::make_shared<net::HttpClient>();
  return [client](net::HttpRequest request) { return client->Send(std::move(request)); };
}

// An error made again from another's text keeps only the text.
bool IsTimeout(const engine::Error& error) {
  return error.kind == engine::ErrorKind::TimedOut || error.message.rfind(net::kTimeoutPrefix, 0) == 0;
}

}  // namespace hosted
