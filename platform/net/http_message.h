// HttpRequest and HttpResponse: what the client sends and the server hands
// to its routes. Header names compare without regard to case.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

using Headers = std::vector<std::pair<std::string, std::string>>;

// The value of the first header of that name, or "".
std::string FindHeader(const Headers& headers, std::string_view name);

struct HttpRequest {
  std::string method = "GET";
  // Client: the absolute URL. Server: the request target (path and query).
  std::string url;
  Headers headers;
  std::string body;
  // Client: seconds before the call fails; 0 takes the client's own limit.
  double timeout = 0;
  // Server: the peer's address.
  std::string remote;
  // Client: the local address to send from (a loopback alias such as
  // 127.0.0.2, say); empty lets the system choose.
  std::string localAddress;

  std::string Header(std::string_view name) const { return FindHeader(headers, name); }
  // Server: the target without its query.
  std::string Path() const;
  // Server: the first query parameter of that name, percent-decoded ("" for
  // a name without "="), or nothing.
  std::optional<std::string> QueryValue(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  Headers headers;
  std::string body;

  std::string Header(std::string_view name) const { return FindHeader(headers, name); }
  static HttpResponse Json(int status, const nlohmann::json& body);
  static HttpResponse Text(int status, std::string body);
};

}  // namespace net
