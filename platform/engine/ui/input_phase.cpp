/*
 * Gives the input phase an entry point that does nothing.
 */
#include "platform/engine/ui/ui_runtime.h"

namespace engine::detail {
void RunInputPhase(UiState&) {}
}  // namespace engine::detail
