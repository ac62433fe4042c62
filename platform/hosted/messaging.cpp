/*
 * Keeps one long-running loop that obtains a push token and then polls for messages. Run puts what
 * arrives into two queues, and Deliver empties them into the handlers, so tokens and messages that
 * come before a handler is set wait for it. Failures are logged and retried after a growing delay.
 * Destroying the object clears a shared flag that the loop tests after its waits.
 */
#include "platform/hosted/messaging.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/hosted/functions.h"

namespace hosted {

Messaging::Messaging(const Options& options, Transport transport, Device& device)
    : options_(options), transport_(std::move(transport)), device_(device) {
  if (const char* tap = std::getenv("TURFSTORM_PUSH_TAP")) tap_ = tap;
}

Messaging::~Messaging() { *alive_ = false; }

void Messaging::Start() {
  if (started_) return;
  started_ = true;
  // The result is ignored because Run deals with failed requests itself, by waiting and trying
  // again.
  Run().Then([](const engine::Result<void>&) {});
}

void Messaging::SetTokenHandler(std::function<void(const std::string&)> handler) {
  tokenHandler_ = std::move(handler);
  Deliver();
}

void Messaging::SetMessageHandler(std::function<void(const PushMessage&)> handler) {
  messageHandler_ = std::move(handler);
  Deliver();
}

// Called when something arrives and when a handler is set, so either may come first.
void Messaging::Deliver() {
  while (tokenHandler_ && !tokens_.empty()) {
    std::string token = std::move(tokens_.front());
    tokens_.pop_front();
    tokenHandler_(token);
  }
  if (!messageHandler_) return;
  if (!tap_.empty()) {
    // The tapped message is known once the first poll answered.
    if (!firstPollDone_) return;
    // "latest" picks the end of the queue, the newest arrival; any other value must equal a
    // message id. With m1, m2, m3 waiting and a tap on m2, the handler gets m2 marked as opened,
    // then m1 and m3.
    auto tapped = tap_ == "latest" ? (messages_.empty() ? messages_.end() : messages_.end() - 1)
                                   : std::find_if(messages_.begin(), messages_.end(),
                                                  [&](const PushMessage& m) { return m.id == tap_; });
    if (tapped != messages_.end()) {
      PushMessage first = *tapped;
      first.opened = true;
      messages_.erase(tapped);
      messages_.push_front(std::move(first));
    } else {
      engine::Log::Warning("[Messaging] the tapped message " + tap_ + " did not arrive");
    }
    // Cleared whether or not the message was found, so the tap is applied once and later
    // deliveries keep plain order.
    tap_.clear();
  }
  while (messageHandler_ && !messages_.empty()) {
    PushMessage message = std::move(messages_.front());
    messages_.pop_front();
    messageHandler_(message);
  }
}

engine::Task<void> Messaging::Run() {
  // The loop's own handle on the flag: after a wait the object may be gone, and the flag must be
  // read before any member is touched.
  auto alive = alive_;
  int backoff = 1;
  std::int64_t after = 0;
  auto fail = [&](const std::string& what) -> engine::Task<void> {
    engine::Log::Warning("[Messaging] " + what + "; again in " + std::to_string(backoff) + " s");
    // The current delay is saved before it is advanced, so the first failure waits 1 second, as
    // the log line says.
    int wait = backoff;
    backoff = NextBackoff(backoff);
    return engine::Delay(static_cast<float>(wait));
  };
  while (*alive) {
    // Without an auth object only the device is identified, so messages arrive with nobody signed
    // in.
    auto headers = co_await CredentialHeaders(nullptr, device_);
    if (!*alive) break;
    if (!headers.ok()) {
      co_await fail("no credential (" + headers.error().message + ")");
      continue;
    }
    net::HttpRequest request;
    request.headers = headers.value();
    // Rounds without a token ask for one; once it is held, each round is a poll.
    if (token_.empty()) {
      request.method = "POST";
      request.url = options_.baseUrl + "/messaging/token";
      request.body = "{}";
      request.timeout = options_.requestLimitSeconds;
    } else {
      request.url = options_.baseUrl + "/messaging/poll?after=" + std::to_string(after) + "&wait=" + std::to_string(pollWait_);
      // The server may hold a poll open for pollWait_ seconds, so the usual limit is added on top;
      // otherwise a quiet poll could time out.
      request.timeout = pollWait_ + options_.requestLimitSeconds;
    }
    auto response = co_await transport_(std::move(request));
    if (!*alive) break;
    auto body = response.ok() ? engine::ParseJson(response->body) : engine::Result<engine::Json>(response.error());
    if (!response.ok() || response->status != 200 || !body.ok() || !body->is_object()) {
      co_await fail(response.ok() ? "the server answered HTTP " + std::to_string(response->status)
                                  : response.error().message);
      continue;
    }
    backoff = 1;
    if (token_.empty()) {
      if (!body.value()["token"].is_string()) continue;
      token_ = body.value()["token"].get<std::string>();
      engine::Log::Info("[Messaging] token received");
      tokens_.push_back(token_);
      Deliver();
      continue;
    }
    for (const auto& item : body.value()["messages"]) {
      PushMessage message;
      message.number = item.value("id", std::int64_t{0});
      message.id = item.value("message_id", "");
      message.from = item.value("from", "");
      if (item.contains("data") && item["data"].is_object()) {
        for (const auto& [key, value] : item["data"].items()) {
          if (value.is_string()) message.data[key] = value.get<std::string>();
        }
      }
      if (item.contains("notification") && item["notification"].is_object()) {
        message.title = item["notification"].value("title", "");
        message.body = item["notification"].value("body", "");
      }
      // The highest number seen becomes the next poll's "after": numbers 4 and 7 lead to after=7.
      // The maximum keeps it from going back if they come out of order.
      after = std::max(after, message.number);
      messages_.push_back(std::move(message));
    }
    // Set even when the poll brought no messages, since Deliver holds messages back for a tapped
    // one until then.
    firstPollDone_ = true;
    Deliver();
  }
  co_return;
}

}  // namespace hosted
