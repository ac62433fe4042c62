// ApiError: a refusal with its HTTP status and a stable code, thrown by a
// route's logic and answered as {"error": {"code", "message"}}. A write that
// throws rolls back whole.
#pragma once

#include <stdexcept>
#include <string>

namespace backend::server {

struct ApiError : std::runtime_error {
  ApiError(int status, std::string code, const std::string& message)
      : std::runtime_error(message), status(status), code(std::move(code)) {}
  int status;
  std::string code;
};

inline ApiError BadRequest(const std::string& message) { return {400, "BAD_REQUEST", message}; }
inline ApiError Unauthenticated(const std::string& message) { return {401, "UNAUTHENTICATED", message}; }
inline ApiError PermissionDenied(const std::string& message) { return {403, "PERMISSION_DENIED", message}; }
inline ApiError SenderMismatch() {
  return {403, "SENDER_MISMATCH", "\"user_id\" names another user than the session's"};
}
inline ApiError NotFound(const std::string& message) { return {404, "NOT_FOUND", message}; }
inline ApiError Conflict(const std::string& message) { return {409, "CONFLICT", message}; }
inline ApiError RateLimited(const std::string& message) { return {429, "RATE_LIMITED", message}; }
// A refusal on the realtime socket, where only the code and message travel.
inline ApiError SocketRefusal(std::string code, const std::string& message) { return {400, std::move(code), message}; }

}  // namespace backend::server
