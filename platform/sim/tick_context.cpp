/*
 * Attaches the running tick's context to a frame by way of the frame's component notice hook.
 * BindContext stores the context pointer beside RouteNotice, which passes notices on to the
 * context's systems, and the lookup functions read the same pointer back. The frame holds a bare
 * pointer, so the context must stay alive until it is unbound.
 */
#include "platform/sim/tick_context.h"

#include "platform/sim/sim_error.h"
#include "platform/sim/system_list.h"

namespace sim {

namespace {
// The frame store's component notices go to the systems of the tick's list.
void RouteNotice(void* context, Frame& f, ComponentNotice notice, EntityRef entity, ComponentTypeId type,
                 void* component) {
  static_cast<const TickContext*>(context)->systems->NotifyComponent(f, notice, entity, type, component);
}
}  // namespace

const TickContext& ContextOf(const Frame& f) {
  const void* ctx = f.ComponentNoticeContext();
  if (ctx == nullptr) throw SimError("frame is not being simulated: no tick context");
  return *static_cast<const TickContext*>(ctx);
}

void BindContext(Frame& f, const TickContext* ctx) {
  if (ctx == nullptr)
    f.SetComponentNoticeHook(nullptr, nullptr);
  else
    f.SetComponentNoticeHook(&RouteNotice, const_cast<TickContext*>(ctx));
}

const CommandSlot* GetPlayerCommand(const Frame& f, int32_t slot) {
  const void* raw = f.ComponentNoticeContext();
  if (raw == nullptr || slot < 0) return nullptr;
  const auto* ctx = static_cast<const TickContext*>(raw);
  // The range test comes before the slot is indexed: with playerCount 6, slots 0 to 5 are read and
  // 6 gives null. An empty slot counts as no command.
  if (ctx->commands == nullptr || slot >= ctx->playerCount || ctx->commands[slot].Empty()) return nullptr;
  return &ctx->commands[slot];
}

const SystemList& SystemsOf(const Frame& f) { return *ContextOf(f).systems; }

}  // namespace sim
