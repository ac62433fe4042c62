/*
 * Collects the players' inputs, commands and records, merges them into one numbered stream of
 * ticks at a fixed rate, and compares the clients' checksums of the result. Start admits a client
 * and Handle files what it sends into its slot; Tick confirms the due ticks from the slots,
 * encodes each once into a ring and queues a copy per client. Checksum reports lead through Decide
 * to a frame request, and the frame that comes back serves late joiners and differing clients. All
 * output waits in outgoing_ until the owner takes it. Nothing here locks or runs on its own, so
 * calls must not overlap and Tick must be called regularly.
 */
#include "platform/relay/server/session_host.h"

#include <algorithm>

#include "platform/sim/bit_stream.h"

namespace relay::server {

namespace {
// How far ahead of the confirmed tick inputs are kept, and how many commands
// or records of one slot may wait.
constexpr int32_t kInputsAhead = 256;
constexpr size_t kMaxWaiting = 64;
// How long one client is given to answer a frame request before the next is asked.
constexpr int64_t kFrameAnswerUs = 2'000'000;
// The engine's own command kinds, which no client may send.
constexpr int32_t kDebugCommandId = 1;
constexpr int32_t kCompoundCommandId = 2;

// Gives no id when the bytes are too short to hold the leading 32-bit integer; OnWaiting refuses
// such a command.
std::optional<int32_t> CommandId(const std::vector<uint8_t>& bytes) {
  sim::BitReader in(bytes);
  const int32_t id = in.ReadInt32();
  if (!in.ok()) return std::nullopt;
  return id;
}
}  // namespace

SessionHost::SessionHost(SessionHostOptions options, std::function<int64_t()> monotonicUs)
    : options_(options), now_(std::move(monotonicUs)) {
  // The rate is a divisor in DueUs and Confirm, and Confirm takes the front of the ring once it
  // holds ringTicks entries, so neither value may be below 1.
  options_.ticksPerSecond = std::max(options_.ticksPerSecond, 1);
  options_.ringTicks = std::max(options_.ringTicks, 1);
}

int64_t SessionHost::DueUs(int32_t tick) const {
  // T / rate seconds, rounded up to the microsecond: tick T is due exactly
  // when elapsed * rate reaches T.
  const int64_t rate = options_.ticksPerSecond;
  // At 60 ticks per second tick 1 is due 16667 us after t0_ (1000059 / 60) and tick 3 at exactly
  // 50000. The tick is widened first because the product passes 32 bits from tick 2148 on.
  return t0_ + (static_cast<int64_t>(tick) * 1'000'000 + rate - 1) / rate;
}

int32_t SessionHost::SlotOf(const std::string& userId) const {
  // A free slot has an empty user id, so an empty id must never match or it would find a free slot
  // as its own.
  for (int32_t s = 0; s < kMaxSessionSlots; ++s)
    if (!userId.empty() && slots_[static_cast<size_t>(s)].userId == userId) return s;
  return -1;
}

void SessionHost::Send(PeerId peer, const SessionNotice& notice, bool reliable) {
  // Only queues. Notices leave in the order of these calls, which Start relies on to put the join
  // answer before the slots and ticks.
  outgoing_.push_back({peer, reliable, Encode(notice)});
}

void SessionHost::SendSlots() {
  SessionSlots slots;
  // The position in the list is the slot number, so free slots go in as empty names; a dropped
  // player's slot still shows its user id while it is held.
  for (int32_t s = 0; s < playerCount_; ++s) slots.users.push_back(slots_[static_cast<size_t>(s)].userId);
  for (const auto& [peer, client] : clients_) Send(peer, slots);
}

void SessionHost::End(PeerId peer, const std::string& reason) {
  Send(peer, SessionEnded{reason});
  Drop(peer);
}

void SessionHost::Start(PeerId peer, const std::string& userId, const SessionStart& start) {
  const int64_t now = now_();
  // The first start fixes the clock origin, settings, player count and sizes for the whole
  // session. Of those fields, a later start has only its content digest looked at, and it must
  // match.
  if (!started_) {
    started_ = true;
    t0_ = now;
    settings_ = start.settings;
    session_ = SessionSettingsBounded(start.session);
    digest_ = start.contentDigest;
    playerCount_ = std::clamp(start.playerCount, 1, kMaxSessionSlots);
    inputBytes_ = start.inputBytes;
    recordBytes_ = start.recordBytes;
  } else if (start.contentDigest != digest_) {
    Send(peer, SessionEnded{"Error: content differs"});
    return;
  }
  // Drop leaves the user id in the slot, so SlotOf below finds the same slot again.
  if (clients_.count(peer) != 0) Drop(peer);  // a fresh start on the same link

  int32_t slot = -1;
  if (!start.spectate && start.localPlayers > 0) {
    // A slot held for this user id wins over any free one; the loop runs only when there is none
    // and stops at the lowest free slot.
    slot = SlotOf(userId);
    for (int32_t s = 0; s < playerCount_ && slot < 0; ++s)
      if (slots_[static_cast<size_t>(s)].userId.empty()) slot = s;
    if (slot < 0) {
      Send(peer, SessionEnded{"Session full"});
      return;
    }
    Slot& held = slots_[static_cast<size_t>(slot)];
    if (held.peer != 0 && held.peer != peer) Drop(held.peer);  // the id's earlier link
    held.userId = userId;
    held.peer = peer;
    // Tick 0 marks an entry as empty, as confirmed ticks begin at 1. The last confirmed input is
    // kept, so a returning player's slot goes on repeating it until new input arrives.
    for (auto& a : held.inputs) a.tick = 0;
    held.commands.clear();
    held.records.clear();
    held.marginUs = 0;
  }
  Client& client = clients_[peer];
  client = Client{userId, slot, 0, false, now};

  SessionJoined joined;
  joined.slot = slot;
  joined.settings = settings_;
  joined.session = session_;
  joined.ticksPerSecond = options_.ticksPerSecond;
  joined.playerCount = playerCount_;
  // With a ring of 600, tick 1 is still there at confirmed tick 600 (front 600 - 600 + 1 = 1) and
  // gone at 601 (front 2); from then on a replay from the start is impossible.
  joined.snapshot = !ring_.empty() && RingFront() > 1;
  Send(peer, joined);
  SendSlots();
  if (joined.snapshot) {
    // Must be set before ServeSnapshot, which ignores clients that are not waiting. It also keeps
    // Confirm from sending ticks ahead of the frame they build on.
    client.waitingSnapshot = true;
    snapshotDeadline_[peer] = now + int64_t{session_.snapshotTimeoutMs} * 1000;
    ServeSnapshot(peer);
  } else {
    // sentThrough is 0 here, so this queues the whole ring from tick 1.
    SendTicks(peer, client);
  }
}

void SessionHost::Drop(PeerId peer) {
  auto found = clients_.find(peer);
  if (found == clients_.end()) return;
  const int32_t slot = found->second.slot;
  if (slot >= 0 && slots_[static_cast<size_t>(slot)].peer == peer) {
    Slot& s = slots_[static_cast<size_t>(slot)];
    s.peer = 0;
    // Starts the hold time. The user id and last input stay, so the player can come back to this
    // slot and Confirm goes on repeating that input meanwhile.
    s.droppedUs = now_();
    for (auto& a : s.inputs) a.tick = 0;
    s.commands.clear();
    s.records.clear();
  }
  clients_.erase(found);
  snapshotDeadline_.erase(peer);
  // A client that is gone must not hold up the decision. A report completed by this removal is
  // decided at the next checksum for its tick or at its deadline.
  for (auto& [tick, report] : reports_) report.expected.erase(peer);
  for (FrameWait& wait : frameWaits_) {
    std::erase(wait.joiners, peer);
    std::erase_if(wait.differing, [peer](const auto& d) { return d.first == peer; });
    if (wait.source == peer) wait.deadlineUs = 0;  // ask the next one
  }
  std::erase(agreeing_, peer);
}

void SessionHost::Lost(PeerId peer) { Drop(peer); }

void SessionHost::Handle(PeerId peer, const SessionRequest& request) {
  auto found = clients_.find(peer);
  if (found == clients_.end()) return;
  const Client& client = found->second;
  if (const auto* input = std::get_if<SessionInput>(&request)) return OnInput(peer, client, *input);
  if (const auto* command = std::get_if<SessionCommand>(&request))
    return OnWaiting(client, &Slot::commands, command->tick, command->bytes);
  if (const auto* record = std::get_if<SessionRecord>(&request))
    return OnWaiting(client, &Slot::records, record->tick, record->bytes);
  if (const auto* checksum = std::get_if<SessionChecksum>(&request)) return OnChecksum(peer, *checksum);
  if (const auto* frame = std::get_if<SessionFrame>(&request)) return OnFrame(peer, *frame);
  // Drop erases the entry that client refers to, so the reference must not be used after this
  // call.
  if (std::holds_alternative<SessionLeave>(request)) return Drop(peer);
}

void SessionHost::OnInput(PeerId peer, const Client& client, const SessionInput& input) {
  if (client.slot < 0) return;
  Slot& slot = slots_[static_cast<size_t>(client.slot)];
  if (slot.peer != peer) return;
  const int64_t now = now_();
  for (size_t i = 0; i < input.inputs.size(); ++i) {
    const int32_t tick = input.firstTick + static_cast<int32_t>(i);
    const std::vector<uint8_t>& bytes = input.inputs[i];
    // An input of the wrong size is skipped alone; the others in the message keep their tick
    // numbers.
    if (bytes.size() != static_cast<size_t>(inputBytes_)) continue;
    if (tick > confirmed_) {
      // The window is as long as the slot's input array, so the ticks from confirmed_ + 1 to
      // confirmed_ + 256 each have an entry of their own and cannot overwrite one another.
      if (tick > confirmed_ + kInputsAhead) continue;
      Slot::Arrived& a = slot.inputs[static_cast<size_t>(tick) % slot.inputs.size()];
      // The first arrival stands: a resend changes neither the input nor the arrival time the
      // margin is measured from.
      if (a.tick == tick) continue;  // a repeat
      a.tick = tick;
      a.atUs = now;
      a.bytes.assign(bytes.begin(), bytes.end());
    } else if (tick > confirmed_ - 64 && slot.repeated[static_cast<size_t>(tick) % 64]) {
      // Too late: it tells how late the client is.
      slot.repeated[static_cast<size_t>(tick) % 64] = false;
      // Zero or negative, as the tick was already due: an input due at 50000 us that comes at
      // 62000 gives -12000. The flag cleared above lets only the first late copy count.
      slot.marginUs = static_cast<int32_t>(std::max<int64_t>(DueUs(tick) - now, INT32_MIN));
    }
  }
}

bool SessionHost::IsMasterOnly(const std::vector<uint8_t>& command) const {
  const std::optional<int32_t> id = CommandId(command);
  return id && std::find(session_.masterOnlyCommands.begin(), session_.masterOnlyCommands.end(), *id) !=
                   session_.masterOnlyCommands.end();
}

void SessionHost::OnWaiting(const Client& client, std::deque<Waiting> Slot::*queue, int32_t tick,
                            std::vector<uint8_t> bytes) {
  if (client.slot < 0) return;  // a spectator sends nothing
  Slot& slot = slots_[static_cast<size_t>(client.slot)];
  if (queue == &Slot::commands) {
    const std::optional<int32_t> id = CommandId(bytes);
    // These are refused on arrival; the master-only rule is left to Confirm.
    if (!id || *id == kDebugCommandId || *id == kCompoundCommandId || bytes.size() > kMaxSessionCommandBytes) return;
  } else if (bytes.empty() || bytes.size() > static_cast<size_t>(recordBytes_)) {
    return;
  }
  std::deque<Waiting>& waiting = slot.*queue;
  // A full queue refuses the newest entry and keeps those already waiting.
  if (waiting.size() >= kMaxWaiting) return;
  // A tick already confirmed is moved to the next one: a command for tick 90 that arrives after
  // tick 100 is stored as 101. The queue keeps arrival order, not tick order, and Confirm looks at
  // its front alone.
  waiting.push_back({std::max(tick, confirmed_ + 1), std::move(bytes)});
}

void SessionHost::Tick() {
  if (!started_) return;
  // Read once, so the loop below has a fixed end. Due times count from t0_, so a late call
  // confirms all overdue ticks in one go; with no clients nothing is confirmed.
  const int64_t now = now_();
  while (!clients_.empty() && now >= DueUs(confirmed_ + 1)) Confirm();
  bool slotsChanged = false;
  for (Slot& slot : slots_)
    if (!slot.userId.empty() && slot.peer == 0 && now - slot.droppedUs > options_.playerTtlMs * 1000) {
      // Resets everything, including the last input, so the next holder inherits nothing from this
      // player.
      slot = Slot{};
      slotsChanged = true;
    }
  if (slotsChanged) SendSlots();
  // Reports are ordered by tick and their deadlines rise with it, so the first one not yet due
  // ends the scan.
  for (auto it = reports_.begin(); it != reports_.end();) {
    if (now < it->second.decideUs) break;
    const int32_t tick = it->first;
    Report report = std::move(it->second);
    it = reports_.erase(it);
    Decide(tick, report);
  }
  ExpireWaits();
  // Gathered first because End erases from snapshotDeadline_, which would invalidate the loop's
  // iterator.
  std::vector<PeerId> timedOut;
  for (const auto& [peer, deadline] : snapshotDeadline_)
    if (now >= deadline) timedOut.push_back(peer);
  for (PeerId peer : timedOut) End(peer, "Error: snapshot timed out");
}

void SessionHost::Confirm() {
  // From here until the new encoding is pushed, ring_ is one entry behind confirmed_, so RingFront
  // and SendTicks must not be used in between.
  const int32_t t = ++confirmed_;
  const auto tickUs = static_cast<int32_t>(1'000'000 / options_.ticksPerSecond);
  SessionTick& tick = scratch_;
  tick.tick = t;
  tick.connected = 0;
  tick.commands.clear();
  tick.records.clear();
  tick.inputs.resize(static_cast<size_t>(playerCount_));
  for (int32_t s = 0; s < playerCount_; ++s) {
    Slot& slot = slots_[static_cast<size_t>(s)];
    // Bit s stands for slot s: players in slots 0 and 2 give 5.
    if (slot.peer != 0) tick.connected |= static_cast<uint8_t>(1u << s);
    Slot::Arrived& arrived = slot.inputs[static_cast<size_t>(t) % slot.inputs.size()];
    if (arrived.tick == t) {
      arrived.tick = 0;
      // The swap hands the old input's storage to the entry, where a later input can reuse it.
      slot.last.swap(arrived.bytes);
      // Positive when early: an input that came at 30000 us for a tick due at 50000 gives 20000.
      slot.marginUs = static_cast<int32_t>(std::min<int64_t>(DueUs(t) - arrived.atUs, INT32_MAX));
      slot.repeated[static_cast<size_t>(t) % 64] = false;
    } else {
      slot.repeated[static_cast<size_t>(t) % 64] = slot.peer != 0;
      // The real lateness is not known yet, so the margin becomes at least one tick late, -16666
      // us at 60 ticks per second, unless it was already worse. OnInput replaces it if the input
      // still arrives.
      if (slot.peer != 0) slot.marginUs = std::min(slot.marginUs, -tickUs);
    }
    tick.inputs[static_cast<size_t>(s)].assign(slot.last.begin(), slot.last.end());
    // The first waiting command due by now; a master-only one from anyone but
    // the master goes, and the next may take its place.
    while (!slot.commands.empty() && slot.commands.front().tick <= t) {
      Waiting command = std::move(slot.commands.front());
      slot.commands.pop_front();
      // Checked here and not on arrival, because SetMaster may name another master while the
      // command waits.
      if (IsMasterOnly(command.bytes) && slot.userId != master_) continue;
      tick.commands.push_back({s, std::move(command.bytes)});
      break;
    }
    if (!slot.records.empty() && slot.records.front().tick <= t) {
      tick.records.push_back({s, std::move(slot.records.front().bytes)});
      slot.records.pop_front();
    }
  }
  // The oldest encoding's storage is reused for the newest.
  std::vector<uint8_t> bytes;
  if (ring_.size() >= static_cast<size_t>(options_.ringTicks)) {
    bytes = std::move(ring_.front());
    ring_.pop_front();
  }
  EncodeTick(tick, bytes);
  ring_.push_back(std::move(bytes));

  if (t % session_.checksumInterval == 0) {
    Report& report = reports_[t];
    // With an interval of 60, the report for tick 120 is decided when tick 240 falls due, even if
    // sums are still missing.
    report.decideUs = DueUs(t + 2 * session_.checksumInterval);
    for (const auto& [peer, client] : clients_)
      if (!client.waitingSnapshot) report.expected.insert(peer);
  }
  for (auto& [peer, client] : clients_)
    if (!client.waitingSnapshot) SendTicks(peer, client);
}

void SessionHost::SendTicks(PeerId peer, Client& client) {
  if (ring_.empty()) return;
  // One value for all ticks sent in this call; spectators have no input to measure and get 0.
  const int32_t margin = client.slot >= 0 ? slots_[static_cast<size_t>(client.slot)].marginUs : 0;
  const int32_t first = RingFront();
  // With 700 ticks confirmed and 600 in the ring the front is 101, so a client sent through 650
  // continues at index 651 - 101 = 550.
  for (int32_t t = std::max(client.sentThrough + 1, first); t <= confirmed_; ++t) {
    // A copy, because the margin written into it is this receiver's own and the ring entry is
    // shared by all.
    std::vector<uint8_t> bytes = ring_[static_cast<size_t>(t - first)];
    SetTickMargin(bytes, margin);
    outgoing_.push_back({peer, true, std::move(bytes)});
  }
  client.sentThrough = confirmed_;
}

void SessionHost::OnChecksum(PeerId peer, const SessionChecksum& checksum) {
  auto open = reports_.find(checksum.tick);
  // No open report means that the tick is not a checksum tick, is not confirmed yet or has been
  // decided already; the sum is ignored.
  if (open == reports_.end()) return;
  Report& report = open->second;
  report.sums[peer] = checksum.checksum;
  for (PeerId expected : report.expected)
    if (report.sums.count(expected) == 0) return;
  Report done = std::move(report);
  reports_.erase(open);
  Decide(checksum.tick, done);
}

void SessionHost::Decide(int32_t tick, Report& report) {
  std::map<uint64_t, std::vector<PeerId>> byValue;
  // Leaving out clients that are gone also lets the lookups by peer below rely on finding each
  // one.
  for (const auto& [peer, sum] : report.sums)
    if (clients_.count(peer) != 0) byValue[sum].push_back(peer);
  if (byValue.empty()) return;
  // Lowest slot first, spectators after the players.
  auto bySlot = [this](std::vector<PeerId>& peers) {
    std::stable_sort(peers.begin(), peers.end(), [this](PeerId a, PeerId b) {
      auto rank = [this](PeerId p) {
        const int32_t slot = clients_.at(p).slot;
        return slot < 0 ? kMaxSessionSlots : slot;
      };
      return rank(a) < rank(b);
    });
  };
  // The largest group wins if no other is as large, even below half: sums A, A, B, C agree on A,
  // while A, A, B, B give topCount 2 and a tie.
  size_t top = 0, topCount = 0;
  uint64_t topValue = 0;
  for (auto& [value, peers] : byValue) {
    bySlot(peers);
    if (peers.size() > top) {
      top = peers.size();
      topValue = value;
      topCount = 1;
    } else if (peers.size() == top) {
      ++topCount;
    }
  }
  if (topCount == 1) {
    agreedTick_ = tick;
    agreedSum_ = topValue;
    // In slot order, which is the order in which AskFrame and ExpireWaits try the sources.
    agreeing_ = byValue[topValue];
    for (auto& [value, peers] : byValue) {
      if (value == topValue) continue;
      FrameWait wait;
      wait.agreed = topValue;
      for (PeerId p : peers) wait.differing.push_back({p, value});
      AskFrame(agreeing_, tick, std::move(wait));
    }
    std::vector<PeerId> joiners;
    for (const auto& [peer, deadline] : snapshotDeadline_) joiners.push_back(peer);
    for (PeerId joiner : joiners) ServeSnapshot(joiner);
    return;
  }
  // A tie: no value is right, so every client of a tied value is told, with
  // the frame of the lowest-slot client of another value.
  for (auto& [value, peers] : byValue) {
    if (peers.size() != top) continue;
    std::vector<PeerId> others;
    uint64_t otherValue = 0;
    for (auto& [v, p] : byValue)
      if (v != value && (others.empty() || clients_.at(p.front()).slot < clients_.at(others.front()).slot)) {
        others = p;
        otherValue = v;
      }
    FrameWait wait;
    // In a tie this is only the sum that belongs to the frame being fetched. If slots 0 and 1
    // report 5 and 9, each is sent the other's frame and sum.
    wait.agreed = otherValue;
    for (PeerId p : peers) wait.differing.push_back({p, value});
    AskFrame(others, tick, std::move(wait));
  }
}

bool SessionHost::AskFrame(const std::vector<PeerId>& sources, int32_t tick, FrameWait wait) {
  for (PeerId source : sources) {
    if (clients_.count(source) == 0) continue;
    // A frame already asked of that client for that tick serves these too.
    for (FrameWait& asked : frameWaits_)
      if (asked.source == source && asked.tick == tick && asked.agreed == wait.agreed) {
        // The joined request keeps its first deadline, and no second request is sent.
        asked.joiners.insert(asked.joiners.end(), wait.joiners.begin(), wait.joiners.end());
        asked.differing.insert(asked.differing.end(), wait.differing.begin(), wait.differing.end());
        return true;
      }
    wait.source = source;
    wait.tick = tick;
    wait.deadlineUs = now_() + kFrameAnswerUs;
    Send(source, SessionFrameRequest{tick});
    frameWaits_.push_back(std::move(wait));
    return true;
  }
  return false;
}

void SessionHost::ServeSnapshot(PeerId joiner) {
  auto found = clients_.find(joiner);
  if (found == clients_.end() || !found->second.waitingSnapshot) return;
  // The agreed frame must be followed by ticks the ring still holds.
  if (agreedTick_ == 0 || ring_.empty() || RingFront() > agreedTick_ + 1) return;
  // A joiner already attached to a pending request must not be added again, as Decide calls this
  // for each waiting joiner at every agreement.
  for (const FrameWait& asked : frameWaits_)
    if (std::find(asked.joiners.begin(), asked.joiners.end(), joiner) != asked.joiners.end()) return;
  FrameWait wait;
  wait.agreed = agreedSum_;
  wait.joiners.push_back(joiner);
  std::vector<PeerId> sources;
  for (PeerId p : agreeing_)
    if (p != joiner) sources.push_back(p);
  // If no source is left the joiner stays waiting, and the next agreement tries again.
  AskFrame(sources, agreedTick_, std::move(wait));
}

void SessionHost::OnFrame(PeerId peer, const SessionFrame& frame) {
  for (size_t i = 0; i < frameWaits_.size(); ++i) {
    if (frameWaits_[i].source != peer || frameWaits_[i].tick != frame.tick) continue;
    FrameWait wait = std::move(frameWaits_[i]);
    frameWaits_.erase(frameWaits_.begin() + static_cast<std::ptrdiff_t>(i));
    if (frame.bytes.empty()) {
      // It no longer has that frame: the next agreeing client may.
      wait.deadlineUs = 0;
      frameWaits_.push_back(std::move(wait));
      // Called here so that the next client is asked at once instead of at the next Tick.
      ExpireWaits();
      return;
    }
    for (PeerId joiner : wait.joiners) {
      auto client = clients_.find(joiner);
      if (client == clients_.end() || !client->second.waitingSnapshot) continue;
      // The ring moved past it meanwhile: the joiner waits for a newer agreement.
      if (ring_.empty() || RingFront() > wait.tick + 1) continue;
      Send(joiner, SessionSnapshot{wait.tick, wait.agreed, frame.bytes});
      client->second.waitingSnapshot = false;
      // Makes SendTicks continue right after the frame: with a frame of tick 600 and 640
      // confirmed, it queues 601 to 640. The ring check above ensures that 601 is still held.
      client->second.sentThrough = wait.tick;
      snapshotDeadline_.erase(joiner);
      SendTicks(joiner, client->second);
    }
    for (const auto& [client, own] : wait.differing)
      if (clients_.count(client) != 0) Send(client, SessionChecksumError{wait.tick, own, wait.agreed, frame.bytes});
    return;
  }
}

void SessionHost::ExpireWaits() {
  const int64_t now = now_();
  // Due waits are moved out first, because AskFrame below searches frameWaits_ and may append to
  // it.
  std::vector<FrameWait> due;
  for (size_t i = 0; i < frameWaits_.size();) {
    if (now >= frameWaits_[i].deadlineUs) {
      due.push_back(std::move(frameWaits_[i]));
      frameWaits_.erase(frameWaits_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (FrameWait& wait : due) {
    // The next client of the same value, after the one that did not answer.
    std::vector<PeerId> sources;
    bool after = false;
    // agreeing_ describes the latest agreed tick only. A wait for an older tick or from a tie has
    // no candidates, so no second client is asked.
    std::vector<PeerId> candidates = wait.agreed == agreedSum_ && wait.tick == agreedTick_ ? agreeing_ : std::vector<PeerId>{};
    // Only clients listed after the last source qualify: with A, B, C and B silent, C alone is
    // left, so the search does not go round in circles.
    for (PeerId p : candidates) {
      if (after && std::find(wait.joiners.begin(), wait.joiners.end(), p) == wait.joiners.end()) sources.push_back(p);
      if (p == wait.source) after = true;
    }
    // Copied before the wait is moved into AskFrame, since the notices below need these values
    // when it returns false.
    const int32_t tick = wait.tick;
    const uint64_t agreed = wait.agreed;
    std::vector<std::pair<PeerId, uint64_t>> differing = wait.differing;
    if (!sources.empty() && AskFrame(sources, tick, std::move(wait))) continue;
    // Nobody could send it: the differing clients are told without a frame;
    // joiners keep waiting for the next agreed tick (or their time-out).
    for (const auto& [client, own] : differing)
      if (clients_.count(client) != 0) Send(client, SessionChecksumError{tick, own, agreed, {}});
  }
}

}  // namespace relay::server
