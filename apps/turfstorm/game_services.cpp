/*
 * Bundles the functions through which a match reaches remote tuning, the relay and the saved
 * profile. Two are set straight to other modules' functions. The third makes one MatchProgression
 * for the match and puts it into the local run's start, after-tick and finish hooks; the returned
 * grant reads its summary and its save failures from that same object.
 */
#include "apps/turfstorm/game_services.h"

#include <memory>

#include "apps/turfstorm/error_line.h"
#include "apps/turfstorm/relay_run.h"
#include "apps/turfstorm/remote_tuning.h"
#include "platform/engine/application.h"
#include "profile/match_progression.h"
#include "simulation/match/game_mode.h"

namespace runner {

MatchServices GameMatchServices() {
  MatchServices services;
  services.applyTimings = ApplyRemoteMatchTimings;
  services.throughRelay = RunThroughRelay;
  services.grantProfile = [](const PreparedMatch& match, const MatchOptions& options, const std::string& tuningFile,
                             LocalOptions& local, std::string& error) -> std::optional<ProfileGrant> {
    const auto* mode = match.assets.FindAsset<ts::FootballGameMode>(match.setup.config.gameMode);
    auto made = ts::MatchProgression::Create(options.privateMatch, {tuningFile, options.mode, ts::TimingsOf(*mode)});
    if (!made.ok()) {
      error = "remote config: " + made.error().message;
      return std::nullopt;
    }
    // The session's hooks and the grant's report share the one progression.
    std::shared_ptr<ts::MatchProgression> progression = std::move(made.value());
    // Holds match by reference, so the match must outlive this hook; the progression itself is
    // kept alive by the shared_ptr copies in the hooks and the grant.
    local.started = [progression, &match](sim::LocalSession& session) { progression->Attach(session, match.setup); };
    local.afterTick = [progression] { progression->Frame(); };
    local.finished = [progression](sim::LocalSession& session) { progression->Finish(session); };
    ProfileGrant grant;
    grant.summary = [progression] { return progression->Summary(); };
    grant.saveProblem = [progression]() -> std::string {
      if (progression->SavesFailed() == 0) return {};
      return "the profile could not be saved in " + EscapedLine(engine::Application::persistentDataPath()) +
             "; this match's grant is not stored";
    };
    return grant;
  };
  return services;
}

}  // namespace runner
