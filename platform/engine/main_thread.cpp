/*
 * Keeps a mutex-guarded queue of work that any thread may fill and that Drain runs in batches.
 * Drain and Clear both take the items out under the lock and handle them after releasing it, so
 * the work and its destructors may post again. The same lock guards the identity of the main
 * thread.
 */
#include "platform/engine/main_thread.h"

#include <deque>
#include <mutex>
#include <thread>

#include "platform/engine/log.h"

namespace engine {

namespace {

struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> items;
  std::thread::id main;
  bool main_known = false;
};

Queue& TheQueue() {
  static Queue* queue = new Queue;  // may be posted to during static destruction
  return *queue;
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.items.push_back(std::move(work));
}

// Not a pure query: while no main thread is known, the first caller becomes it and gets true.
bool MainThread::IsMainThread() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  if (!q.main_known) {
    q.main = std::this_thread::get_id();
    q.main_known = true;
  }
  return q.main == std::this_thread::get_id();
}

void MainThread::SetMainThreadToCurrent() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.main = std::this_thread::get_id();
  q.main_known = true;
}

void MainThread::Drain() {
  Queue& q = TheQueue();
  std::deque<std::function<void()>> batch;
  {
    // Swapping under the lock and running outside it lets an item call Post without deadlocking.
    // What it posts lands in the emptied queue and waits for the next Drain.
    std::lock_guard lock(q.mutex);
    batch.swap(q.items);
  }
  for (auto& work : batch) {
    // Caught per item, so one failure does not keep the rest of the batch from running.
    try {
      work();
    } catch (const std::exception& e) {
      Log::Error(std::string("[Engine] Exception in work queued for the main thread: ") + e.what());
    } catch (...) {
      Log::Error("[Engine] Exception in work queued for the main thread");
    }
    work = nullptr;  // release captures now, in order
  }
}

void MainThread::Clear() {
  Queue& q = TheQueue();
  for (;;) {
    // Declared outside the locked block, so the items are destroyed after the lock is released.
    // The loop repeats until a pass finds the queue empty.
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard lock(q.mutex);
      if (q.items.empty()) return;
      batch.swap(q.items);
    }
    // Dropping items may post more (a dropped task fails its awaiters).
  }
}

std::size_t MainThread::pending() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.items.size();
}

}  // namespace engine
