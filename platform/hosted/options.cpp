/*
 * Loads the hosted options, applies the environment's overrides and builds the country lookup
 * address.
 */
#include "platform/hosted/options.h"

#include <cstdlib>
#include <cstring>

#include "platform/engine/resources.h"

namespace hosted {

namespace {

// Percent-encodes each byte outside the unreserved set: '+' is 0x2B, so its halves 2 and 11 give
// "%2B". The unsigned char keeps bytes from 0x80 up from becoming negative indexes.
std::string Escape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out += {'%', hex[c >> 4], hex[c & 15]};
    }
  }
  return out;
}

}  // namespace

std::string Options::CountryUrl() const { return baseUrl + "/GeoIPLookup?secret=" + Escape(geoIpSecret); }

engine::Result<Options> LoadOptions() {
  auto loaded = engine::Resources::Load<Options>("Systems/HostedAppOptions");
  if (!loaded.ok()) return loaded.error();
  Options options = *loaded.value();
  if (const char* url = std::getenv("TURFSTORM_HOSTED_URL"); url && *url) options.baseUrl = url;
  while (!options.baseUrl.empty() && options.baseUrl.back() == '/') options.baseUrl.pop_back();
  if (options.baseUrl.empty()) return engine::Error{"HostedAppOptions: \"baseUrl\" is empty"};
  if (options.requestLimitSeconds <= 0) return engine::Error{"HostedAppOptions: \"requestLimitSeconds\" must be above 0"};
  return options;
}

Dependencies CheckDependencies() {
  const char* mode = std::getenv("TURFSTORM_HOSTED");
  return mode && std::strcmp(mode, "off") == 0 ? Dependencies::Unavailable : Dependencies::Available;
}

}  // namespace hosted
