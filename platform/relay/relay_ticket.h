// Relay tickets: the proof that a user id is the caller's. The backend signs
// one with the key it shares with the relay; the relay checks it on connect.
//
// A ticket is the text "<id>.<expiry>.<mac>": the user id in URL Base64, the
// expiry in milliseconds since 1970-01-01 UTC in decimal, and HMAC-SHA256
// over the id and the expiry in URL Base64. It is valid up to and including
// its expiry. Ids starting "~" are the relay's own (anonymous connections)
// and no ticket may name one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/result.h"

namespace relay {

inline constexpr std::size_t kMaxUserIdBytes = 128;

enum class TicketStatus : uint8_t {
  Valid,
  Malformed,     // not of the form above
  BadSignature,  // another key, or an altered id or expiry
  ReservedId,    // names a "~" id
  Expired,
};

struct TicketCheck {
  TicketStatus status = TicketStatus::Malformed;
  std::string userId;  // only when Valid
  int64_t expiryMs = 0;
};

// Fails for an empty key, an empty or "~" id and an id over kMaxUserIdBytes.
engine::Result<std::string> IssueRelayTicket(std::string_view key, std::string_view userId, int64_t expiryMs);
// The signature is compared in constant time and checked before the expiry,
// so a forged ticket is a bad one whatever its date.
TicketCheck VerifyRelayTicket(std::string_view key, std::string_view ticket, int64_t nowMs);
// The expiry a ticket states, unchecked (clients hold no key); nullopt when
// it is not of the ticket form.
std::optional<int64_t> TicketExpiry(std::string_view ticket);

}  // namespace relay
