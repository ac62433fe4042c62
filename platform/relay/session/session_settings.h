// The session settings a client starts its matches with: the authored
// client asset "Systems/SessionSettings", each value brought into the range
// the relay allows.
#pragma once

#include "platform/engine/result.h"
#include "platform/relay/session_messages.h"

namespace relay {

engine::Result<SessionSettings> LoadSessionSettings();

}  // namespace relay
