/*
 * Posts a function's data as JSON and unwraps the "result" map of the answer. Call awaits
 * CredentialHeaders first, so a failed registration or token ends it before the function is
 * contacted. Both are coroutines that keep pointers or references to the auth and device objects,
 * which must outlive the task.
 */
#include "platform/hosted/functions.h"

namespace hosted {

engine::Task<net::Headers> CredentialHeaders(Auth* auth, Device& device) {
  net::Headers headers = {{"Content-Type", "application/json"}};
  auto registered = co_await device.Register();
  if (!registered.ok()) co_return registered.error();
  headers.emplace_back("X-Turfstorm-Device", device.Credential());
  if (auth && auth->currentUser()) {
    // Passing no auth, or having no user signed in, is not a failure: the request then carries the
    // device credential alone.
    auto token = co_await auth->GetIdToken(false);
    if (!token.ok()) co_return token.error();
    headers.emplace_back("Authorization", "Bearer " + token.value());
  }
  co_return headers;
}

engine::Task<Value> Functions::Call(std::string name, Value data) {
  auto headers = co_await CredentialHeaders(&auth_, device_);
  if (!headers.ok()) co_return headers.error();
  net::HttpRequest request;
  request.method = "POST";
  request.url = options_.FunctionUrl(name);
  request.timeout = options_.requestLimitSeconds;
  request.headers = std::move(headers.value());
  request.body = engine::DumpJson(Value{{"data", std::move(data)}});
  auto response = co_await transport_(std::move(request));
  if (!response.ok()) co_return response.error();
  // Parsed before the status is looked at, because an error body may hold the message. If it does
  // not parse, a 503 still reports "HTTP 503".
  auto body = engine::ParseJson(response->body, {.maxBytes = 4 << 20});
  if (response->status >= 400) {
    std::string message = "HTTP " + std::to_string(response->status);
    if (body.ok() && body->is_object() && body->contains("error") && body.value()["error"].is_object())
      message = body.value()["error"].value("message", message);
    co_return engine::Error{name + ": " + message};
  }
  if (!body.ok() || !body->is_object() || !body->contains("result") || !body.value()["result"].is_object())
    co_return engine::Error{name + ": the result is not a map"};
  co_return body.value()["result"];
}

}  // namespace hosted
