/*
 * Runs HTTP transfers on one worker thread through a curl multi handle. Send() and SendNow() both
 * go through Start(), which checks the URL, queues a Transfer under the mutex and wakes the
 * worker. Run() takes the queue over, drives the transfers and calls each one's callback with its
 * outcome. Only the queue and the stop flag are shared under the mutex; the running transfers
 * belong to the worker alone.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <future>
#include <map>
#include <vector>

namespace net {

namespace {

// curl's global setup is for the whole process, so all clients share this flag.
std::once_flag curlInit;

bool IsLoopback(std::string host) {
  // An IPv6 host comes from a URL in brackets: "[::1]" becomes "::1".
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host == "localhost" || host == "::1") return true;
  // 127.0.0.0/8, written as a dotted address.
  unsigned a, b, c, d;
  char end;
  return std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &end) == 4 && a == 127 && b < 256 && c < 256 &&
         d < 256;
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned char.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

engine::Error Stopped() { return engine::Error{"the HTTP client stopped", engine::ErrorKind::Cancelled}; }

}  // namespace

// Returns the reason for a refusal, or nothing if the URL may be used. It parses with curl's own
// URL parser, the library that later makes the request.
std::optional<std::string> CheckUrl(const std::string& url) {
  CURLU* parsed = curl_url();
  std::optional<std::string> refusal;
  char* scheme = nullptr;
  char* host = nullptr;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
    refusal = "not an absolute URL";
  } else if (Lower(scheme) == "http") {
    if (!IsLoopback(Lower(host))) refusal = "plain http:// is only allowed to loopback, not to " + std::string(host);
  } else if (Lower(scheme) != "https") {
    refusal = "the scheme " + std::string(scheme) + " is not allowed";
  }
  // Both may still be null after a failed parse, which curl_free accepts.
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(parsed);
  return refusal;
}

// The state of one request. curl keeps raw pointers to this object, its error buffer and its
// header list, so it lives on the heap at a fixed address until the easy handle is cleaned up.
struct HttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequest request;
  HttpResponse response;
  std::size_t bodyLimit = 0;
  bool tooLarge = false;
  double timeout = 0;
  char error[CURL_ERROR_SIZE] = {};
  std::function<void(engine::Result<HttpResponse>)> done;

  ~Transfer() {
    // The handle refers to the header list, so it goes before the list.
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    std::size_t n = size * count;
    // With a limit of 10 and 8 bytes stored, 2 more are accepted and 3 more abort the transfer.
    if (transfer->response.body.size() + n > transfer->bodyLimit) {
      transfer->tooLarge = true;
      return 0;  // aborts the transfer
    }
    transfer->response.body.append(data, n);
    return n;
  }

  // curl calls this once per complete header line, the status line included. "Content-Type:
  // text/html\r\n" is stored as "Content-Type" and "text/html"; a value of only blanks becomes
  // empty.
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    std::string line(data, size * count);
    // A new status line (after 100 Continue) starts the headers over.
    if (line.rfind("HTTP/", 0) == 0) transfer->response.headers.clear();
    auto colon = line.find(':');
    if (colon != std::string::npos) {
      std::string value = line.substr(colon + 1);
      auto first = value.find_first_not_of(" \t");
      auto last = value.find_last_not_of(" \t\r\n");
      value = first == std::string::npos ? "" : value.substr(first, last - first + 1);
      transfer->response.headers.emplace_back(line.substr(0, colon), value);
    }
    return size * count;
  }

  // Turns curl's result code into a response or an error. A reply with status 404 is still a
  // response here. The response is moved out, so this can be called only once per transfer.
  engine::Result<HttpResponse> Outcome(CURLcode code) {
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      response.status = static_cast<int>(status);
      return std::move(response);
    }
    // OnBody's abort reaches us as a general write error, so the flag is what tells an oversized
    // reply from other failures.
    if (tooLarge || code == CURLE_FILESIZE_EXCEEDED)
      return engine::Error{"the reply is larger than " + std::to_string(bodyLimit) + " bytes"};
    if (code == CURLE_OPERATION_TIMEDOUT)
      return engine::Error{std::string(kTimeoutPrefix) + " " + std::to_string(timeout) + " s",
                           engine::ErrorKind::TimedOut};
    // curl may leave the buffer empty; the general text for the code then stands in.
    std::string detail = error[0] ? error : curl_easy_strerror(code);
    return engine::Error{"transport error: " + detail, engine::ErrorKind::Transport};
  }
};

HttpClient::HttpClient(HttpClientOptions options) : options_(options) {
  std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  // The worker uses multi_ at once, so the handle must exist before the thread starts.
  worker_ = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Cuts short the worker's poll, which could otherwise sleep on for up to a second. The multi
  // handle is freed only after the join, as the worker uses it to the end.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

engine::Task<HttpResponse> HttpClient::Send(HttpRequest request) {
  engine::TaskSource<HttpResponse> source;
  Start(std::move(request), [source](engine::Result<HttpResponse> result) { source.SetResult(std::move(result)); });
  return source.task();
}

engine::Result<HttpResponse> HttpClient::SendNow(HttpRequest request) {
  // std::function needs a copyable callable and a promise can only be moved, so it is held through
  // a shared_ptr.
  auto promise = std::make_shared<std::promise<engine::Result<HttpResponse>>>();
  auto future = promise->get_future();
  Start(std::move(request), [promise](engine::Result<HttpResponse> result) { promise->set_value(std::move(result)); });
  // Blocks until the callback has run. Called from a callback on this client's worker, it would
  // wait for the very thread it is blocking.
  return future.get();
}

// The callback runs on the caller's thread for a refused URL or a stopping client, otherwise on
// the worker.
void HttpClient::Start(HttpRequest request, std::function<void(engine::Result<HttpResponse>)> done) {
  if (auto refusal = CheckUrl(request.url)) {
    done(engine::Error{*refusal});
    return;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->done = std::move(done);
  transfer->bodyLimit = options_.bodyLimit;
  // A timeout of zero or less means the client's default.
  transfer->timeout = transfer->request.timeout > 0 ? transfer->request.timeout : options_.timeout;
  {
    std::lock_guard lock(mutex_);
    // Testing the flag and queueing happen under one lock, and the worker reads both under the
    // same lock. So nothing can be queued after its last look, and the destructor cannot free
    // multi_ before the wakeup.
    if (!stopping_) {
      incoming_.push_back(std::move(transfer));
      curl_multi_wakeup(static_cast<CURLM*>(multi_));
      return;
    }
  }
  // Called after the lock is released, so the callback may itself call Start().
  transfer->done(Stopped());
}

void HttpClient::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  // Takes the transfer out of the map and off the multi handle before the callback runs. The easy
  // handle is cleaned up when the Transfer goes out of scope, and curl wants it removed from the
  // multi handle by then.
  auto finish = [&](CURL* easy, engine::Result<HttpResponse> result) {
    auto found = running.find(easy);
    if (found == running.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    running.erase(found);
    curl_multi_remove_handle(multi, easy);
    transfer->done(std::move(result));
  };
  for (;;) {
    std::deque<std::unique_ptr<Transfer>> incoming;
    bool stopping;
    {
      std::lock_guard lock(mutex_);
      // Swapping the queue out keeps the lock short; the setup and the callbacks below run without
      // it.
      incoming.swap(incoming_);
      stopping = stopping_;
    }
    for (auto& transfer : incoming) {
      if (stopping) {
        transfer->done(Stopped());
        continue;
      }
      CURL* easy = curl_easy_init();
      transfer->easy = easy;
      const HttpRequest& request = transfer->request;
      curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
      // A redirect comes back as an ordinary 3xx response. Following it would lead to an address
      // that CheckUrl() has not seen.
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
      // Keeps curl from using signals for timeouts, which does not work well in a threaded
      // program.
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer->timeout * 1000));
      // Stops a reply whose announced length is over the limit; OnBody counts the bytes where no
      // length is announced.
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->bodyLimit));
      curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
      // The "host!" prefix makes curl read the value as an address or host name, not as an
      // interface name.
      if (!request.localAddress.empty()) curl_easy_setopt(easy, CURLOPT_INTERFACE, ("host!" + request.localAddress).c_str());
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
      curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
      curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
      // An empty POST, PUT or PATCH comes here too and sends a body of length 0.
      if (request.method == "POST" || request.method == "PUT" || request.method == "PATCH" || !request.body.empty()) {
        // Must be set before the copy below, which takes its length from it. Otherwise curl would
        // measure the body as a C string and cut it at the first zero byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
      }
      if (request.method != "GET" && request.method != "POST") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
      }
      // Tells curl not to wait for a body, which a HEAD reply does not have.
      if (request.method == "HEAD") curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
      for (const auto& [name, value] : request.headers) {
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
      }
      // curl stores only the pointer, so the Transfer keeps the list and frees it.
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
      running[easy] = std::move(transfer);
      curl_multi_add_handle(multi, easy);
    }
    // Leaves only after the requests just taken over have received their "stopped" error.
    if (stopping) break;

    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      // The message may become invalid once its handle is removed, so the handle and the code are
      // copied out before finish().
      CURLcode code = message->data.result;
      auto found = running.find(easy);
      if (found != running.end()) finish(easy, found->second->Outcome(code));
    }
    // Sleeps until a transfer has something to do, a wakeup arrives or a second passes. A wakeup
    // sent just before this call is not lost: the poll then returns at once.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // finish() erases from running, so the handles are collected first instead of being finished
  // while looping over the map.
  std::vector<CURL*> handles;
  for (auto& [easy, transfer] : running) handles.push_back(easy);
  for (CURL* easy : handles) finish(easy, Stopped());
}

}  // namespace net
