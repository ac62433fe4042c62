/*
 * Loads the settings asset through the resource system and returns a bounded copy, or the load's
 * error.
 */
#include "platform/relay/session/session_settings.h"

#include "platform/engine/resources.h"

namespace relay {

engine::Result<SessionSettings> LoadSessionSettings() {
  auto loaded = engine::Resources::Load<SessionSettings>("Systems/SessionSettings");
  if (!loaded.ok()) return loaded.error();
  return SessionSettingsBounded(*loaded.value());
}

}  // namespace relay
