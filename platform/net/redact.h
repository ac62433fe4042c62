// RedactUrl: a URL or request target as it may appear in a log line. Every
// query value becomes "***" (links carry one-time codes and tokens there);
// the fragment goes.
#pragma once

#include <string>
#include <string_view>

namespace net {

std::string RedactUrl(std::string_view url);

}  // namespace net
