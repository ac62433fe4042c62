// The backend's records as the client reads them from its replies: users,
// the own account, friends, leaderboard records and the lists they come in.
// Members the client does not know are ignored; a missing one reads as empty.
// Scores and ranks stay decimal text, as they travel: a 64-bit score never
// passes through a floating-point number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/json_record.h"

namespace backend {

struct ApiUser {
  std::string Id;
  std::string Username;
  std::string DisplayName;
  std::string AvatarUrl;
  std::string LangTag;
  std::string Location;
  std::string Timezone;
  std::string Metadata;  // JSON text, "{}" at first
  std::string FacebookId;
  std::string GoogleId;
  std::string GamecenterId;
  std::string SteamId;
  bool Online = false;
  int EdgeCount = 0;  // friends
  std::string CreateTime;  // ISO 8601 UTC
  std::string UpdateTime;
  std::string FacebookInstantGameId;
  std::string AppleId;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("id", self.Id);
    v("username", self.Username);
    v("display_name", self.DisplayName);
    v("avatar_url", self.AvatarUrl);
    v("lang_tag", self.LangTag);
    v("location", self.Location);
    v("timezone", self.Timezone);
    v("metadata", self.Metadata);
    v("facebook_id", self.FacebookId);
    v("google_id", self.GoogleId);
    v("gamecenter_id", self.GamecenterId);
    v("steam_id", self.SteamId);
    v("online", self.Online);
    v("edge_count", self.EdgeCount);
    v("create_time", self.CreateTime);
    v("update_time", self.UpdateTime);
    v("facebook_instant_game_id", self.FacebookInstantGameId);
    v("apple_id", self.AppleId);
  }
};

struct ApiUsers {
  std::vector<ApiUser> Users;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("users", self.Users);
  }
};

struct ApiAccountDevice {
  std::string Id;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("id", self.Id);
  }
};

struct ApiAccount {
  ApiUser User;
  std::vector<ApiAccountDevice> Devices;
  std::string CustomId;  // "" while none is linked

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("user", self.User);
    v("devices", self.Devices);
    v("custom_id", self.CustomId);
  }
};

// The members of the account a change sets; those left empty stay as they are.
struct ApiAccountUpdate {
  std::optional<std::string> Username;
  std::optional<std::string> DisplayName;
  std::optional<std::string> AvatarUrl;
  std::optional<std::string> LangTag;
  std::optional<std::string> Location;
  std::optional<std::string> Timezone;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("username", self.Username);
    v("display_name", self.DisplayName);
    v("avatar_url", self.AvatarUrl);
    v("lang_tag", self.LangTag);
    v("location", self.Location);
    v("timezone", self.Timezone);
  }
};

// The relation's state, as the friend lists filter by it.
enum class FriendState { Friend = 0, InviteSent = 1, InviteReceived = 2, Blocked = 3 };

struct ApiFriend {
  ApiUser User;
  FriendState State = FriendState::Friend;
  std::string UpdateTime;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("user", self.User);
    v("state", self.State);
    v("update_time", self.UpdateTime);
  }
};

struct ApiFriendList {
  std::vector<ApiFriend> Friends;  // newest first
  std::string Cursor;              // the next page; "" at the end

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("friends", self.Friends);
    v("cursor", self.Cursor);
  }
};

struct ApiLeaderboardRecord {
  std::string LeaderboardId;
  std::string OwnerId;
  std::string Username;
  std::string Score;     // decimal text of a 64-bit integer
  std::string Subscore;  // the same
  int NumScore = 0;      // writes so far
  int MaxNumScore = 0;
  std::string Metadata;  // JSON text
  std::string CreateTime;
  std::string UpdateTime;
  std::string ExpiryTime;  // "" for a board that never resets
  std::string Rank;        // decimal text, 1 for the best

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("leaderboard_id", self.LeaderboardId);
    v("owner_id", self.OwnerId);
    v("username", self.Username);
    v("score", self.Score);
    v("subscore", self.Subscore);
    v("num_score", self.NumScore);
    v("max_num_score", self.MaxNumScore);
    v("metadata", self.Metadata);
    v("create_time", self.CreateTime);
    v("update_time", self.UpdateTime);
    v("expiry_time", self.ExpiryTime);
    v("rank", self.Rank);
  }
};

struct ApiLeaderboardRecordList {
  std::vector<ApiLeaderboardRecord> Records;       // a page of the board
  std::vector<ApiLeaderboardRecord> OwnerRecords;  // the records of the owners asked for
  std::string NextCursor;
  std::string PrevCursor;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("records", self.Records);
    v("owner_records", self.OwnerRecords);
    v("next_cursor", self.NextCursor);
    v("prev_cursor", self.PrevCursor);
  }
};

// A ticket the relay accepts for the session's user until ExpiresMs (Unix ms).
struct ApiRelayTicket {
  std::string Ticket;
  std::int64_t ExpiresMs = 0;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("ticket", self.Ticket);
    v("expires_ms", self.ExpiresMs);
  }
};

}  // namespace backend
