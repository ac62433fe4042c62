// HttpClient: the program's one HTTP client, on libcurl's multi interface
// with one worker thread per client.
//
// Send() gives a task whose continuation runs on the main thread; SendNow()
// blocks, for programs and tests without a frame loop. A transport error,
// the time limit or the body cap fails the call with a text naming the
// cause and the error's kind (Transport, TimedOut; a stopped client gives
// Cancelled, a refused URL or the body cap Failed); a status of 400 or more
// is still a response. Plain http:// is
// allowed only to loopback addresses (refused before any connection);
// everything else must be https:// with the certificate and host checked.
// Redirects are not followed.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/engine/result.h"
#include "platform/engine/task.h"
#include "platform/net/http_message.h"

namespace net {

struct HttpClientOptions {
  double timeout = 10;                   // seconds, for calls that set none
  std::size_t bodyLimit = 4 * 1024 * 1024;  // largest reply body
};

class HttpClient {
 public:
  HttpClient() : HttpClient(HttpClientOptions{}) {}
  explicit HttpClient(HttpClientOptions options);
  // Calls still running fail with "the HTTP client stopped".
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  engine::Task<HttpResponse> Send(HttpRequest request);
  engine::Result<HttpResponse> SendNow(HttpRequest request);

  struct Transfer;

 private:
  void Start(HttpRequest request, std::function<void(engine::Result<HttpResponse>)> done);
  void Run();

  HttpClientOptions options_;
  void* multi_ = nullptr;  // CURLM
  std::mutex mutex_;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  bool stopping_ = false;
  std::thread worker_;
};

// How the error of a call that passed its time limit begins.
inline constexpr const char* kTimeoutPrefix = "no complete reply within";

// The refusal of a URL before any connection, or nothing when it may be sent.
std::optional<std::string> CheckUrl(const std::string& url);

}  // namespace net
