#include "platform/hosted/store.h"

#include <stdexcept>

#include "platform/engine/base64.h"
#include "platform/engine/crypto.h"

namespace hosted {

const std::vector<db::Migration>& HostedSchema() {
  static const std::vector<db::Migration> schema = {
      {1, R"(
CREATE TABLE users (
  uid TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  claims TEXT NOT NULL DEFAULT '{}',
  created INTEGER NOT NULL,
  auth_time INTEGER NOT NULL DEFAULT 0);
CREATE TABLE devices (
  vendor_id TEXT PRIMARY KEY,
  secret_hash TEXT NOT NULL,
  created INTEGER NOT NULL);
-- state: 0 live, 1 used, 2 dead (re-sent, too many tries, account deleted)
CREATE TABLE links (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL,
  token_hash TEXT NOT NULL UNIQUE,
  sealed TEXT NOT NULL,
  salt TEXT NOT NULL,
  created INTEGER NOT NULL,
  tries INTEGER NOT NULL DEFAULT 0,
  state INTEGER NOT NULL DEFAULT 0);
CREATE INDEX links_by_email ON links (email, state);
CREATE TABLE refresh_tokens (
  hash TEXT PRIMARY KEY,
  uid TEXT NOT NULL,
  expires INTEGER NOT NULL,
  revoked INTEGER NOT NULL DEFAULT 0);
CREATE INDEX refresh_tokens_by_uid ON refresh_tokens (uid);
CREATE TABLE item_progress (
  vendor_id TEXT NOT NULL,
  game_id TEXT NOT NULL,
  item TEXT NOT NULL,
  progress INTEGER NOT NULL,
  PRIMARY KEY (vendor_id, game_id, item));
CREATE TABLE presence (
  uid TEXT PRIMARY KEY,
  user_state TEXT NOT NULL,
  user_status INTEGER NOT NULL,
  last_connection TEXT NOT NULL,
  updated INTEGER NOT NULL);
CREATE TABLE short_urls (
  key TEXT PRIMARY KEY,
  url TEXT NOT NULL,
  meta TEXT NOT NULL,
  created INTEGER NOT NULL);
CREATE INDEX short_urls_by_url ON short_urls (url);
CREATE TABLE feedback (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL,
  feedback TEXT NOT NULL,
  sentiment INTEGER NOT NULL,
  language TEXT NOT NULL,
  vendor_id TEXT NOT NULL,
  application TEXT NOT NULL,
  app_version TEXT NOT NULL,
  created INTEGER NOT NULL)
)"},
      {2, R"(
-- CIDR blocks by country: network and mask as 32-bit numbers.
CREATE TABLE geoip (
  network INTEGER NOT NULL,
  prefix INTEGER NOT NULL,
  iso_code TEXT NOT NULL,
  PRIMARY KEY (network, prefix));
INSERT INTO geoip (network, prefix, iso_code) VALUES (2130706432, 8, 'GB');
-- (device, seq) is unique: a batch sent again stores nothing twice.
CREATE TABLE analytics (
  vendor_id TEXT NOT NULL,
  seq INTEGER NOT NULL,
  record TEXT NOT NULL,
  received INTEGER NOT NULL,
  PRIMARY KEY (vendor_id, seq));
CREATE TABLE crashes (
  id INTEGER PRIMARY KEY,
  vendor_id TEXT NOT NULL,
  report_id TEXT NOT NULL,
  report TEXT NOT NULL,
  received INTEGER NOT NULL,
  UNIQUE (vendor_id, report_id));
-- The push token issued to each device, and the highest message id addressed to it.
CREATE TABLE messaging_devices (
  vendor_id TEXT PRIMARY KEY,
  token TEXT NOT NULL UNIQUE,
  last_message INTEGER NOT NULL DEFAULT 0);
-- What "updateFcmToken" uploaded: the device's token with the user signed in there.
CREATE TABLE push_tokens (
  vendor_id TEXT PRIMARY KEY,
  prefix TEXT NOT NULL,
  uid TEXT NOT NULL,
  token TEXT NOT NULL,
  language TEXT NOT NULL,
  updated INTEGER NOT NULL);
CREATE INDEX push_tokens_by_uid ON push_tokens (uid);
CREATE TABLE messages (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  vendor_id TEXT NOT NULL,
  message_id TEXT NOT NULL,
  sender TEXT NOT NULL,
  data TEXT NOT NULL,
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  created INTEGER NOT NULL);
CREATE INDEX messages_by_device ON messages (vendor_id, id);
)"},
  };
  return schema;
}

bool Row(db::Statement& statement) {
  auto row = statement.Step();
  if (!row.ok()) throw std::runtime_error(row.error().message);
  return row.value();
}

void Done(db::Statement& statement) {
  auto done = statement.Run();
  if (!done.ok()) throw std::runtime_error(done.error().message);
}

std::optional<std::string> NormalizeEmail(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  if (text.size() > 254) return std::nullopt;
  std::string address;
  int ats = 0;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x21 || byte == 0x7f) return std::nullopt;  // control characters and spaces
    if (std::string_view("<>()[]\\,;:\"'").find(c) != std::string_view::npos) return std::nullopt;
    if (c == '@') ++ats;
    address.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  auto at = address.find('@');
  if (ats != 1 || at == 0 || at + 1 >= address.size()) return std::nullopt;
  std::string domain = address.substr(at + 1);
  if (domain.find('.') == std::string::npos || domain.front() == '.' || domain.back() == '.' ||
      domain.find("..") != std::string::npos) {
    return std::nullopt;
  }
  return address;
}

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

std::string Unhex(std::string_view hex) {
  auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(digit(hex[i]) << 4 | digit(hex[i + 1])));
  return out;
}

std::string HashHex(std::string_view secret) { return engine::crypto::Sha256Hex(secret); }

std::string RandomToken(std::size_t bytes) { return engine::Base64::EncodeUrl(engine::crypto::RandomBytes(bytes)); }

std::string SealLink(std::string_view token, std::string_view salt, std::string_view code) {
  std::string mask = engine::crypto::HmacSha256(salt, code);
  std::string sealed(token);
  for (std::size_t i = 0; i < sealed.size(); ++i) sealed[i] = static_cast<char>(sealed[i] ^ mask[i % mask.size()]);
  return sealed;
}

std::optional<std::uint32_t> ParseIpv4(std::string_view text) {
  std::uint32_t address = 0;
  int parts = 0;
  while (parts < 4) {
    std::size_t digits = 0;
    std::uint32_t part = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 3) {
      part = part * 10 + static_cast<std::uint32_t>(text[digits] - '0');
      ++digits;
    }
    if (digits == 0 || part > 255 || (digits > 1 && text[0] == '0')) return std::nullopt;
    address = (address << 8) | part;
    text.remove_prefix(digits);
    if (++parts < 4) {
      if (text.empty() || text[0] != '.') return std::nullopt;
      text.remove_prefix(1);
    }
  }
  if (!text.empty()) return std::nullopt;
  return address;
}

std::optional<CidrBlock> ParseCidr(std::string_view text) {
  auto slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  auto address = ParseIpv4(text.substr(0, slash));
  std::string_view bits = text.substr(slash + 1);
  if (!address || bits.empty() || bits.size() > 2) return std::nullopt;
  int prefix = 0;
  for (char c : bits) {
    if (c < '0' || c > '9') return std::nullopt;
    prefix = prefix * 10 + (c - '0');
  }
  if (prefix > 32) return std::nullopt;
  CidrBlock block{*address, prefix};
  block.network = prefix == 0 ? 0 : *address & (~std::uint32_t{0} << (32 - prefix));
  return block;
}

bool InBlock(std::uint32_t address, const CidrBlock& block) {
  std::uint32_t mask = block.prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - block.prefix);
  return (address & mask) == block.network;
}

}  // namespace hosted
