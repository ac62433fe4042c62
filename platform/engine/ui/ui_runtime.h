// The interface layer's per-engine state: its canvases, what is stale, and
// the frame hooks it adds to the engine (Input: devices and pointer routing;
// Layout: layout and the draw list). The state is made when the engine first
// needs it and goes with that engine.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/ui/draw_list.h"

namespace engine {

class Canvas;
class EventSystem;

namespace detail {

struct InputState;
struct RoutingState;

struct UiState {
  UiState();
  ~UiState();
  std::vector<Canvas*> canvases;  // enabled canvases in the order they were enabled
  bool layout_dirty = true;
  bool draw_dirty = true;
  bool in_layout = false;
  std::uint64_t laid_out_scene = ~std::uint64_t{0};  // Object::sceneVersion() after the last pass
  std::uint64_t drawn_scene = ~std::uint64_t{0};
  int layout_passes = 0;
  UIDrawList draw_list;
  std::unique_ptr<InputState> input;
  std::unique_ptr<RoutingState> routing;
};

// The state of the running engine (made and hooked on first use); without an
// engine, one state that no frame drives.
UiState& Ui();

void MarkLayoutDirty();
void MarkDrawDirty();
// Lays out every canvas when something changed since the last pass; nothing
// while a pass runs.
void EnsureLayout();
// The layout, then the draw list (and the hit list it holds), when stale.
void EnsureDrawList();

// Implemented beside the code they drive.
void RunLayoutPass(UiState& ui);
void BuildDrawList(UiState& ui);
void RunInputPhase(UiState& ui);

}  // namespace detail
}  // namespace engine
