// Event<Args...>: an observer list, told in the order handlers were added.
//
// Dispatch rules: a handler added during a dispatch is skipped by that
// dispatch; a handler removed during a dispatch is not called afterwards; an
// exception from a handler stops the dispatch and propagates to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  ListenerId Add(Handler handler) {
    ListenerId id = ++last_id_;
    entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
    return id;
  }

  // Removing an unknown id does nothing.
  void Remove(ListenerId id) {
    for (auto& e : entries_) {
      if (e->id == id && e->alive) {
        e->alive = false;
        break;
      }
    }
    Compact();
  }

  void RemoveAll() {
    for (auto& e : entries_) e->alive = false;
    Compact();
  }

  std::size_t size() const {
    std::size_t n = 0;
    for (auto& e : entries_) n += e->alive ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    struct Depth {
      Event* self;
      ~Depth() {
        --self->depth_;
        self->Compact();
      }
    };
    ++depth_;
    Depth guard{this};
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      std::shared_ptr<Entry> e = entries_[i];  // keeps the handler alive while it runs
      if (e->alive) e->handler(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Handler handler;
    bool alive;
  };

  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId last_id_ = 0;
  int depth_ = 0;
};

}  // namespace engine
