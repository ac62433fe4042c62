// Client: the game's calls to turfstorm-backend, one task per route, on the
// program's HTTP client (docs/backend-protocol.md has the wire).
//
// Each attempt of a call runs under the per-request limit (15 s unless
// changed; a call takes the limit of the moment it starts) and, given a RetryConfiguration, is tried again
// after failures another attempt can mend (retry_configuration.h). Its
// continuation runs on the main thread. A failure's kind says what ended it:
// Transport (no reply), TimedOut (the limit), Server (a refusal, with the
// HTTP status and the server's code, such as "NOT_FOUND"), Cancelled (the
// client went away), Failed (a reply or an argument the client cannot use).
//
// Calls are made on the main thread. A call in flight keeps what it needs,
// so the Client may go away first; such calls end as Cancelled.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/api_records.h"
#include "platform/backend/retry_configuration.h"
#include "platform/backend/session.h"
#include "platform/engine/json.h"
#include "platform/engine/task.h"

namespace net {
class HttpClient;
}

namespace backend {

using Vars = std::map<std::string, std::string>;
using Retry = std::optional<RetryConfiguration>;

class Client {
 public:
  static constexpr double kDefaultRequestLimitSeconds = 15;

  // The server key names the build to the server; log-ins with another are refused.
  Client(std::string scheme, std::string host, int port, std::string serverKey);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  int port() const { return port_; }
  const std::string& serverKey() const { return serverKey_; }
  // "scheme://host:port".
  std::string BaseUrl() const;

  double requestLimitSeconds() const { return requestLimitSeconds_; }
  // Seconds each attempt of the calls started from now on may take. A limit
  // that is not above 0 is ignored.
  void SetRequestLimit(double seconds);

  // Log-ins: by device id and its secret (the first log-in that creates the
  // account sets the secret), or by custom id, with the identity token in
  // vars "firebase_token". Without `create`, an unknown id is NOT_FOUND.
  engine::Task<Session> AuthenticateDeviceAsync(const std::string& id, const std::string& secret, bool create = true,
                                                const Vars& vars = {}, Retry retry = {});
  engine::Task<Session> AuthenticateCustomAsync(const std::string& id, bool create = true, const Vars& vars = {},
                                                Retry retry = {});
  // A new pair of tokens of the same session, from its refresh token.
  engine::Task<Session> SessionRefreshAsync(const Session& session, const Vars& vars = {}, Retry retry = {});
  // Both tokens stop working.
  engine::Task<void> SessionLogoutAsync(const Session& session, Retry retry = {});

  engine::Task<ApiAccount> GetAccountAsync(const Session& session, Retry retry = {});
  engine::Task<void> UpdateAccountAsync(const Session& session, const ApiAccountUpdate& update, Retry retry = {});
  // Every row of the user goes; former friends are told.
  engine::Task<void> DeleteAccountAsync(const Session& session, Retry retry = {});
  engine::Task<void> LinkCustomAsync(const Session& session, const std::string& id, const std::string& identityToken,
                                     Retry retry = {});
  engine::Task<void> UnlinkDeviceAsync(const Session& session, const std::string& id, Retry retry = {});

  // Up to 100 ids; unknown ones are left out.
  engine::Task<ApiUsers> GetUsersAsync(const Session& session, const std::vector<std::string>& ids, Retry retry = {});

  // One page (1 to 100), newest first; `state` filters.
  engine::Task<ApiFriendList> ListFriendsAsync(const Session& session, std::optional<FriendState> state = {},
                                               int limit = 100, const std::string& cursor = "", Retry retry = {});
  engine::Task<void> AddFriendsAsync(const Session& session, const std::vector<std::string>& ids, Retry retry = {});
  // Ends a friendship, withdraws or declines a request.
  engine::Task<void> DeleteFriendsAsync(const Session& session, const std::vector<std::string>& ids, Retry retry = {});

  // The board's own operator applies; the written record comes back.
  engine::Task<ApiLeaderboardRecord> WriteLeaderboardRecordAsync(const Session& session, const std::string& boardId,
                                                                 std::int64_t score, std::int64_t subscore = 0,
                                                                 const std::optional<std::string>& metadata = {},
                                                                 Retry retry = {});
  // With owner ids, OwnerRecords holds theirs (an empty list gives none);
  // without, Records is a page of the board.
  engine::Task<ApiLeaderboardRecordList> ListLeaderboardRecordsAsync(
      const Session& session, const std::string& boardId,
      const std::optional<std::vector<std::string>>& ownerIds = {}, int limit = 10, const std::string& cursor = "",
      Retry retry = {});
  // A window of the board with the owner in it.
  engine::Task<ApiLeaderboardRecordList> ListLeaderboardRecordsAroundOwnerAsync(const Session& session,
                                                                                const std::string& boardId,
                                                                                const std::string& ownerId,
                                                                                int limit = 10, Retry retry = {});

  // A remote procedure by id: the payload and the reply are JSON text.
  engine::Task<std::string> RpcAsync(const Session& session, const std::string& id, const std::string& payload,
                                     Retry retry = {});

  // A relay ticket for the session's user.
  engine::Task<ApiRelayTicket> RelayTicketAsync(const Session& session, Retry retry = {});

 private:
  struct Call {
    std::string method;
    std::string path;
    engine::Json body;
    std::string bearer;  // the session token, or "" for a log-in
    Retry retry;
  };
  // The reply's body as JSON, after the attempts the call allows.
  engine::Task<engine::Json> Send(Call call) const;

  std::string scheme_;
  std::string host_;
  int port_ = 0;
  std::string serverKey_;
  double requestLimitSeconds_ = kDefaultRequestLimitSeconds;
  std::shared_ptr<net::HttpClient> http_;
};

}  // namespace backend
