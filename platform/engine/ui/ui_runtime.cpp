/*
 * Finds or makes the interface state for the current engine and rebuilds layout and draw list only
 * when stale. Staleness is a dirty flag or a changed scene version, and the draw list always
 * brings the layout up to date first.
 */
#include "platform/engine/ui/ui_runtime.h"

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/input_state.h"
#include "platform/engine/ui/routing_state.h"

namespace engine::detail {

UiState::UiState() : input(std::make_unique<InputState>()), routing(std::make_unique<RoutingState>()) {}
UiState::~UiState() = default;

namespace {

std::weak_ptr<UiState> g_state;
UiState* g_raw = nullptr;
Engine* g_engine = nullptr;

UiState& Detached() {
  static UiState state;
  return state;
}

}  // namespace

UiState& Ui() {
  Engine* engine = Engine::Current();
  if (!engine) return Detached();
  // The address alone is not enough: a new engine could be allocated where the old one was. The
  // expired weak pointer reveals that the old state has gone.
  if (g_engine == engine && !g_state.expired()) return *g_raw;
  // The hooks own the state: it lives exactly as long as this engine.
  auto state = std::make_shared<UiState>();
  g_state = state;
  g_raw = state.get();
  g_engine = engine;
  UiState* raw = state.get();
  engine->AddPhaseHook(FramePhase::Input, [state] { RunInputPhase(*state); }, 10);
  engine->AddPhaseHook(FramePhase::Layout, [] { EnsureDrawList(); });
  return *raw;
}

void MarkLayoutDirty() {
  UiState& ui = Ui();
  ui.layout_dirty = true;
  ui.draw_dirty = true;
}

void MarkDrawDirty() { Ui().draw_dirty = true; }

void EnsureLayout() {
  UiState& ui = Ui();
  if (ui.in_layout) return;
  if (!ui.layout_dirty && ui.laid_out_scene == Object::sceneVersion()) return;
  ui.in_layout = true;
  // Clears the flag on every way out, including an exception; left set, it would block all later
  // layouts.
  struct Done {
    UiState& ui;
    ~Done() { ui.in_layout = false; }
  } done{ui};
  RunLayoutPass(ui);
  ++ui.layout_passes;
  ui.layout_dirty = false;
  ui.laid_out_scene = Object::sceneVersion();
  ui.draw_dirty = true;
}

void EnsureDrawList() {
  EnsureLayout();
  UiState& ui = Ui();
  // Still set here only when called from within a running pass, whose rectangles are unfinished.
  if (ui.in_layout) return;
  if (!ui.draw_dirty && ui.drawn_scene == Object::sceneVersion()) return;
  BuildDrawList(ui);
  ui.draw_dirty = false;
  ui.drawn_scene = Object::sceneVersion();
}

}  // namespace engine::detail
