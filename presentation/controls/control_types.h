// Makes the match's controls and the undo registry nameable in object
// templates (content/client/prefabs/control_panel.json names them).
// Programs call it at start-up, after engine::RegisterUiTypes().
#pragma once

namespace ts {

void RegisterControlTypes();

}  // namespace ts
