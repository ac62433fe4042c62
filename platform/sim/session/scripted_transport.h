// A scripted network for the session tests and benchmark: every packet a
// device hands out reaches each other device after its own random latency
// (so packets overtake each other), sometimes twice. Randomness comes from
// FrameRandom, so a seed replays the same traffic.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/sim/frame_random.h"
#include "platform/sim/stable_sort.h"
#include "platform/sim/session/predictive_session.h"

namespace sim::toy {

class ScriptedTransport {
 public:
  struct Options {
    int32_t minLatency = 0;  // in ticks of the sender's clock
    int32_t maxLatency = 6;
    int32_t duplicatePercent = 5;
  };

  ScriptedTransport(uint64_t seed, Options options)
      : random_(FrameRandom::FromSeed(seed, 0x7A5C3)), options_(options) {}

  // Takes a device's outgoing packets at `now`, for every other device.
  void Send(int32_t from, int32_t deviceCount, std::vector<PlayerPacket>& outgoing, int32_t now) {
    for (PlayerPacket& p : outgoing) {
      for (int32_t to = 0; to < deviceCount; ++to) {
        if (to == from) continue;
        const int32_t copies = random_.Next(0, 100) < options_.duplicatePercent ? 2 : 1;
        for (int32_t c = 0; c < copies; ++c)
          inFlight_.push_back({now + random_.NextInclusive(options_.minLatency, options_.maxLatency),
                               random_.Next(0, 1 << 30), to, p});
      }
    }
    outgoing.clear();
  }

  // Hands every packet due at `now` to its device, in a shuffled order.
  template <class Fn>
  void Deliver(int32_t now, Fn&& deliver) {
    std::vector<InFlight> due;
    for (size_t i = 0; i < inFlight_.size();) {
      if (inFlight_[i].at <= now) {
        due.push_back(std::move(inFlight_[i]));
        inFlight_[i] = std::move(inFlight_.back());
        inFlight_.pop_back();
      } else {
        ++i;
      }
    }
    // Two packets may draw the same order: they keep the order they were due in.
    StableSort(due.begin(), due.end(), [](const InFlight& a, const InFlight& b) { return a.order < b.order; });
    for (const InFlight& f : due) deliver(f.to, f.packet);
  }

  bool Empty() const { return inFlight_.empty(); }

 private:
  struct InFlight {
    int32_t at;
    int32_t order;
    int32_t to;
    PlayerPacket packet;
  };

  FrameRandom random_;
  Options options_;
  std::vector<InFlight> inFlight_;
};

}  // namespace sim::toy
