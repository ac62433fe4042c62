// RemoteTuningSubscription: how a component follows the remote tuning store:
// it applies the current values once when it starts, then again after every
// refill, and leaves the store's event when it stops (if the store is still
// there).
#pragma once

#include <functional>

#include "platform/engine/event.h"
#include "platform/engine/weak.h"
#include "profile/turfstorm_remote_config.h"

namespace ts {

class RemoteTuningSubscription {
 public:
  using Apply = std::function<void(const TurfstormRemoteConfig&)>;

  RemoteTuningSubscription() = default;
  RemoteTuningSubscription(const RemoteTuningSubscription&) = delete;
  RemoteTuningSubscription& operator=(const RemoteTuningSubscription&) = delete;
  ~RemoteTuningSubscription() { Stop(); }

  // Without a store nothing is applied and nothing is followed.
  void Start(Apply apply) {
    Stop();
    TurfstormRemoteConfig* store = TurfstormRemoteConfig::GetInstance();
    if (!store) return;
    store_ = engine::Weak<TurfstormRemoteConfig>(store);
    listener_ = store->onRemoteVariablesChanged.Add([this, apply] {
      if (store_) apply(*store_);
    });
    apply(*store);
  }

  void Stop() {
    if (store_) store_->onRemoteVariablesChanged.Remove(listener_);
    store_.reset();
  }

 private:
  engine::Weak<TurfstormRemoteConfig> store_;
  engine::ListenerId listener_ = 0;
};

}  // namespace ts
