/*
 * Issues tickets, damages some of them and checks what VerifyRelayTicket answers. Ticket builds
 * the ordinary ones through IssueRelayTicket, while ReservedTicket signs by hand an id which that
 * call refuses. The current time is passed in as a number, so no result depends on the clock.
 */
#include "platform/relay/relay_ticket.h"

#include <gtest/gtest.h>

#include "platform/engine/base64.h"
#include "platform/engine/crypto.h"

namespace relay {
namespace {

const std::string kKey = std::string(32, '\x5a');
const int64_t kExpiry = 1'800'000'000'000;

// value() expects success, so an id that IssueRelayTicket refuses can't be tried through this
// helper.
std::string Ticket(std::string_view id, std::string_view key = kKey, int64_t expiry = kExpiry) {
  return IssueRelayTicket(key, id, expiry).value();
}

// A "~" id signed with the right key, as no honest issuer would.
std::string ReservedTicket() {
  std::string expiry = std::to_string(kExpiry);
  // The signed text holds the raw id and a zero byte before the expiry, while the ticket itself
  // carries the id in Base64.
  std::string data = "turfstorm-relay-ticket\n~anon";
  data.push_back('\0');
  data += expiry;
  return engine::Base64::EncodeUrl("~anon") + "." + expiry + "." +
         engine::Base64::EncodeUrl(engine::crypto::HmacSha256(kKey, data));
}

TEST(RelayTicketTest, Table) {
  std::string valid = Ticket("player-1");
  std::string tampered = valid;
  // The first digit turns 1800000000000 into 2800000000000, still a decimal number, so only the
  // signature can give the change away.
  tampered[tampered.find('.') + 1] = '2';  // another expiry under the old signature
  struct Case {
    const char* what;
    std::string ticket;
    int64_t now;
    TicketStatus status;
  } cases[] = {
      {"valid", valid, kExpiry - 60'000, TicketStatus::Valid},
      {"valid at its expiry", valid, kExpiry, TicketStatus::Valid},
      {"expired by 1 ms", valid, kExpiry + 1, TicketStatus::Expired},
      {"another key", Ticket("player-1", std::string(32, 'k')), 0, TicketStatus::BadSignature},
      {"another id's signature", Ticket("player-2").replace(0, valid.find('.'), valid.substr(0, valid.find('.'))), 0,
       TicketStatus::BadSignature},
      {"altered expiry", tampered, 0, TicketStatus::BadSignature},
      {"a ~ id", ReservedTicket(), 0, TicketStatus::ReservedId},
      {"empty", "", 0, TicketStatus::Malformed},
      {"two parts", "cGxheWVy.1", 0, TicketStatus::Malformed},
      {"four parts", valid + ".x", 0, TicketStatus::Malformed},
      {"expiry not decimal", "cGxheWVy.-1." + valid.substr(valid.rfind('.') + 1), 0, TicketStatus::Malformed},
      {"short mac", "cGxheWVy.1.AAAA", 0, TicketStatus::Malformed},
      {"bad base64", "cGx*eWVy.1." + valid.substr(valid.rfind('.') + 1), 0, TicketStatus::Malformed},
  };
  for (const Case& c : cases) {
    TicketCheck check = VerifyRelayTicket(kKey, c.ticket, c.now);
    EXPECT_EQ(check.status, c.status) << c.what;
    // A refused ticket must leave userId empty, so a caller can't pick up an id that wasn't
    // proven.
    EXPECT_EQ(check.userId, c.status == TicketStatus::Valid ? "player-1" : "") << c.what;
  }
  // A ticket for another id verifies, as that id only.
  EXPECT_EQ(VerifyRelayTicket(kKey, Ticket("player-2"), 0).userId, "player-2");
  // With an empty key even a well-formed ticket gets BadSignature, not Malformed.
  EXPECT_EQ(VerifyRelayTicket("", valid, 0).status, TicketStatus::BadSignature);
}

TEST(RelayTicketTest, IssueRefusesIdsNoTicketMayName) {
  EXPECT_FALSE(IssueRelayTicket(kKey, "", kExpiry).ok());
  EXPECT_FALSE(IssueRelayTicket(kKey, "~abc", kExpiry).ok());
  EXPECT_FALSE(IssueRelayTicket(kKey, std::string(kMaxUserIdBytes + 1, 'a'), kExpiry).ok());
  EXPECT_FALSE(IssueRelayTicket("", "a", kExpiry).ok());
  // Ids with dots and any bytes survive the text form.
  std::string odd = "a.b\xff.c";
  // The dots in the id don't upset the split into three parts, as the URL Base64 alphabet has no
  // dot.
  EXPECT_EQ(VerifyRelayTicket(kKey, Ticket(odd), 0).userId, odd);
}

}  // namespace
}  // namespace relay
