/*
 * Checks the match settings and finds the match behind a frame. The static queries go through
 * GetMatchSetup, and when it gives null they answer "no training match" and "no game mode".
 */
#include "simulation/match/game_system.h"

#include <string>

#include "platform/sim/system_list.h"

namespace ts {
namespace {

std::string Describe(const sim::AssetDB& assets, sim::AssetRef ref) {
  const sim::Asset* a = assets.Find(ref);
  if (a == nullptr) return "asset " + std::to_string(ref.id) + " (no such asset)";
  return "'" + a->Path() + "' (a " + a->TypeName() + ")";
}

}  // namespace

std::string CheckMatchSettings(const RuntimeConfig& config, const sim::AssetDB& assets) {
  // The lookup gives null both for a missing asset and for one of another kind; Describe tells the
  // two apart in the message. An empty result means the settings are accepted.
  if (assets.FindAsset<FootballGameMode>(config.gameMode) == nullptr)
    return "RuntimeConfig.gameMode: " + Describe(assets, config.gameMode) + " is not a FootballGameMode";
  return {};
}

const MatchSetup* GameSystem::GetMatchSetup(const sim::Frame& f) {
  if (f.ComponentNoticeContext() == nullptr) return nullptr;  // not bound to a session's tick
  const GameSystem* game = sim::FindSystem<GameSystem>(f);
  // A setup without assets counts as no match, so GetGameMode can use match->assets unchecked.
  if (game == nullptr || game->match_.assets == nullptr) return nullptr;
  return &game->match_;
}

bool GameSystem::IsTrainingMatch(const sim::Frame& f) {
  const MatchSetup* match = GetMatchSetup(f);
  return match != nullptr && !match->config.trainingMode.IsEmpty();
}

const GameMode* GameSystem::GetGameMode(const sim::Frame& f) {
  const MatchSetup* match = GetMatchSetup(f);
  return match != nullptr ? match->assets->FindAsset<GameMode>(match->config.gameMode) : nullptr;
}

}  // namespace ts
