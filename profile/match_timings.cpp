/*
 * Copies the four match timings in and out of a game mode, converts them between seconds and fixed
 * point, and reads them from a game-mode content file. Reading looks up the asset in a database
 * built for that one call, so the returned values are copies that outlive it.
 */
#include "profile/match_timings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/content/content_loader.h"
#include "platform/sim/asset_db.h"

namespace ts {

MatchTimings TimingsOf(const FootballGameMode& mode) {
  return {mode.matchDuration, mode.roundEndDelay, mode.roundFinishedDelay, mode.matchWarmupTime};
}

void WriteTimings(FootballGameMode& mode, const MatchTimings& timings) {
  mode.matchDuration = timings.matchDuration;
  mode.roundEndDelay = timings.roundEndDelay;
  mode.roundFinishedDelay = timings.roundFinishedDelay;
  mode.matchWarmupTime = timings.matchWarmupTime;
}

sim::FP SecondsToFP(double seconds) {
  // 0.1 s becomes 6553.6 after scaling and so raw 6553; -0.1 s gives -6553, as trunc goes towards
  // zero.
  const float narrowed = static_cast<float>(seconds);
  // A float times 2^16 is exact in a double, so trunc sees the true product.
  const double scaled = std::trunc(static_cast<double>(narrowed) * 65536.0);
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (std::isnan(scaled)) return sim::FP::FromRaw(0);
  // The int64 maximum has no exact double, so the upper test is >= 2^63, while -2^63 is exact and
  // may pass. Casting a value outside this range would be undefined.
  if (scaled >= kLimit) return sim::FP::FromRaw(std::numeric_limits<int64_t>::max());
  if (scaled < -kLimit) return sim::FP::FromRaw(std::numeric_limits<int64_t>::min());
  return sim::FP::FromRaw(static_cast<int64_t>(scaled));
}

double FPToSeconds(sim::FP value) { return static_cast<double>(value.raw) / 65536.0; }

std::filesystem::path ContentFolder() {
  // A variable set to an empty string counts as unset.
  if (const char* dir = std::getenv("TURFSTORM_CONTENT"); dir && *dir) return dir;
  if (const char* src = std::getenv("TURFSTORM_SOURCE_DIR"); src && *src) return std::filesystem::path(src) / "content";
  return "content";
}

engine::Result<MatchTimings> ReadGameModeTimings(const std::filesystem::path& folder, std::string_view assetPath) {
  const std::string file = std::string(assetPath) + ".json";
  std::ifstream in(folder / file, std::ios::binary);
  if (!in) return engine::Error{(folder / file).string() + ": cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  sim::AssetRegistry registry;
  // The loader gets the game-mode types from this registry, so they are registered before the
  // load.
  RegisterGameModeAssets(registry);
  sim::AssetDB db;
  std::vector<sim::AssetError> errors = content::LoadContentFiles({{file, text.str()}}, registry, db);
  if (!errors.empty()) return engine::Error{errors.front().Text()};
  const auto* mode = db.FindAsset<FootballGameMode>(sim::AssetRefFromPath(assetPath));
  if (!mode) return engine::Error{file + ": is not a FootballGameMode"};
  return TimingsOf(*mode);
}

}  // namespace ts
