/*
 * Issues and verifies relay tickets: a Base64 user id, a decimal expiry and a Base64 HMAC over
 * both, joined by dots. Verification first settles the form, then the signature, and only then
 * looks at the id and the expiry, so ReservedId and Expired are reported only for tickets signed
 * with the key.
 */
#include "platform/relay/relay_ticket.h"

#include <charconv>

#include "platform/engine/base64.h"
#include "platform/engine/crypto.h"

namespace relay {

namespace {

// The id is followed by a zero byte, which no Base64 decoding of an id is
// allowed to hold, so an id and an expiry can not be shifted into each other.
std::string Mac(std::string_view key, std::string_view userId, std::string_view expiry) {
  // The fixed first line ties the MAC to this purpose, so one made with the same key over other
  // data does not fit a ticket.
  std::string data = "turfstorm-relay-ticket\n";
  data.append(userId);
  data.push_back('\0');
  data.append(expiry);
  return engine::crypto::HmacSha256(key, data);
}

bool IsDecimal(std::string_view text) {
  // Eighteen digits always fit an int64_t, whose maximum has nineteen, so the later from_chars
  // calls can not overflow.
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

engine::Result<std::string> IssueRelayTicket(std::string_view key, std::string_view userId, int64_t expiryMs) {
  if (key.empty()) return engine::Error{"relay ticket: the key is empty"};
  if (userId.empty() || userId.front() == '~' || userId.size() > kMaxUserIdBytes ||
      userId.find('\0') != std::string_view::npos)
    return engine::Error{"relay ticket: not a user id a ticket can name"};
  // A minus sign would fail IsDecimal when the ticket is verified.
  if (expiryMs < 0) return engine::Error{"relay ticket: negative expiry"};
  std::string expiry = std::to_string(expiryMs);
  return engine::Base64::EncodeUrl(userId) + "." + expiry + "." + engine::Base64::EncodeUrl(Mac(key, userId, expiry));
}

TicketCheck VerifyRelayTicket(std::string_view key, std::string_view ticket, int64_t nowMs) {
  TicketCheck check;
  size_t first = ticket.find('.');
  if (first == std::string_view::npos) return check;
  size_t second = ticket.find('.', first + 1);
  // Exactly two dots are accepted; the URL form of Base64 has no dot, so they can only be
  // separators.
  if (second == std::string_view::npos || ticket.find('.', second + 1) != std::string_view::npos) return check;
  std::string_view idText = ticket.substr(0, first);
  std::string_view expiry = ticket.substr(first + 1, second - first - 1);
  std::string_view macText = ticket.substr(second + 1);
  auto userId = engine::Base64::DecodeUrl(idText);
  auto mac = engine::Base64::DecodeUrl(macText);
  if (!userId.ok() || !mac.ok() || !IsDecimal(expiry)) return check;
  if (userId->empty() || userId->size() > kMaxUserIdBytes || userId->find('\0') != std::string::npos) return check;
  if (mac->size() != 32) return check;
  // One text per ticket: Base64 whose unused low bits are set is refused.
  if (engine::Base64::EncodeUrl(userId.value()) != idText || engine::Base64::EncodeUrl(mac.value()) != macText)
    return check;
  // "0123" would name the same time as "123"; a lone "0" is still accepted.
  if (expiry.size() > 1 && expiry.front() == '0') return check;
  std::from_chars(expiry.data(), expiry.data() + expiry.size(), check.expiryMs);
  if (key.empty() || !engine::crypto::ConstantTimeEqual(Mac(key, userId.value(), expiry), mac.value())) {
    check.status = TicketStatus::BadSignature;
    return check;
  }
  if (userId.value().front() == '~') {
    check.status = TicketStatus::ReservedId;
    return check;
  }
  // The expiry millisecond itself still counts: an expiry of 1000 is valid at 1000 and expired at
  // 1001.
  if (nowMs > check.expiryMs) {
    check.status = TicketStatus::Expired;
    return check;
  }
  check.status = TicketStatus::Valid;
  check.userId = std::move(userId.value());
  return check;
}

// Reads the expiry without checking the signature, so the result is only what the text claims.
std::optional<int64_t> TicketExpiry(std::string_view ticket) {
  size_t first = ticket.find('.');
  // A missing first dot is passed on as npos, because npos + 1 wraps to 0 and would search from
  // the start.
  size_t second = first == std::string_view::npos ? first : ticket.find('.', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  std::string_view expiry = ticket.substr(first + 1, second - first - 1);
  if (!IsDecimal(expiry)) return std::nullopt;
  int64_t value = 0;
  std::from_chars(expiry.data(), expiry.data() + expiry.size(), value);
  return value;
}

}  // namespace relay
