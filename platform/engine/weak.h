// Weak<T>: a handle to an object or component that reads empty once its target
// is destroyed, and never dangles. The target shares a small liveness record
// with every handle; the record outlives the target.
#pragma once

#include <memory>

namespace engine {

struct Liveness {
  bool alive = true;
  bool destroying = false;  // Destroy() was called; it goes at the frame's end
};

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* target) : target_(target), life_(target ? target->liveness() : nullptr) {}

  // The target, or nullptr once it is gone.
  T* get() const { return life_ && life_->alive ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void reset() { *this = Weak(); }
  friend bool operator==(const Weak& a, const Weak& b) { return a.get() == b.get(); }

 private:
  T* target_ = nullptr;
  std::shared_ptr<const Liveness> life_;
};

}  // namespace engine
