/*
 * Looks up headers, takes a request's URL apart and builds JSON and plain-text replies. The URL
 * stays stored whole: Path() cuts it at the first '?', and QueryValue() scans what follows on
 * demand, decoding names and values through PercentDecode.
 */
#include "platform/net/http_message.h"

#include <strings.h>

namespace net {

std::string FindHeader(const Headers& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  }
  return "";
}

std::string HttpRequest::Path() const { return url.substr(0, url.find('?')); }

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// '+' becomes a space and %XY one byte, so "a%2Fb+c" gives "a/b c". A '%' without two hex digits
// after it, as in "5%" or "%zz", stays as it is rather than failing the request.
std::string PercentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> HttpRequest::QueryValue(std::string_view name) const {
  auto mark = url.find('?');
  if (mark == std::string::npos) return std::nullopt;
  std::string_view query = std::string_view(url).substr(mark + 1);
  // The query is split at '&' and '=' before anything is decoded, so an encoded separator stays
  // inside its value: in "a=1%262&b=3", a is "1&2".
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    auto eq = pair.find('=');
    if (PercentDecode(pair.substr(0, eq)) == name) return eq == std::string_view::npos ? "" : PercentDecode(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

HttpResponse HttpResponse::Json(int status, const nlohmann::json& body) {
  HttpResponse response;
  response.status = status;
  response.headers = {{"Content-Type", "application/json"}};
  // Replacement keeps a reply valid when stored text holds broken UTF-8.
  response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return response;
}

HttpResponse HttpResponse::Text(int status, std::string body) {
  HttpResponse response;
  response.status = status;
  response.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
  response.body = std::move(body);
  return response;
}

}  // namespace net
