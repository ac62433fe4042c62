/*
 * Turns the player commands that carry fields into bits and back, and builds the registry that
 * gives each command kind its wire id. A Write and its Read visit the same fields in the same
 * order; nothing on the stream names a field, so the two must change together. RegisterCommands
 * appends the game's kinds to a registry that holds the engine's alone, and MakeCommandRegistry
 * calls it before adding extras, so extras cannot shift the fixed ids.
 */
#include "simulation/wire/commands.h"

#include <stdexcept>
#include <string>

namespace ts {
namespace {

void WriteEntity(sim::BitWriter& w, sim::EntityRef e) {
  w.WriteInt32(e.index);
  w.WriteInt32(e.version);
}

sim::EntityRef ReadEntity(sim::BitReader& r) {
  sim::EntityRef e;
  e.index = r.ReadInt32();
  e.version = r.ReadInt32();
  return e;
}

}  // namespace

void CommandShowEmote::Write(sim::BitWriter& w) const {
  w.WriteInt32(emoteIndex);
  WriteEntity(w, emoter);
}
void CommandShowEmote::Read(sim::BitReader& r) {
  emoteIndex = r.ReadInt32();
  emoter = ReadEntity(r);
}

void CommandViewIsReady::Write(sim::BitWriter& w) const { WriteEntity(w, entityView); }
void CommandViewIsReady::Read(sim::BitReader& r) { entityView = ReadEntity(r); }

void CommandGiveMeATeam::Write(sim::BitWriter& w) const {
  w.WriteInt32(player);
  w.WriteInt32(team);
}
void CommandGiveMeATeam::Read(sim::BitReader& r) {
  player = r.ReadInt32();
  team = r.ReadInt32();
}

void CommandToggleReadyToPlay::Write(sim::BitWriter& w) const { w.WriteInt32(player); }
void CommandToggleReadyToPlay::Read(sim::BitReader& r) { player = r.ReadInt32(); }

void CommandUnlinkMe::Write(sim::BitWriter& w) const { w.WriteInt32(player); }
void CommandUnlinkMe::Read(sim::BitReader& r) { player = r.ReadInt32(); }

void CommandRequestATeam::Write(sim::BitWriter& w) const {
  w.WriteInt32(player);
  w.WriteInt32(team);
}
void CommandRequestATeam::Read(sim::BitReader& r) {
  player = r.ReadInt32();
  team = r.ReadInt32();
}

void CommandSetTeamName::Write(sim::BitWriter& w) const {
  w.WriteInt32(team);
  // An absent name and an empty one differ on the wire, so the flag decides here, not the text's
  // length.
  if (hasTeamName) w.WriteText(teamName.View());
  else w.WriteText(std::nullopt);
}
void CommandSetTeamName::Read(sim::BitReader& r) {
  team = r.ReadInt32();
  // The whole declared text is consumed; what is kept is cut to whole
  // characters within 16 bytes, invalid bytes dropped.
  const std::optional<std::string> text = r.ReadText();
  hasTeamName = text.has_value();
  // Set runs for an absent text too, so a reused command does not keep its earlier name.
  teamName.Set(text ? std::string_view(*text) : std::string_view());
}

void CommandKickPlayer::Write(sim::BitWriter& w) const { w.WriteInt32(player); }
void CommandKickPlayer::Read(sim::BitReader& r) { player = r.ReadInt32(); }

void RegisterCommands(sim::CommandRegistry& r) {
  // Ids count up from what the registry already holds: with 2 kinds in it, the first one below
  // gets id 3. Any other count would shift them all.
  if (r.Count() != sim::kCompoundCommandId)
    throw std::logic_error("the game's commands go right after the engine's two");
  // Moving or inserting a call renumbers the kinds after it, and devices with different orders
  // would take each other's commands for other kinds.
  r.Register<CommandShowEmote>("CommandShowEmote");
  r.Register<CommandRestartMatch>("CommandRestartMatch");
  r.Register<CommandViewIsReady>("CommandViewIsReady");
  r.Register<CommandGiveMeATeam>("CommandGiveMeATeam");
  r.Register<CommandToggleReadyToPlay>("CommandToggleReadyToPlay");
  r.Register<CommandUnlinkMe>("CommandUnlinkMe");
  r.Register<CommandRequestATeam>("CommandRequestATeam");
  r.Register<CommandSetTeamName>("CommandSetTeamName");
  r.Register<CommandKickPlayer>("CommandKickPlayer");
  r.Register<CommandExhaustedDialogue>("CommandExhaustedDialogue");
}

std::shared_ptr<sim::CommandRegistry> MakeCommandRegistry(void (*warn)(std::string_view)) {
  auto registry = std::make_shared<sim::CommandRegistry>();
  RegisterCommands(*registry);
  const std::vector<CommandPrototype> extras = CommandSetup::CreateCommands();
  if (!extras.empty() && warn != nullptr)
    warn("registering " + std::to_string(extras.size()) + " extra command kinds after the game's own");
  // Coming last, extras would take ids from 13 on.
  for (const CommandPrototype& p : extras) p.registerKind(*registry);
  return registry;
}

}  // namespace ts
