// SessionHost: the session plug-in of one game room. It confirms the room's
// shared input stream and knows no game: settings, inputs, commands, records
// and frames are bytes to it (of a command it reads the leading id only).
//
// Pacing. Tick T is confirmed at t0 + T / rate on the monotonic clock, in
// integer microseconds counted from the first start, so the pace never
// drifts. A confirmed tick holds, per slot, the input received for it, else
// that slot's last confirmed input (zero for a slot never played); at most
// one command and one record per slot, stamped with the sender's slot (extras
// and late ones go into the following ticks); the connected bits; and, per
// receiver, how early its own input arrived. A ring keeps the last ticks for
// joiners.
//
// Slots. The first start's settings are the session's. A start with a local
// player gets the lowest free slot, the same one again for the same user id
// while the slot is held; a spectator gets none. A dropped or leaving client
// is disconnected at the next tick, and its slot stays held for the room's
// player time-to-live.
//
// Joining late. While the ring reaches tick 1 a joiner replays the stream
// from frame 0. Otherwise it gets the verified frame of the latest checksum
// tick a majority agreed on, fetched from an agreeing client (lowest slot
// first), then the ring after it.
//
// Checksums. Every running client reports its verified checksum at each
// interval; once all have (or two intervals later) the majority value is
// right, and each client that differs (in a tie: every tied client) is told,
// with an agreeing client's frame of that tick for its report.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/relay/server/rooms.h"  // PeerId
#include "platform/relay/session_messages.h"

namespace relay::server {

struct SessionHostOptions {
  int32_t ticksPerSecond = 60;
  int32_t ringTicks = 600;
  int64_t playerTtlMs = 0;  // the room's: how long a dropped slot stays held
};

struct SessionOutgoing {
  PeerId peer = 0;
  bool reliable = true;
  std::vector<uint8_t> bytes;
};

class SessionHost {
 public:
  SessionHost(SessionHostOptions options, std::function<int64_t()> monotonicUs);

  // A start by a room member under its checked user id.
  void Start(PeerId peer, const std::string& userId, const SessionStart& start);
  // Every other request of a member; a request of a client that has not
  // started is ignored.
  void Handle(PeerId peer, const SessionRequest& request);
  // The member left the room or lost its link.
  void Lost(PeerId peer);
  // The room's master now, by user id: master-only commands are confirmed
  // only from it.
  void SetMaster(const std::string& userId) { master_ = userId; }
  // Confirms every tick that is due, ends the time-outs that ran out.
  void Tick();

  // Once started, true when no client runs the session any more.
  bool Ended() const { return started_ && clients_.empty(); }
  bool Started() const { return started_; }
  int32_t ConfirmedTick() const { return confirmed_; }
  // When the next tick is due, on the monotonic clock (microseconds).
  int64_t NextDueUs() const { return DueUs(confirmed_ + 1); }
  // The slot held for a user id, -1 for none.
  int32_t SlotOf(const std::string& userId) const;

  std::vector<SessionOutgoing> TakeOutgoing() {
    std::vector<SessionOutgoing> out = std::exchange(outgoing_, {});
    outgoing_.reserve(out.size());
    return out;
  }

 private:
  struct Waiting {
    int32_t tick = 0;
    std::vector<uint8_t> bytes;
  };
  struct Slot {
    std::string userId;      // empty: free
    PeerId peer = 0;         // the client playing it, 0 while dropped
    int64_t droppedUs = 0;   // when it was dropped
    std::vector<uint8_t> last;  // the last confirmed input
    // Inputs received for ticks not yet confirmed, by tick % kInputRing.
    struct Arrived {
      int32_t tick = 0;  // 0: none
      int64_t atUs = 0;
      std::vector<uint8_t> bytes;
    };
    std::array<Arrived, 256> inputs{};
    std::deque<Waiting> commands, records;
    int32_t marginUs = 0;
    std::array<bool, 64> repeated{};  // by tick % 64: confirmed without its own input
  };
  struct Client {
    std::string userId;
    int32_t slot = -1;
    int32_t sentThrough = 0;  // the last tick sent to it
    bool waitingSnapshot = false;
    int64_t joinedUs = 0;
  };
  struct Report {
    int64_t decideUs = 0;
    std::set<PeerId> expected;
    std::map<PeerId, uint64_t> sums;
  };
  // A frame asked of a client: who waits for it, and until when.
  struct FrameWait {
    PeerId source = 0;
    int32_t tick = 0;
    int64_t deadlineUs = 0;
    std::vector<PeerId> joiners;                 // snapshots
    std::vector<std::pair<PeerId, uint64_t>> differing;  // checksum errors: client, its own sum
    uint64_t agreed = 0;
  };

  int64_t DueUs(int32_t tick) const;
  void Confirm();
  void SendTicks(PeerId peer, Client& client);
  void Send(PeerId peer, const SessionNotice& notice, bool reliable = true);
  void SendSlots();
  void End(PeerId peer, const std::string& reason);
  void Drop(PeerId peer);
  void OnInput(PeerId peer, const Client& client, const SessionInput& input);
  void OnWaiting(const Client& client, std::deque<Waiting> Slot::*queue, int32_t tick, std::vector<uint8_t> bytes);
  void OnChecksum(PeerId peer, const SessionChecksum& checksum);
  void OnFrame(PeerId peer, const SessionFrame& frame);
  void Decide(int32_t tick, Report& report);
  // Asks for a verified frame of `tick` from the first of `sources` still
  // running; false when none is.
  bool AskFrame(const std::vector<PeerId>& sources, int32_t tick, FrameWait wait);
  void ServeSnapshot(PeerId joiner);
  void ExpireWaits();
  bool IsMasterOnly(const std::vector<uint8_t>& command) const;

  SessionHostOptions options_;
  std::function<int64_t()> now_;
  bool started_ = false;
  int64_t t0_ = 0;
  std::vector<uint8_t> settings_;
  SessionSettings session_;
  uint64_t digest_ = 0;
  int32_t playerCount_ = 0;
  int32_t inputBytes_ = 0;
  int32_t recordBytes_ = 0;
  std::string master_;
  int32_t confirmed_ = 0;
  std::array<Slot, kMaxSessionSlots> slots_;
  std::map<PeerId, Client> clients_;
  // The last ringTicks confirmed ticks, encoded (margin to be set per
  // receiver), oldest first; the front one is ring_.size() - 1 before confirmed_.
  std::deque<std::vector<uint8_t>> ring_;
  int32_t RingFront() const { return confirmed_ - static_cast<int32_t>(ring_.size()) + 1; }
  SessionTick scratch_;  // the tick being confirmed, reused
  std::vector<uint8_t> encoded_;
  std::map<int32_t, Report> reports_;   // checksum ticks still undecided
  // The latest checksum tick a majority agreed on, its value and who agreed.
  int32_t agreedTick_ = 0;
  uint64_t agreedSum_ = 0;
  std::vector<PeerId> agreeing_;
  std::vector<FrameWait> frameWaits_;
  std::map<PeerId, int64_t> snapshotDeadline_;  // joiners waiting for a snapshot
  std::vector<SessionOutgoing> outgoing_;
};

}  // namespace relay::server
