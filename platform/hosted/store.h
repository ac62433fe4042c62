// The hosted server's tables, and the small helpers its functions use on a
// connection. Secrets are never stored as given: device secrets, link codes
// and refresh tokens are kept as SHA-256 hashes, and a link is kept sealed
// under its code (see SealLink).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"

namespace hosted {

const std::vector<db::Migration>& HostedSchema();

// A prepared statement with its values bound; a database error throws
// (the function's write then rolls back as a whole and answers 500).
template <class... Values>
db::Statement& Sql(db::Connection& c, const std::string& sql, const Values&... values) {
  auto statement = c.Prepare(sql);
  if (!statement.ok()) throw std::runtime_error(statement.error().message);
  return statement.value()->BindAll(values...);
}
// Steps once: true with a row.
bool Row(db::Statement& statement);
void Done(db::Statement& statement);

// The address trimmed and lower-cased, or nothing when it is not one plain
// address of at most 254 bytes (no display name, spaces, quotes or control
// characters).
std::optional<std::string> NormalizeEmail(std::string_view text);

std::string Hex(std::string_view bytes);
// Bytes of a lower-case hex text (as Hex writes it).
std::string Unhex(std::string_view hex);
std::string HashHex(std::string_view secret);
// A random text of `bytes` random bytes in base64url.
std::string RandomToken(std::size_t bytes);

// An IPv4 address as a number, from dotted text.
std::optional<std::uint32_t> ParseIpv4(std::string_view text);
struct CidrBlock {
  std::uint32_t network = 0;  // masked to the prefix
  int prefix = 0;             // 0 to 32
};
// "A.B.C.D/N".
std::optional<CidrBlock> ParseCidr(std::string_view text);
bool InBlock(std::uint32_t address, const CidrBlock& block);

// The link's one-time token, masked with HMAC-SHA256(salt, code): only the
// right code opens it, and the database holds neither in the clear.
std::string SealLink(std::string_view token, std::string_view salt, std::string_view code);

}  // namespace hosted
