// Where the profile and progression live. The keepers sit on the persistent
// systems object, made before the first scene and kept for the whole run;
// the granters sit in a match scene.
#pragma once

#include "platform/engine/object.h"

namespace ts {

// The profile manager first (it loads the profile as it wakes), then the
// level, rank and badge-total keepers, the kick-off and the analytics. When
// the object carries UserUnlocks, it is fed from the profile.
void AddProgressionSystems(engine::Object& systems);

// The experience, rating and badge granters.
void AddMatchGranters(engine::Object& scene);

}  // namespace ts
