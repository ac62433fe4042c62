/*
 * Item-progress calls act on the maps, and SaveUserData on its counter, at the moment of the call;
 * only the reply waits. Reply wraps the finished result in a task, and AfterFrames counts the
 * frames down through the main-thread queue before completing it. fault and replyDelayFrames are
 * both read at the call, so changing them later leaves a reply on its way as it was.
 */
#include "services/core/local_quillfern_plus_system.h"

#include <functional>
#include <memory>

#include "platform/engine/main_thread.h"

namespace ts {

namespace {

// Runs `deliver` in the main-thread drain `frames` frames from now (at once
// for 0): each drain posts the rest of the count, which runs in the next one.
void AfterFrames(int frames, std::function<void()> deliver) {
  if (frames <= 0) {
    deliver();
    return;
  }
  // For 2 frames, the first drain posts a count of 1 and the second reaches 0 and delivers.
  engine::MainThread::Post([frames, deliver = std::move(deliver)]() mutable {
    AfterFrames(frames - 1, std::move(deliver));
  });
}

}  // namespace

template <class T>
engine::Task<T> LocalQuillfernPlusSystem::Reply(engine::Result<T> result) {
  engine::TaskSource<T> source;
  engine::Task<T> task = source.task();
  // The closure holds its own source and result and nothing of the component, so a reply can
  // complete after the component is gone.
  AfterFrames(replyDelayFrames, [source, result = std::move(result)] { source.SetResult(result); });
  return task;
}

engine::Task<void> LocalQuillfernPlusSystem::SetItemProgress(std::string gameId, std::string item, int32_t progress) {
  ItemKey key{std::move(gameId), std::move(item)};
  if (fault == Fault::None) {
    account[key] = progress;
    // A successful write replaces the failed one for the same key, so a stale pending value does
    // not linger.
    pendingProgress.erase(key);
  } else {
    pendingProgress[key] = progress;
  }
  return Reply<void>(engine::Result<void>());
}

engine::Task<int32_t> LocalQuillfernPlusSystem::GetItemProgress(std::string gameId, std::string item) {
  switch (fault) {
    case Fault::NoUser: return Reply<int32_t>(engine::Error{ItemProgressErrorText(ItemProgressError::NoUser)});
    case Fault::ErrorReply: return Reply<int32_t>(engine::Error{ItemProgressErrorText(ItemProgressError::ErrorReply)});
    case Fault::NotAnInteger:
      return Reply<int32_t>(engine::Error{ItemProgressErrorText(ItemProgressError::NotAnInteger)});
    case Fault::CallFailed: return Reply<int32_t>(engine::Error{ItemProgressErrorText(ItemProgressError::CallFailed)});
    case Fault::None: break;
  }
  auto it = account.find(ItemKey{std::move(gameId), std::move(item)});
  return Reply<int32_t>(it == account.end() ? 0 : it->second);
}

bool LocalQuillfernPlusSystem::SetUserName(std::string name) {
  if (!userName) return false;
  userName = std::move(name);
  return true;
}

engine::Task<void> LocalQuillfernPlusSystem::SaveUserData() {
  ++saveUserDataCalls;
  return Reply<void>(engine::Result<void>());
}

}  // namespace ts
