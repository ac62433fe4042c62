#include "platform/hosted/device.h"

#include <algorithm>

#include "platform/engine/crypto.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"

namespace hosted {

namespace {


std::string HexOf(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

}  // namespace

int NextBackoff(int seconds) { return std::min(seconds * 2, 60); }

Device::Device(const std::string& appName, const Options& options, Transport transport)
    : options_(options), transport_(std::move(transport)) {
  std::string vendorKey = "hosted." + appName + ".vendor_id";
  std::string secretKey = "hosted." + appName + ".device_secret";
  vendorId_ = engine::Preferences::GetString(vendorKey);
  secret_ = engine::Preferences::GetString(secretKey);
  if (vendorId_.size() != 32 || secret_.size() < 32) {
    vendorId_ = HexOf(engine::crypto::RandomBytes(16));
    secret_ = HexOf(engine::crypto::RandomBytes(32));
    engine::Preferences::SetString(vendorKey, vendorId_);
    engine::Preferences::SetString(secretKey, secret_);
    engine::Preferences::Save();
    engine::Log::Info("[hosted] new device " + vendorId_);
  }
}

Device::~Device() { *alive_ = false; }

engine::Task<void> Device::Register() {
  if (registered_) return engine::Task<void>::FromResult({});
  engine::TaskSource<void> source;
  waiting_.push_back(source);
  if (!attempting_) Attempt();
  return source.task();
}

void Device::Attempt() {
  attempting_ = true;
  net::HttpRequest request;
  request.method = "POST";
  request.url = options_.baseUrl + "/device/register";
  request.timeout = options_.requestLimitSeconds;
  request.headers = {{"Content-Type", "application/json"}};
  request.body = nlohmann::json{{"vendor_id", vendorId_}, {"secret", secret_}}.dump();
  transport_(std::move(request)).Then([this, alive = alive_](const engine::Result<net::HttpResponse>& response) {
    if (!*alive) return;
    if (!response.ok()) return Finish(response.error());
    if (response->status != 200)
      return Finish(engine::Error{"the device registration was refused (HTTP " + std::to_string(response->status) + ")"});
    Finish({});
  });
}

void Device::Finish(engine::Result<void> result) {
  attempting_ = false;
  auto waiting = std::move(waiting_);
  waiting_.clear();
  if (result.ok()) {
    registered_ = true;
    backoffSeconds_ = 1;
    engine::Log::Info("[hosted] device registered");
  } else if (!retrying_) {
    // Tried again in the background until the server answers.
    retrying_ = true;
    int wait = backoffSeconds_;
    backoffSeconds_ = NextBackoff(backoffSeconds_);
    engine::Log::Warning("[hosted] device registration failed (" + result.error().message + "); again in " +
                         std::to_string(wait) + " s");
    engine::Delay(static_cast<float>(wait)).Then([this, alive = alive_](const engine::Result<void>&) {
      if (!*alive) return;
      retrying_ = false;
      if (!registered_ && !attempting_) Attempt();
    });
  }
  for (auto& source : waiting) source.SetResult(result);
}

}  // namespace hosted
