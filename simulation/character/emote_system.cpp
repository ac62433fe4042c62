/*
 * Polls the slots in ascending order and lets the frame's own links, not the command, decide who
 * may emote. A slot without a command, or with one that fails the checks, is passed over and the
 * loop goes on with the next.
 */
#include "simulation/character/emote_system.h"

#include "platform/sim/tick_context.h"
#include "simulation/wire/commands.h"
#include "simulation/state/components.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"

namespace ts {

void EmoteSystem::Update(sim::Frame& f) {
  const int32_t players = sim::PlayerCount(f);
  for (int32_t slot = 0; slot < players; ++slot) {
    const CommandShowEmote* command = sim::GetPlayerCommand<CommandShowEmote>(f, slot);
    if (command == nullptr) continue;
    // A copy: the command's fields must not change under the handlers.
    const sim::EntityRef emoter = command->emoter;
    const int32_t emoteIndex = command->emoteIndex;
    const PlayerLink* link = f.TryGet<PlayerLink>(emoter);
    // link is null when the emoter does not resolve or carries no PlayerLink, so that test must
    // come before link->Player is read.
    if (link == nullptr || link->Player != slot || !f.Has<Character>(emoter)) continue;
    const TeamLink* team = f.TryGet<TeamLink>(emoter);
    events::ShowEmote(f, emoter, emoteIndex, team != nullptr ? team->team : -1);
    signals::OnShowEmote(f, emoter, emoteIndex);
  }
}

}  // namespace ts
