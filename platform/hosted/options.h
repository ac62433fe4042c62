// Options: where the game's hosted services are and the values its calls
// carry, from content/client/Systems/HostedAppOptions.json. The function,
// time and country addresses derive from the base URL, which
// $TURFSTORM_HOSTED_URL overrides. The passwords and the geo-IP secret are
// development values that the local server does not read; real secrets live
// only in the services folder.
#pragma once

#include <string>

#include "platform/engine/result.h"

namespace hosted {

struct Options {
  std::string baseUrl;
  std::string projectId;
  std::string appId;
  std::string apiKey;             // 39 characters
  std::string pushPassword;       // "pwd" of "sendPushNotification"
  std::string shortenerPassword;  // "pwd" of "shrinkUrl"
  std::string expandPassword;     // "pwd" of "expandUrl"
  std::string geoIpSecret;        // the country lookup's "secret"
  double requestLimitSeconds = 10;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("baseUrl", self.baseUrl);
    v("projectId", self.projectId);
    v("appId", self.appId);
    v("apiKey", self.apiKey);
    v("pushPassword", self.pushPassword);
    v("shortenerPassword", self.shortenerPassword);
    v("expandPassword", self.expandPassword);
    v("geoIpSecret", self.geoIpSecret);
    v("requestLimitSeconds", self.requestLimitSeconds);
  }

  std::string FunctionUrl(const std::string& name) const { return baseUrl + "/fn/" + name; }
  std::string TimeUrl() const { return baseUrl + "/time"; }
  std::string CountryUrl() const;
};

// The options file with the environment's base URL; an error names the file.
engine::Result<Options> LoadOptions();

enum class Dependencies { Available, Unavailable };
// Unavailable under TURFSTORM_HOSTED=off: the game then runs without hosted services.
Dependencies CheckDependencies();

}  // namespace hosted
