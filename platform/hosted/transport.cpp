#include "platform/hosted/transport.h"

#include "platform/net/http_client.h"

namespace hosted {

Transport HttpTransport() {
  auto client = std::make_shared<net::HttpClient>();
  return [client](net::HttpRequest request) { return client->Send(std::move(request)); };
}

bool IsTimeout(const engine::Error& error) { return error.message.rfind(net::kTimeoutPrefix, 0) == 0; }

}  // namespace hosted
