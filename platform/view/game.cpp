/*
 * Each Game lists itself for as long as it lives, so a callback holding just an event or a session
 * can find its game by comparing session addresses.
 */
#include "platform/view/game.h"

#include <algorithm>

namespace view {

namespace {
// The live games; few at once, so a list.
std::vector<Game*>& Games() {
  static std::vector<Game*> games;
  return games;
}
}  // namespace

Game::Game(SessionDriver& driver) : driver_(driver) { Games().push_back(this); }

Game::~Game() { std::erase(Games(), this); }

Game* Game::Of(const sim::Session& session) {
  // The search asks the listed drivers for their sessions, so a driver must outlive its Game.
  for (Game* g : Games())
    if (&g->driver_.session() == &session) return g;
  return nullptr;
}

Game* Game::Of(const sim::EventBase& event) { return event.session != nullptr ? Of(*event.session) : nullptr; }

std::vector<int32_t> Game::LocalPlayers() const {
  std::vector<int32_t> slots;
  for (int32_t slot = 0; slot < sim::kMaxPlayers; ++slot)
    if (PlayerIsLocal(slot)) slots.push_back(slot);
  return slots;
}

std::string Game::Error() const { return Stopped() ? sim::Describe(driver_.session().Error()) : std::string(); }

}  // namespace view
