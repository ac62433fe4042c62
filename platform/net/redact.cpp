/*
 * Copies a URL up to its fragment, keeping the path and query names and masking what follows each
 * name's first '='.
 */
#include "platform/net/redact.h"

namespace net {

std::string RedactUrl(std::string_view url) {
  url = url.substr(0, url.find('#'));
  auto question = url.find('?');
  if (question == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, question + 1));
  std::string_view query = url.substr(question + 1);
  bool first = true;
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    if (!first) out += '&';
    first = false;
    auto eq = pair.find('=');
    out += pair.substr(0, eq);
    // A bare name has no value to mask: "flag&t=1" becomes "flag&t=***".
    if (eq != std::string_view::npos) out += "=***";
    if (amp == std::string_view::npos) break;
    query = query.substr(amp + 1);
  }
  return out;
}

}  // namespace net
