// Handles of routines that run over several frames, as the audio providers hand
// them out. Stopping goes back through the provider that started the routine.
#pragma once

#include <memory>

#include "platform/engine/routine.h"

namespace common {

class ICoroutineWrapper {
 public:
  virtual ~ICoroutineWrapper() = default;
};

// Wraps the engine's handle of a routine hosted by a component.
class CoroutineWrapperEngine final : public ICoroutineWrapper {
 public:
  CoroutineWrapperEngine() = default;
  explicit CoroutineWrapperEngine(engine::Coroutine coroutine) : m_coroutine(std::move(coroutine)) {}

  const engine::Coroutine& Coroutine() const { return m_coroutine; }
  void SetCoroutine(engine::Coroutine coroutine) { m_coroutine = std::move(coroutine); }

 private:
  engine::Coroutine m_coroutine;
};

using CoroutineHandle = std::shared_ptr<ICoroutineWrapper>;

// The engine handle inside a wrapper, or nullptr when the wrapper is missing,
// is of another kind, or holds no started routine.
inline const engine::Coroutine* EngineCoroutineOf(const CoroutineHandle& handle) {
  const auto* wrapper = dynamic_cast<const CoroutineWrapperEngine*>(handle.get());
  if (wrapper == nullptr || !wrapper->Coroutine()) return nullptr;
  return &wrapper->Coroutine();
}

}  // namespace common
