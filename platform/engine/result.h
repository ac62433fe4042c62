// Result<T>: a value or an error. The engine layer reports every failure of
// outside input (files, JSON, Base64, tasks) through it instead of throwing.
//
// An error is its text plus what a caller needs to decide what to do next:
// its kind (a remote call is worth trying again after a transport failure or
// a time-out, never after a refusal), and for a server's refusal the HTTP
// status and the server's stable code. Error{"text"} is a plain failure.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

enum class ErrorKind {
  Failed,     // anything else: bad input, a refusal before any call
  Cancelled,  // a token, an owner that went away or a stopped client ended it
  TimedOut,   // a time limit passed first
  Transport,  // no reply: the connection failed or was lost
  Server,     // the server answered with a refusal (status, code)
};

struct Error {
  Error() = default;
  explicit Error(std::string message, ErrorKind kind = ErrorKind::Failed, int status = 0, std::string code = {})
      : message(std::move(message)), kind(kind), status(status), code(std::move(code)) {}

  std::string message;
  ErrorKind kind = ErrorKind::Failed;
  int status = 0;    // the HTTP status of a server's refusal, else 0
  std::string code;  // the server's stable code ("NOT_FOUND"), else ""
};

// "Failed", "Cancelled", ... for logs and test messages.
inline const char* KindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Failed: return "Failed";
    case ErrorKind::Cancelled: return "Cancelled";
    case ErrorKind::TimedOut: return "TimedOut";
    case ErrorKind::Transport: return "Transport";
    case ErrorKind::Server: return "Server";
  }
  return "?";
}

template <class T>
class Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only when ok().
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Only when !ok().
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

template <>
class Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

}  // namespace engine
