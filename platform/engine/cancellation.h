// CancellationSource / CancellationToken: a one-way flag that a waiting call
// checks. The source cancels (from any thread); tokens copied from it see it.
// A default token is never cancelled.
#pragma once

#include <atomic>
#include <memory>

namespace engine {

class CancellationToken {
 public:
  CancellationToken() = default;
  bool IsCancellationRequested() const { return flag_ && flag_->load(std::memory_order_acquire); }
  // False for a default token, which nothing can cancel.
  bool CanBeCanceled() const { return flag_ != nullptr; }
  static CancellationToken None() { return {}; }

 private:
  friend class CancellationSource;
  explicit CancellationToken(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}
  std::shared_ptr<std::atomic<bool>> flag_;
};

class CancellationSource {
 public:
  CancellationSource() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
  // Idempotent.
  void Cancel() { flag_->store(true, std::memory_order_release); }
  bool IsCancellationRequested() const { return flag_->load(std::memory_order_acquire); }
  CancellationToken Token() const { return CancellationToken(flag_); }

 private:
  std::shared_ptr<std::atomic<bool>> flag_;
};

}  // namespace engine
