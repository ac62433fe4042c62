// The remote match timings a device plays with: the hosted tuning values of a
// file go through the game's remote-tuning store, which writes its four match
// timings into the match's game mode before the content is frozen, as the
// match client does when it joins a room. The content digest then covers them.
#pragma once

#include <string>

#include "platform/sim/asset_db.h"

namespace runner {

// Reads the hosted values of `file` (a JSON object of key to text) and applies
// the match timings to the game mode `modePath` of `assets`; a key the file
// does not set keeps that game mode's own value. False with a one-line
// `error` when the file can not be read or the timings can not be written.
bool ApplyRemoteMatchTimings(const std::string& file, const std::string& modePath, sim::AssetDB& assets,
                             std::string& error);

}  // namespace runner
