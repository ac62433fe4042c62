// The device services: remote configuration (GET /config), the country
// lookup (GET /GeoIPLookup) and trusted time (GET /time).
#include "platform/hosted/members.h"
#include "platform/hosted/server.h"
#include "platform/hosted/store.h"

namespace hosted {

void HostedServer::RegisterServiceRoutes() {
  // The values are the same for every version; app_version is taken for
  // the server's log and for later targeting.
  Route("GET", "/config", [this](const net::HttpRequest& request, Reply reply) {
    if (!RequireDevice(request, reply)) return;
    reply(net::HttpResponse::Json(200, remoteConfig_.Current()));
  });

  // The caller's country from the peer address. The "secret" parameter that
  // clients send is not a credential and is not read; the route is limited
  // per address instead.
  Route("GET", "/GeoIPLookup", [this](const net::HttpRequest& request, Reply reply) {
    if (!geoipPerAddress_.Allow(request.remote, LimiterNow()))
      return reply(ErrorResponse(429, "too many lookups from this address"));
    auto address = ParseIpv4(request.remote);
    std::string code;
    auto read = db_->Read([&](db::Connection& c) -> engine::Result<void> {
      int best = -1;
      auto& st = Sql(c, "SELECT network, prefix, iso_code FROM geoip");
      while (address && Row(st)) {
        CidrBlock block{static_cast<std::uint32_t>(st.Int(0)), static_cast<int>(st.Int(1))};
        if (block.prefix > best && InBlock(*address, block)) {
          best = block.prefix;
          code = st.Text(2);
        }
      }
      st.Reset();
      return {};
    });
    if (!read.ok()) return reply(ErrorResponse(500, "internal error"));
    nlohmann::json country = nlohmann::json::object();
    if (!code.empty()) country["iso_code"] = code;
    reply(net::HttpResponse::Json(200, {{"country", country}}));
  });

  // UTC milliseconds since 1970 as decimal text, on the server's clock.
  Route("GET", "/time", [this](const net::HttpRequest&, Reply reply) {
    reply(net::HttpResponse::Text(200, std::to_string(NowMs())));
  });
}

}  // namespace hosted
