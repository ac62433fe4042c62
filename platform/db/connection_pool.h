// ConnectionPool: connections lent to one caller at a time; a caller waits
// while all are out.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace db {

template <class C>
class ConnectionPool {
 public:
  void Add(std::unique_ptr<C> connection) {
    std::lock_guard lock(mutex_);
    idle_.push_back(connection.get());
    all_.push_back(std::move(connection));
  }

  // Runs use(connection) on an idle connection and gives its result.
  template <class Use>
  auto With(Use&& use) {
    C* connection = nullptr;
    {
      std::unique_lock lock(mutex_);
      free_.wait(lock, [this] { return !idle_.empty(); });
      connection = idle_.back();
      idle_.pop_back();
    }
    struct Return {
      ConnectionPool& pool;
      C* connection;
      ~Return() {
        {
          std::lock_guard lock(pool.mutex_);
          pool.idle_.push_back(connection);
        }
        pool.free_.notify_one();
      }
    } giveBack{*this, connection};
    return use(*connection);
  }

 private:
  std::mutex mutex_;
  std::condition_variable free_;
  std::vector<std::unique_ptr<C>> all_;
  std::vector<C*> idle_;
};

}  // namespace db
