// The desync report a device writes when the relay tells it that its
// checksum of a tick differs from the one the others agreed on: both
// checksums and the first line where the dumps of its own verified frame and
// an agreeing device's frame of that tick differ (the entity and component).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/result.h"
#include "platform/sim/frame.h"

namespace relay {

struct DesyncReport {
  int32_t tick = 0;
  uint64_t ownChecksum = 0;
  uint64_t agreedChecksum = 0;
  std::string ownLine;     // the first differing line of this device's dump
  std::string agreedLine;  // the same line of the agreeing frame's dump
  std::string note;        // why there is no comparison, when there is none
};

// Compares the two states (StateData() bytes of the layout); a state that
// does not load is named in `note`.
DesyncReport CompareStates(const std::shared_ptr<const sim::FrameLayout>& layout, int32_t tick, uint64_t ownChecksum,
                           std::span<const uint8_t> own, uint64_t agreedChecksum, std::span<const uint8_t> agreed);

// Writes "desync-<tick>.txt" in the folder (made when missing); its path.
engine::Result<std::string> WriteDesyncReport(const DesyncReport& report, const std::string& folder);

}  // namespace relay
