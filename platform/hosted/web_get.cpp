/*
 * Sends each request through one HTTP client, made on first use and kept for later calls.
 */
#include "platform/hosted/web_get.h"

#include <memory>

#include "platform/net/http_client.h"

namespace hosted {

engine::Task<net::HttpResponse> WebGet(std::string url, double limitSeconds) {
  // Written as a negation so that NaN is refused too.
  if (!(limitSeconds > 0)) return engine::Task<net::HttpResponse>::FromResult(engine::Error{"WebGet needs a time limit"});
  static auto client = std::make_shared<net::HttpClient>();
  net::HttpRequest request;
  request.url = std::move(url);
  request.timeout = limitSeconds;
  return client->Send(std::move(request));
}

}  // namespace hosted
